/*
 * Plays generated tones through audio sources and checks when they start, stop and how loud they
 * are. The parameterised tests run once with the loopback output, whose mixed level can be read,
 * and once with the silent one, where only the playing state tells anything. Time advances by
 * engine frames of 1/60 s, so clip lengths are chosen as whole numbers of frames and checks are
 * made on either side of the expected end. The last two tests cover a missing device and a missing
 * audio system.
 */
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "support/TestEngine.h"

#include <cmath>
#include <numbers>

namespace hb {
namespace {

constexpr int kRate = 48000;  // the loopback mixes at this rate, so no resampling blurs the timing

// A sine at `amplitude` (0..1 of full scale) lasting `seconds`.
std::shared_ptr<AudioClip> Tone(double seconds, float amplitude = 0.5f) {
  // At 48000 Hz a frame is 800 samples, so 0.1 s gives 4800 samples, or six frames.
  std::vector<int16_t> samples(static_cast<size_t>(seconds * kRate));
  for (size_t i = 0; i < samples.size(); ++i)
    samples[i] = static_cast<int16_t>(amplitude * 32767 * std::sin(2 * std::numbers::pi * 440 * i / kRate));
  return AudioClip::FromSamples(std::move(samples), 1, kRate, "tone");
}

// Behaviour every output shares; the loopback one also shows the mixed sound.
class AudioSourceTest : public test::EngineTest, public ::testing::WithParamInterface<AudioOutput> {
 protected:
  // The engine belongs to the base class and is therefore already built when the system is added
  // to it.
  AudioSourceTest() : audio(engine.AddSystem(AudioSystem::Create(GetParam()))) {}

  AudioSource& MakeSource(std::shared_ptr<AudioClip> clip, bool loop = false) {
    auto& source = ActiveScene().CreateEntity("Speaker").AddComponent<AudioSource>();
    source.clip = std::move(clip);
    source.loop = loop;
    return source;
  }

  // Guards level checks that silence cannot meet: without mixing the level stays 0, and 0 is not
  // greater than 0.
  bool Mixes() const { return GetParam() == AudioOutput::Loopback; }
  // Something audible was mixed in the last frame (always true when nothing mixes).
  bool Heard() const { return !Mixes() || Rms() > 0.1f; }
  float Rms() const { return audio.LastBlockLevel().rms; }

  AudioSystem& audio;
};

TEST_P(AudioSourceTest, UsesTheOutputAskedFor) { EXPECT_EQ(audio.Output(), GetParam()); }

TEST_P(AudioSourceTest, PlayIsHeardUntilStop) {
  AudioSource& source = MakeSource(Tone(1.0));
  Frames(1);
  EXPECT_EQ(Rms(), 0);

  source.Play();
  // The state changes within the call itself, before a frame has run; Stop() below behaves the
  // same way.
  EXPECT_TRUE(source.IsPlaying());
  Frames(3);
  EXPECT_TRUE(source.IsPlaying());
  EXPECT_TRUE(Heard());

  source.Stop();
  EXPECT_FALSE(source.IsPlaying());
  Frames(2);
  EXPECT_FALSE(source.IsPlaying());
  EXPECT_EQ(Rms(), 0);
}

TEST_P(AudioSourceTest, OneShotEndsAfterItsLength) {
  AudioSource& source = MakeSource(Tone(0.1));  // six frames of 1/60 s
  source.Play();
  Frames(5);
  EXPECT_TRUE(source.IsPlaying());
  EXPECT_TRUE(Heard());
  // Seven frames in all, one past the end. Checking at five and seven leaves a frame of slack on
  // both sides of six.
  Frames(2);
  EXPECT_FALSE(source.IsPlaying());
  Frames(1);
  EXPECT_EQ(Rms(), 0);
}

TEST_P(AudioSourceTest, PlayWhilePlayingRestartsFromTheBeginning) {
  AudioSource& source = MakeSource(Tone(0.2));  // twelve frames
  source.Play();
  Frames(6);
  source.Play();
  Frames(10);  // 16 frames since the first Play: over without the restart
  EXPECT_TRUE(source.IsPlaying());
  // Thirteen frames since the second Play(), one more than the clip lasts.
  Frames(3);
  EXPECT_FALSE(source.IsPlaying());
}

TEST_P(AudioSourceTest, ClearingLoopLetsTheCurrentPassFinish) {
  AudioSource& source = MakeSource(Tone(0.25), true);  // fifteen frames a pass
  source.Play();
  Frames(35);  // two passes done, five frames into the third
  EXPECT_TRUE(source.IsPlaying());

  source.loop = false;
  Frames(8);  // two frames left in the pass
  EXPECT_TRUE(source.IsPlaying());
  EXPECT_TRUE(Heard());
  // Sixteen frames into a pass of fifteen: with loop cleared no fourth pass begins.
  Frames(3);
  EXPECT_FALSE(source.IsPlaying());
  Frames(1);
  EXPECT_EQ(Rms(), 0);
}

TEST_P(AudioSourceTest, PitchChangesHowLongAPassLasts) {
  AudioSource& source = MakeSource(Tone(0.2));
  source.pitch = 2;  // twelve frames of clip in six
  source.Play();
  Frames(5);
  EXPECT_TRUE(source.IsPlaying());
  // Five frames were inside the halved length of six; seven are past it.
  Frames(2);
  EXPECT_FALSE(source.IsPlaying());
}

TEST_P(AudioSourceTest, DeactivatingOrDestroyingStopsTheSound) {
  AudioSource& first = MakeSource(Tone(1.0), true);
  first.Play();
  Frames(2);
  first.GetEntity().SetActive(false);
  EXPECT_FALSE(first.IsPlaying());
  Frames(2);
  EXPECT_EQ(Rms(), 0);

  LogCapture log;
  // Play() on an inactive source is refused with a message, and is not remembered: the sound has
  // to be started again after activation.
  first.Play();
  EXPECT_FALSE(first.IsPlaying());
  EXPECT_TRUE(log.Contains("'Speaker' is inactive"));

  first.GetEntity().SetActive(true);
  first.Play();
  Frames(2);
  EXPECT_TRUE(first.IsPlaying());
  ActiveScene().Destroy(first.GetEntity());
  // The source may not be touched once its entity is destroyed, so the mixed level is what shows
  // that it stopped.
  Frames(2);
  EXPECT_EQ(Rms(), 0);
}

TEST_P(AudioSourceTest, PlayOnAwakePlaysEachTimeTheSourceBecomesActive) {
  Entity& entity = ActiveScene().CreateEntity("Music");
  entity.SetActive(false);
  auto& source = entity.AddComponent<AudioSource>();
  // Clip and flag are set while the entity is inactive, because activation is the moment they are
  // acted on.
  source.clip = Tone(0.1);
  source.playOnAwake = true;
  EXPECT_FALSE(source.IsPlaying());

  entity.SetActive(true);
  EXPECT_TRUE(source.IsPlaying());
  Frames(8);
  EXPECT_FALSE(source.IsPlaying());
  // Off and on again without a frame between is enough to start the clip once more.
  entity.SetActive(false);
  entity.SetActive(true);
  EXPECT_TRUE(source.IsPlaying());
}

TEST_P(AudioSourceTest, SilencedSourcesKeepPlaying) {
  AudioSource& source = MakeSource(Tone(1.0));
  source.Play();
  Frames(2);
  // The level at full volume is the reference for the checks below, which allow 5 percent of it.
  const float full = Rms();

  // Gain changes ramp within one block; the frame after shows the new level.
  source.volume = 0.5f;
  Frames(2);
  if (Mixes()) {
    EXPECT_NEAR(Rms(), full / 2, full * 0.05f);
  }

  source.volume = 0;
  Frames(2);
  EXPECT_EQ(Rms(), 0);
  EXPECT_TRUE(source.IsPlaying());

  source.volume = 1;
  audio.SetMuted(true);
  Frames(2);
  EXPECT_EQ(Rms(), 0);
  audio.SetMuted(false);
  audio.SetMasterVolume(0.25f);
  Frames(2);
  if (Mixes()) {
    EXPECT_NEAR(Rms(), full / 4, full * 0.05f);
  }
  EXPECT_TRUE(source.IsPlaying());
}

TEST_P(AudioSourceTest, SourcesMixTogetherAndSwitchClips) {
  AudioSource& quiet = MakeSource(Tone(1.0, 0.1f));
  AudioSource& loud = MakeSource(Tone(1.0, 0.4f));
  quiet.Play();
  Frames(2);
  const float quietLevel = Rms();
  loud.Play();
  Frames(2);
  if (Mixes()) {
    EXPECT_GT(Rms(), quietLevel * 3);
  }  // same phase: levels add

  quiet.clip = loud.clip;  // the clip is read at Play; the old one plays on
  Frames(1);
  if (Mixes()) {
    EXPECT_GT(Rms(), quietLevel * 3);
  }
  quiet.Play();
  loud.Stop();
  Frames(2);
  if (Mixes()) {
    // Quiet now plays the louder clip alone: 0.4 / 0.1 = 4 times its first level, within 5
    // percent.
    EXPECT_NEAR(Rms(), quietLevel * 4, quietLevel * 0.2f);
  }
}

TEST_P(AudioSourceTest, SourceWithoutClipStaysSilent) {
  AudioSource& source = MakeSource(nullptr);
  source.Play();
  EXPECT_FALSE(source.IsPlaying());
  Frames(1);
  EXPECT_EQ(Rms(), 0);
}

INSTANTIATE_TEST_SUITE_P(Outputs, AudioSourceTest, ::testing::Values(AudioOutput::Loopback, AudioOutput::Silent),
                         [](const auto& info) { return info.param == AudioOutput::Loopback ? "Loopback" : "Silent"; });

using AudioSystemTest = test::EngineTest;

TEST_F(AudioSystemTest, NoDeviceFallsBackToSilenceAndPlayGoesOn) {
  LogCapture log;
  // A factory that returns null stands for a machine without a sound device.
  AudioSystem& audio = engine.AddSystem(AudioSystem::CreateForDevice([] { return nullptr; }));
  EXPECT_EQ(audio.Output(), AudioOutput::Silent);
  EXPECT_TRUE(log.Contains("No audio device; sound is off"));

  auto& source = ActiveScene().CreateEntity("Speaker").AddComponent<AudioSource>();
  source.clip = Tone(0.1);
  source.Play();
  // The six-frame clip still ends on time, since the silent output keeps counting its length.
  Frames(5);
  EXPECT_TRUE(source.IsPlaying());
  Frames(2);
  EXPECT_FALSE(source.IsPlaying());
}

TEST_F(AudioSystemTest, WithoutAnAudioSystemNothingPlays) {
  auto& source = ActiveScene().CreateEntity("Speaker").AddComponent<AudioSource>();
  source.clip = Tone(0.1);
  LogCapture log;
  // No system was added to this engine, so Play() has nothing to play through: it logs that and
  // the source stays stopped.
  source.Play();
  EXPECT_FALSE(source.IsPlaying());
  EXPECT_TRUE(log.Contains("no AudioSystem"));
}

}  // namespace
}  // namespace hb
