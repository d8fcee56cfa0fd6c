#include "engine/audio/AudioClip.h"
#include "engine/core/AssetPath.h"

#include <gtest/gtest.h>

#include <fmt/format.h>

#include <unistd.h>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace hb {
namespace {

namespace fs = std::filesystem;

const fs::path kSounds = fs::path(HUSHBLADE_SOURCE_DIR) / "assets" / "sounds";
// The clips played with their loop flag set (by authoring or by a toggle).
const char* const kLoops[] = {"music_gameplay.ogg", "music_menu.ogg", "level_victory.wav", "bush_rustle.wav",
                              "machine_gun.wav"};

std::vector<fs::path> CommittedClips() {
  std::vector<fs::path> clips;
  for (const auto& entry : fs::directory_iterator(kSounds)) {
    const fs::path& path = entry.path();
    if (path.extension() == ".wav" || path.extension() == ".ogg") clips.push_back(path);
  }
  std::sort(clips.begin(), clips.end());
  return clips;
}

std::vector<double> Normalised(const AudioClip& clip) {
  std::vector<double> out;
  for (int16_t s : clip.Samples()) out.push_back(s / 32768.0);
  return out;
}

// Differences of neighbouring samples, the last one taken across the loop's
// seam (from the final sample back to the first).
std::vector<double> WrappedDifferences(const std::vector<double>& x) {
  std::vector<double> d(x.size());
  for (size_t i = 0; i < x.size(); ++i) d[i] = x[(i + 1) % x.size()] - x[i];
  return d;
}

// Root mean square of values[at - reach .. at + reach] (wrapping), `at` left out.
double RmsAround(const std::vector<double>& values, size_t at, int reach) {
  const auto n = static_cast<long>(values.size());
  double sum = 0;
  for (long k = -reach; k <= reach; ++k) {
    if (k == 0) continue;
    const double v = values[static_cast<size_t>(((static_cast<long>(at) + k) % n + n) % n)];
    sum += v * v;
  }
  return std::sqrt(sum / (2 * reach));
}

std::vector<uint8_t> ReadBytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(SoundAssets, EveryClipIsMono22050WithoutClippingOrDcOffset) {
  const std::vector<fs::path> clips = CommittedClips();
  ASSERT_FALSE(clips.empty());
  for (const fs::path& file : clips) {
    SCOPED_TRACE(file.filename().string());
    const auto clip = AudioClip::Load(file);
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->Channels(), 1);
    EXPECT_EQ(clip->SampleRate(), 22050);
    EXPECT_LT(clip->Length(), 25.0);
    const std::vector<double> x = Normalised(*clip);
    double peak = 0, mean = 0;
    for (double v : x) {
      peak = std::max(peak, std::abs(v));
      mean += v;
    }
    mean /= static_cast<double>(x.size());
    EXPECT_LT(peak, 0.95) << "headroom below clipping";
    EXPECT_GT(peak, 0.2) << "not near silent";
    EXPECT_LT(std::abs(mean), 0.001) << "DC offset";
    if (file.extension() == ".wav") {  // one-shots start and end at rest
      const bool loops = std::find(std::begin(kLoops), std::end(kLoops), file.filename()) != std::end(kLoops);
      if (!loops) {
        EXPECT_LT(std::abs(x.front()), 0.002);
        EXPECT_LT(std::abs(x.back()), 0.002);
      }
    }
  }
}

// A click is a step, or a sudden bend, far beyond what the sound does just
// before and after it; across the seam both must look like their
// neighbourhood (about 6 ms each side).
TEST(SoundAssets, LoopsJoinTheirEndToTheirStartWithoutAClick) {
  constexpr int kReach = 128;
  for (const char* name : kLoops) {
    SCOPED_TRACE(name);
    const auto clip = AudioClip::Load(kSounds / name);
    ASSERT_NE(clip, nullptr);
    const std::vector<double> x = Normalised(*clip);
    const std::vector<double> step = WrappedDifferences(x);
    const std::vector<double> bend = WrappedDifferences(step);
    const size_t seamStep = x.size() - 1;  // x[0] - x[n-1]
    const size_t seamBend = x.size() - 2;  // slope after the seam minus slope before it
    EXPECT_LT(std::abs(step[seamStep]), 3 * RmsAround(step, seamStep, kReach));
    EXPECT_LT(std::abs(bend[seamBend]), 3 * RmsAround(bend, seamBend, kReach));
  }
}

// Regenerates every clip into a temporary folder: each committed WAV must be
// what the program writes now (within one step of rounding, which the CPU's
// maths library may move), each committed OGG the encoding of it, and nothing
// committed may lack a recipe.
TEST(SoundAssets, TheGeneratorRebuildsTheCommittedClips) {
  const fs::path out = fs::temp_directory_path() / fmt::format("hushblade-sfx-test-{}", getpid());
  fs::remove_all(out);
  struct Cleanup {
    fs::path dir;
    ~Cleanup() { fs::remove_all(dir); }
  } cleanup{out};
  ASSERT_EQ(std::system(fmt::format("'{}' '{}'", HUSHBLADE_SFX, out.string()).c_str()), 0);

  std::vector<std::string> generated;
  for (const auto& entry : fs::directory_iterator(out)) generated.push_back(entry.path().stem().string());
  ASSERT_FALSE(generated.empty());
  for (const fs::path& committed : CommittedClips())
    EXPECT_NE(std::find(generated.begin(), generated.end(), committed.stem().string()), generated.end())
        << committed.filename() << " is committed but nothing makes it";

  constexpr size_t kHeaderBytes = 44;
  for (const std::string& stem : generated) {
    SCOPED_TRACE(stem);
    const fs::path fresh = out / (stem + ".wav");
    if (fs::exists(kSounds / (stem + ".wav"))) {
      const std::vector<uint8_t> want = ReadBytes(fresh);
      const std::vector<uint8_t> have = ReadBytes(kSounds / (stem + ".wav"));
      ASSERT_EQ(have.size(), want.size()) << "stale: run tools/sfx/regenerate.sh";
      ASSERT_TRUE(std::equal(want.begin(), want.begin() + kHeaderBytes, have.begin()));
      int largest = 0;
      for (size_t i = kHeaderBytes; i + 1 < want.size(); i += 2) {
        const auto sample = [](const std::vector<uint8_t>& b, size_t at) {
          return static_cast<int16_t>(b[at] | b[at + 1] << 8);
        };
        largest = std::max(largest, std::abs(sample(want, i) - sample(have, i)));
      }
      EXPECT_LE(largest, 1) << "stale: run tools/sfx/regenerate.sh";
    } else if (fs::exists(kSounds / (stem + ".ogg"))) {
      const auto want = AudioClip::Load(fresh);
      const auto have = AudioClip::Load(kSounds / (stem + ".ogg"));
      ASSERT_NE(want, nullptr);
      ASSERT_NE(have, nullptr);
      ASSERT_EQ(have->FrameCount(), want->FrameCount());
      double signal = 0, error = 0;
      for (int64_t i = 0; i < want->FrameCount(); ++i) {
        const double w = want->Samples()[i], h = have->Samples()[i];
        signal += w * w;
        error += (w - h) * (w - h);
      }
      EXPECT_GT(10 * std::log10(signal / error), 20.0) << "the OGG is not this music: run tools/sfx/regenerate.sh";
    } else {
      ADD_FAILURE() << "not committed under assets/sounds";
    }
  }
}

TEST(AssetPath, PrefersTheFolderBesideTheExecutableThenTheCheckout) {
  EXPECT_EQ(AssetPath("sounds/pistol.wav"), kSounds / "pistol.wav");
  EXPECT_EQ(AssetPath("sounds/none_such.wav"), kSounds / "none_such.wav") << "missing: where it was expected";

  const fs::path beside = fs::read_symlink("/proc/self/exe").parent_path() / "assets";
  const std::string name = fmt::format("asset-path-probe-{}.txt", getpid());
  const bool made = fs::create_directories(beside);
  std::ofstream(beside / name) << "probe";
  EXPECT_EQ(AssetPath(name), beside / name);
  fs::remove(beside / name);
  EXPECT_EQ(AssetPath(name), fs::path(HUSHBLADE_SOURCE_DIR) / "assets" / name);
  // A folder left beside the test programs would hold the assets of the next ones.
  if (made) fs::remove(beside);
}

}  // namespace
}  // namespace hb
