/*
 * Checks how sound files and raw samples become clips, and how bad input is refused. WAV files are
 * built byte by byte in memory, damaged where a case asks for it, written to a folder of the
 * test's own and loaded from there; Ogg files come from fixtures and assets. A good file must give
 * the expected format and samples, and a bad one a null clip together with a message naming the
 * fault. Measuring is held against full decoding: same format, same length and same errors.
 */
#include "engine/audio/AudioClip.h"
#include "engine/core/AssetPath.h"
#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <cmath>
#include <fstream>
#include <functional>
#include <string>

namespace hb {
namespace {

namespace fs = std::filesystem;

// Little-endian RIFF writer for hand-made WAV files.
struct Bytes {
  std::vector<uint8_t> data;
  void Text(std::string_view text) { data.insert(data.end(), text.begin(), text.end()); }
  // Writes the low 16 bits, lowest byte first: 0xFFFE becomes FE FF. Higher bits are dropped.
  void U16(uint32_t v) {
    for (int i = 0; i < 2; ++i) data.push_back(static_cast<uint8_t>(v >> (8 * i)));
  }
  void U32(uint32_t v) {
    for (int i = 0; i < 4; ++i) data.push_back(static_cast<uint8_t>(v >> (8 * i)));
  }
  // Overwrites four bytes in place, for sizes known only after the rest is written. The bytes must
  // exist already; the vector is not grown.
  void PutU32(size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) data[at + i] = static_cast<uint8_t>(v >> (8 * i));
  }
};

// The defaults describe a valid file, so a case names just the fields it changes. Designated
// initialisers must follow the order of declaration here, so reordering the fields breaks the
// cases below.
struct WavFormat {
  uint16_t tag = 1;
  uint16_t channels = 1;
  uint32_t rate = 22050;
  uint16_t bits = 16;
  int blockAlignDelta = 0;  // added to the right block align
};

// Offsets in the file MakeWav writes with no extra chunk.
constexpr size_t kFmtSizeAt = 16;
// The RIFF header takes 12 bytes, so the 'fmt ' id is at 12 and its size at 16. Its 16 bytes of
// content end at 36, where the 'data' id stands, with its size at 40.
constexpr size_t kDataSizeAt = 40;

// Builds a complete file whose chunk sizes agree with its length. The optional LIST chunk takes 4
// + 4 + 3 + 1 = 12 bytes and moves everything after it, so the offsets above do not hold with it.
Bytes MakeWav(const WavFormat& f, const std::vector<uint8_t>& payload, bool listChunkFirst = false) {
  Bytes b;
  b.Text("RIFF");
  b.U32(0);  // patched below
  b.Text("WAVE");
  if (listChunkFirst) {
    b.Text("LIST");
    b.U32(3);  // odd: one pad byte follows
    b.Text("abc");
    b.data.push_back(0);
  }
  // Bytes per frame: stereo 16-bit gives 2 * 16 / 8 = 4. The byte rate below is derived from it,
  // so a delta alters both fields.
  const uint16_t blockAlign = static_cast<uint16_t>(f.channels * f.bits / 8 + f.blockAlignDelta);
  b.Text("fmt ");
  b.U32(16);
  b.U16(f.tag);
  b.U16(f.channels);
  b.U32(f.rate);
  b.U32(f.rate * blockAlign);
  b.U16(blockAlign);
  b.U16(f.bits);
  b.Text("data");
  b.U32(static_cast<uint32_t>(payload.size()));
  b.data.insert(b.data.end(), payload.begin(), payload.end());
  // The RIFF size leaves out its own 8-byte header: with 8 bytes of samples the file is 52 bytes
  // long and says 44.
  b.PutU32(4, static_cast<uint32_t>(b.data.size() - 8));
  return b;
}

// A file that cannot be opened gives an empty vector, not an error, so a caller has to check the
// size where that matters.
std::vector<uint8_t> ReadFixture(const char* name) {
  std::ifstream in(fs::path(HUSHBLADE_FIXTURES_DIR) / name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<uint8_t> Pcm16(std::initializer_list<int16_t> samples) {
  Bytes b;
  // The cast keeps the two's complement bits: -2 becomes 0xFFFE and is stored as FE FF.
  for (int16_t s : samples) b.U16(static_cast<uint16_t>(s));
  return b.data;
}

class AudioClipTest : public ::testing::Test {
 protected:
  AudioClipTest() {
    Log::SetConsoleEnabled(false);
    // Process id and test name together keep tests that run at the same time in separate processes
    // out of each other's files.
    folder = fs::temp_directory_path() / ("hb_audio_" + std::to_string(getpid()) + "_" +
                                          ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(folder);
  }
  ~AudioClipTest() override {
    fs::remove_all(folder);
    Log::SetConsoleEnabled(true);
  }

  fs::path Write(const std::string& name, const std::vector<uint8_t>& bytes) {
    const fs::path file = folder / name;
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // the caller loads the file.
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    return file;
  }

  fs::path folder;
};

TEST_F(AudioClipTest, WavPcmOfEachWidthAndLayoutDecodesToSigned16) {
  struct Case {
    const char* name;
    WavFormat format;
    std::vector<uint8_t> payload;
    std::vector<int16_t> expected;
  };
  // An 8-bit sample v becomes (v - 128) * 256: 255 gives 127 * 256 = 32512 and 64 gives -64 * 256
  // = -16384. 16-bit samples come through unchanged, including both ends of the range.
  const std::vector<Case> cases = {
      // 8-bit samples are unsigned around 128.
      {"u8_mono", {.channels = 1, .rate = 8000, .bits = 8}, {0, 128, 255, 64}, {-32768, 0, 32512, -16384}},
      {"u8_stereo", {.channels = 2, .rate = 11025, .bits = 8}, {128, 0, 255, 128}, {0, -32768, 32512, 0}},
      {"s16_mono", {.channels = 1, .rate = 44100, .bits = 16}, Pcm16({0, 32767, -32768, -2}), {0, 32767, -32768, -2}},
      {"s16_stereo", {.channels = 2, .rate = 48000, .bits = 16}, Pcm16({1, -1, 1000, -1000}), {1, -1, 1000, -1000}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto clip = AudioClip::Load(Write(std::string(c.name) + ".wav", MakeWav(c.format, c.payload).data));
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->Channels(), c.format.channels);
    EXPECT_EQ(clip->SampleRate(), static_cast<int>(c.format.rate));
    // Samples are interleaved, so the four values of a stereo case make two frames.
    EXPECT_EQ(clip->FrameCount(), static_cast<int64_t>(c.expected.size()) / c.format.channels);
    EXPECT_EQ(std::vector<int16_t>(clip->Samples().begin(), clip->Samples().end()), c.expected);
  }
}

TEST_F(AudioClipTest, WavSkipsOtherChunksAndAcceptsExtensiblePcm) {
  // The odd-sized chunk comes before the format. A reader that forgot the pad byte would look for
  // the next chunk one byte too early.
  const auto padded = AudioClip::Load(Write("list.wav", MakeWav({}, Pcm16({5, 6, 7}), true).data));
  ASSERT_NE(padded, nullptr);
  EXPECT_EQ(padded->FrameCount(), 3);

  // WAVE_FORMAT_EXTENSIBLE: a 40-byte fmt chunk whose sub-format GUID starts with PCM (1).
  Bytes b;
  b.Text("RIFF");
  b.U32(0);
  b.Text("WAVE");
  b.Text("fmt ");
  // 16 basic bytes, 2 for the extension size and 22 of extension make 40.
  b.U32(40);
  b.U16(0xFFFE);
  b.U16(2);
  b.U32(32000);
  b.U32(32000 * 4);
  b.U16(4);
  b.U16(16);
  b.U16(22);  // extension size
  b.U16(16);  // valid bits
  b.U32(3);   // channel mask
  b.U16(1);   // sub-format: PCM
  // The sub-format GUID is 16 bytes long: the 2-byte code above and these 14.
  for (int i = 0; i < 14; ++i) b.data.push_back(0);
  b.Text("data");
  b.U32(4);
  for (uint8_t v : Pcm16({100, -100})) b.data.push_back(v);
  b.PutU32(4, static_cast<uint32_t>(b.data.size() - 8));
  const auto extensible = AudioClip::Load(Write("ext.wav", b.data));
  ASSERT_NE(extensible, nullptr);
  EXPECT_EQ(extensible->Channels(), 2);
  // Sample 1 is the right channel of the first frame.
  EXPECT_EQ(extensible->Samples()[1], -100);
}

TEST_F(AudioClipTest, MalformedWavLogsFileAndFaultAndGivesNoClip) {
  // 44 bytes of headers and 8 of samples. Each case damages its own copy of these 52 bytes.
  const std::vector<uint8_t> good = MakeWav({}, Pcm16({1, 2, 3, 4})).data;
  struct Case {
    const char* name;
    std::function<void(std::vector<uint8_t>&)> damage;
    const char* fault;
  };
  const std::vector<Case> cases = {
      {"truncated_header", [](auto& d) { d.resize(10); }, "shorter than a RIFF header"},
      {"truncated_file", [](auto& d) { d.resize(d.size() - 3); }, "RIFF size says"},
      {"data_beyond_file",
       [](auto& d) {
         // Copies the bytes so that PutU32 can patch them; the result is assigned back because the
         // caller reads d.
         Bytes b{d};
         b.PutU32(kDataSizeAt, 4000);
         d = b.data;
       },
       "'data' chunk at byte 36 says 4000 bytes"},
      {"fmt_beyond_riff",
       [](auto& d) {
         Bytes b{d};
         b.PutU32(kFmtSizeAt, 0x7FFFFFFF);
         d = b.data;
       },
       "'fmt ' chunk at byte 12 says"},
      {"fmt_too_short",
       [](auto& d) {
         Bytes b{d};
         b.PutU32(kFmtSizeAt, 8);
         // 'WAVE', one chunk header and 8 bytes of content make 20, and the file is cut to 28 to
         // match. With the outer sizes in agreement, the short format chunk is the fault left to
         // report.
         b.PutU32(4, 4 + 8 + 8);
         b.data.resize(8 + 4 + 8 + 8);
         d = b.data;
       },
       "fmt chunk is 8 bytes"},
      {"data_not_whole_frames",
       [](auto& d) {
         Bytes b{d};
         b.PutU32(kDataSizeAt, 7);
         // Dropping one sample byte leaves 51 bytes, and 52 - 9 = 43 is the matching RIFF size.
         // Only the 7 bytes of data, three and a half frames, are wrong.
         b.PutU32(4, static_cast<uint32_t>(d.size() - 9));
         b.data.pop_back();
         d = b.data;
       },
       "not a whole number of 2-byte frames"},
      {"longer_than_a_clip_may_be",
       [](auto& d) {
         // 301 s of 8-bit mono at 1000 Hz: one second past the limit.
         d = MakeWav({.rate = 1000, .bits = 8}, std::vector<uint8_t>(301000, 128)).data;
       },
       "lasts 301.0 s; a clip is at most 300.0 s at 1000 Hz with 1 channel(s)"},
      {"not_riff", [](auto& d) { d[0] = 'X'; }, "neither a WAV"},
      {"not_wave", [](auto& d) { d[8] = 'X'; }, "not a RIFF/WAVE file"},
      {"empty", [](auto& d) { d.clear(); }, "neither a WAV"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<uint8_t> bytes = good;
    c.damage(bytes);
    const fs::path file = Write(std::string(c.name) + ".wav", bytes);
    // The capture starts after the file is written and lives for one case, so the count below
    // covers this load alone.
    LogCapture log;
    EXPECT_EQ(AudioClip::Load(file), nullptr);
    // One fault gives exactly one line, with no further errors following from it.
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].level, LogLevel::Error);
    EXPECT_TRUE(log.Contains(file.string())) << log.Lines()[0].text;
    EXPECT_TRUE(log.Contains(c.fault)) << log.Lines()[0].text;
  }
}

TEST_F(AudioClipTest, UnsupportedWavFormatsAreNamed) {
  struct Case {
    const char* name;
    WavFormat format;
    const char* fault;
  };
  const std::vector<Case> cases = {
      {"float", {.tag = 3, .bits = 32}, "sample format 3 is not PCM"},
      {"24_bit", {.bits = 24}, "24 bits per sample"},
      {"three_channels", {.channels = 3}, "3 channels"},
      {"zero_rate", {.rate = 0}, "sample rate 0 Hz"},
      {"bad_block_align", {.blockAlignDelta = 2}, "block align 4"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LogCapture log;
    // 24 bytes are a whole number of frames for the 2, 3, 4 and 6 byte frames used here, so the
    // payload length is not a second fault.
    EXPECT_EQ(AudioClip::Load(Write(std::string(c.name) + ".wav", MakeWav(c.format, std::vector<uint8_t>(24)).data)),
              nullptr);
    EXPECT_TRUE(log.Contains(c.fault)) << (log.Lines().empty() ? "" : log.Lines()[0].text);
  }
}

TEST_F(AudioClipTest, WavWithoutFormatOrDataIsRejected) {
  Bytes noData;
  noData.Text("RIFF");
  // The size covers 'WAVE' and nothing more, so the header is consistent and the absent format
  // chunk is what gets reported.
  noData.U32(4);
  noData.Text("WAVE");
  LogCapture log;
  EXPECT_EQ(AudioClip::Load(Write("no_chunks.wav", noData.data)), nullptr);
  EXPECT_TRUE(log.Contains("no 'fmt ' chunk"));

  // One capture covers both loads; the two messages differ, so the second check cannot be met by
  // the first line.
  Bytes silent = MakeWav({}, {});
  EXPECT_EQ(AudioClip::Load(Write("no_samples.wav", silent.data)), nullptr);
  EXPECT_TRUE(log.Contains("data chunk holds no samples"));
}

TEST_F(AudioClipTest, MissingFileIsNamed) {
  LogCapture log;
  EXPECT_EQ(AudioClip::Load(folder / "absent.wav"), nullptr);
  EXPECT_TRUE(log.Contains((folder / "absent.wav").string()));
  EXPECT_TRUE(log.Contains("cannot open"));
}

// Root mean square of one channel of an interleaved clip.
double ChannelRms(const AudioClip& clip, int channel) {
  double sum = 0;
  for (int64_t i = 0; i < clip.FrameCount(); ++i) {
    // Frame i starts at i * channels: in stereo, the right sample of frame 3 is at index 7.
    // Summing in double avoids overflowing 16 bits when squaring.
    const double s = clip.Samples()[i * clip.Channels() + channel];
    sum += s * s;
  }
  return std::sqrt(sum / static_cast<double>(clip.FrameCount()));
}

// The fixture is a quarter second of stereo at 22050 Hz: 440 Hz at half scale
// on the left, 880 Hz at a quarter scale on the right (made once with oggenc).
TEST_F(AudioClipTest, OggVorbisDecodes) {
  const auto clip = AudioClip::Load(fs::path(HUSHBLADE_FIXTURES_DIR) / "tone_stereo_22050.ogg");
  ASSERT_NE(clip, nullptr);
  EXPECT_EQ(clip->Channels(), 2);
  EXPECT_EQ(clip->SampleRate(), 22050);
  EXPECT_NEAR(clip->Length(), 0.25, 0.01);
  // A sine of amplitude A has an RMS of A / sqrt(2); lossy coding keeps it close.
  EXPECT_NEAR(ChannelRms(*clip, 0), 16000 / std::sqrt(2.0), 1500);
  // The expected levels are about 11314 on the left and 5657 on the right. The tolerances do not
  // overlap, so swapped channels would fail.
  EXPECT_NEAR(ChannelRms(*clip, 1), 8000 / std::sqrt(2.0), 1000);
}

TEST_F(AudioClipTest, DamagedOggIsRejected) {
  const std::vector<uint8_t> bytes = ReadFixture("tone_stereo_22050.ogg");
  ASSERT_GT(bytes.size(), 1000u);

  std::vector<uint8_t> truncated(bytes.begin(), bytes.begin() + static_cast<long>(bytes.size() / 2));
  std::vector<uint8_t> garbled = bytes;
  // The first Ogg page has a 27-byte header and a one-entry segment table, so its packet starts at
  // byte 28. XOR with a non-zero value changes each byte in the range whatever it held.
  for (size_t i = 28; i < 64; ++i) garbled[i] ^= 0x5A;  // the Vorbis identification header
  // A 174-byte file found by fuzzing whose bad setup header made the old decoder read out of bounds (segfault).
  const std::vector<uint8_t> crash = ReadFixture("damaged_setup_crash.ogg");
  ASSERT_EQ(crash.size(), 174u);
  // The fixture with its last page sealed under another stream's serial number
  // and a bad version, as the fuzzer found it: refused (the Vorbis library
  // loses 8 bytes doing so, which tests/lsan.supp names).
  const std::vector<uint8_t> serial = ReadFixture("damaged_serial_change.ogg");
  ASSERT_EQ(serial.size(), bytes.size());
  for (const auto& [name, damaged] : {std::pair{"truncated.ogg", truncated}, std::pair{"garbled.ogg", garbled},
                                      std::pair{"setup_crash.ogg", crash}, std::pair{"serial_change.ogg", serial}}) {
    SCOPED_TRACE(name);
    const fs::path file = Write(name, damaged);
    LogCapture log;
    EXPECT_EQ(AudioClip::Load(file), nullptr);
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_TRUE(log.Contains(fmt::format("Sound '{}' not loaded", file.string()))) << log.Lines()[0].text;
  }
}

TEST_F(AudioClipTest, AMeasuredClipHasTheDecodedFormatAndLengthButNoSamples) {
  for (const fs::path& file : {fs::path(HUSHBLADE_FIXTURES_DIR) / "tone_stereo_22050.ogg",
                               AssetPath("sounds/music_gameplay.ogg"), AssetPath("sounds/music_menu.ogg")}) {
    SCOPED_TRACE(file.string());
    // Decoding in full gives the reference the measured clip is compared with. These calls return
    // the error text beside the clip, which the assertions print.
    const AudioClip::Loaded decoded = AudioClip::TryLoad(file);
    const AudioClip::Loaded measured = AudioClip::TryMeasure(file);
    ASSERT_NE(decoded.clip, nullptr) << decoded.error;
    ASSERT_NE(measured.clip, nullptr) << measured.error;
    EXPECT_TRUE(decoded.clip->HasSamples());
    EXPECT_FALSE(measured.clip->HasSamples());
    EXPECT_EQ(measured.clip->FrameCount(), decoded.clip->FrameCount());
    EXPECT_EQ(measured.clip->Channels(), decoded.clip->Channels());
    EXPECT_EQ(measured.clip->SampleRate(), decoded.clip->SampleRate());
    EXPECT_EQ(measured.clip->Name(), file.string());
  }
  // A WAV is its own samples: loaded in full.
  const fs::path wav = AssetPath("sounds/button_tap.wav");
  const AudioClip::Loaded measuredWav = AudioClip::TryMeasure(wav);
  ASSERT_NE(measuredWav.clip, nullptr) << measuredWav.error;
  EXPECT_TRUE(measuredWav.clip->HasSamples());
  EXPECT_EQ(measuredWav.clip->FrameCount(), AudioClip::TryLoad(wav).clip->FrameCount());
}

TEST_F(AudioClipTest, MeasuringRefusesADamagedOggAsDecodingDoes) {
  const std::vector<uint8_t> bytes = ReadFixture("tone_stereo_22050.ogg");
  std::vector<uint8_t> truncated(bytes.begin(), bytes.begin() + static_cast<long>(bytes.size() / 2));
  std::vector<uint8_t> garbled = bytes;
  for (size_t i = 28; i < 64; ++i) garbled[i] ^= 0x5A;
  for (const auto& [name, damaged] : {std::pair{"truncated.ogg", truncated}, std::pair{"garbled.ogg", garbled},
                                      std::pair{"setup_crash.ogg", ReadFixture("damaged_setup_crash.ogg")}}) {
    SCOPED_TRACE(name);
    const fs::path file = Write(name, damaged);
    const AudioClip::Loaded measured = AudioClip::TryMeasure(file);
    EXPECT_EQ(measured.clip, nullptr);
    // The texts must be equal, so it makes no difference to the message whether a bad file is
    // first measured or decoded.
    EXPECT_EQ(measured.error, AudioClip::TryLoad(file).error);
  }
  EXPECT_NE(AudioClip::TryMeasure(folder / "missing.ogg").error.find("missing.ogg"), std::string::npos);
}

TEST_F(AudioClipTest, FromSamplesChecksItsArguments) {
  const auto stereo = AudioClip::FromSamples({1, 2, 3, 4, 5, 6}, 2, 48000, "made");
  ASSERT_NE(stereo, nullptr);
  EXPECT_EQ(stereo->FrameCount(), 3);
  // Length counts frames, not samples: 6 samples in 2 channels last 3 / 48000 s.
  EXPECT_DOUBLE_EQ(stereo->Length(), 3.0 / 48000);

  struct Case {
    std::vector<int16_t> samples;
    int channels;
    int rate;
    const char* fault;
  };
  // Each row has one fault to be named. The first has 2 samples for 3 channels, which is no whole
  // frame either, yet the channel count must be reported.
  const std::vector<Case> cases = {
      {{1, 2}, 3, 48000, "channels must be 1 or 2"},
      {{1, 2}, 1, 0, "sample rate must be"},
      {{}, 1, 48000, "no samples"},
      {{1, 2, 3}, 2, 48000, "not a whole number of frames"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fault);
    LogCapture log;
    EXPECT_EQ(AudioClip::FromSamples(c.samples, c.channels, c.rate, "bad clip"), nullptr);
    EXPECT_TRUE(log.Contains("bad clip"));
    EXPECT_TRUE(log.Contains(c.fault));
  }
}

}  // namespace
}  // namespace hb
