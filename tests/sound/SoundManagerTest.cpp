/*
 * Checks the gameplay sounds through the static cues and toggles that the game calls, reading the
 * result from the sources the manager holds. The fixture builds an audio system, stores settings
 * with sound and music on, then creates the manager; the tests change the stored settings
 * afterwards and expect the next cue to follow them. Most checks use a silent output and look at
 * playing state, loop flags and log lines. The mixing fixture further down repeats the setup on a
 * loopback output, where decoded samples and the mixed level can be measured.
 */
#include "game/ui/SoundManager.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/AssetPath.h"
#include "engine/core/Random.h"
#include "game/core/PlayerDataManager.h"
#include "support/TestEngine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>

namespace hb {
namespace {

using SourceField = Ref<AudioSource> SoundManager::*;

// Fresh settings and a freshly built manager per test. The log capture comes
// first so it sees the clip loading.
class SoundManagerTest : public test::EngineTest {
 protected:
  // Members are initialised in the order they are declared, so the audio system is in the engine
  // before the manager asks for its clips. BuildWithSettings runs here before `manager` is bound
  // and must not use it.
  explicit SoundManagerTest(AudioOutput output = AudioOutput::Silent)
      : audio(engine.AddSystem(AudioSystem::Create(output))), manager(BuildWithSettings(true, true)) {}

  SoundManager& BuildWithSettings(bool soundOn, bool musicOn) {
    PlayerData settings;
    settings.soundOn = soundOn;
    settings.musicOn = musicOn;
    PlayerDataManager::SetPlayerData(settings);
    return SoundManager::Create(ActiveScene());
  }

  static void SetSoundOn(bool on) { PlayerDataManager::PlayerData().soundOn = on; }
  // Dereferences the field's Ref without a check, so the manager must be alive and the source must
  // exist.
  AudioSource& Source(SourceField field) const { return *(manager.*field); }
  // Frames covering one pass of the source's clip, plus a margin.
  static long FramesForOnePass(const AudioSource& source) { return std::lround(source.clip->Length() * 60) + 2; }

  LogCapture log;
  AudioSystem& audio;
  SoundManager& manager;
};

TEST_F(SoundManagerTest, EverySourceIsAChildNamedAfterItsFieldWithItsClip) {
  struct Row {
    const char* field;
    SourceField member;
    const char* clip;  // nullptr: a source no cue plays, left without a clip
    bool loop;
  };
  // The loop column is the flag as built. The running bush and the machine gun start with it off
  // because their toggles set it; the level victory is built looping, and its toggle leaves the
  // flag alone.
  const Row rows[] = {
      {"bgMusic", &SoundManager::bgMusic, "music_gameplay.ogg", true},
      {"buttonTapSound", &SoundManager::buttonTapSound, "button_tap.wav", false},
      {"walkingBushSound", &SoundManager::walkingBushSound, nullptr, false},
      {"runningBushSound", &SoundManager::runningBushSound, "bush_rustle.wav", false},
      {"stageVictorySound", &SoundManager::stageVictorySound, "stage_victory.wav", false},
      {"levelVictorySound", &SoundManager::levelVictorySound, "level_victory.wav", true},
      {"heroRideVictorySound", &SoundManager::heroRideVictorySound, "hero_ride.wav", false},
      {"pistolSound", &SoundManager::pistolSound, "pistol.wav", false},
      {"silencedPistolSound", &SoundManager::silencedPistolSound, nullptr, false},
      {"machineGunSound", &SoundManager::machineGunSound, "machine_gun.wav", false},
      {"girlPickedUpSound", &SoundManager::girlPickedUpSound, nullptr, false},
      {"girlEscapedSound", &SoundManager::girlEscapedSound, "girl_escaped.wav", false},
      {"detectedSound1", &SoundManager::detectedSound1, "detected_1.wav", false},
      {"detectedSound2", &SoundManager::detectedSound2, "detected_2.wav", false},
      {"slashSound1", &SoundManager::slashSound1, "slash_1.wav", false},
      {"slashSound2", &SoundManager::slashSound2, "slash_2.wav", false},
      {"cashMonsterKilledSound", &SoundManager::cashMonsterKilledSound, nullptr, false},
  };
  Entity& root = manager.GetEntity();
  EXPECT_EQ(root.Name(), "SoundManager");
  EXPECT_EQ(SoundManager::Instance(), &manager);
  // A failed ASSERT returns from this lambda alone, so one broken source is reported under its
  // name and the remaining rows are still checked.
  auto check = [&](const AudioSource* source, const std::string& name, const char* clip, bool loop) {
    SCOPED_TRACE(name);
    ASSERT_NE(source, nullptr);
    EXPECT_EQ(source->GetEntity().Name(), name);
    EXPECT_EQ(source->GetEntity().Parent(), &root);
    EXPECT_EQ(source->loop, loop);
    EXPECT_FALSE(source->IsPlaying()) << "nothing plays before its cue";
    if (clip == nullptr) {
      EXPECT_EQ(source->clip, nullptr);
    } else {
      ASSERT_NE(source->clip, nullptr);
      EXPECT_TRUE(source->clip->Name().ends_with(std::string("sounds/") + clip)) << source->clip->Name();
    }
  };
  for (const Row& row : rows) check((manager.*row.member).Get(), row.field, row.clip, row.loop);
  // Asserted before the loop, which indexes three entries. Names and files count from 1, so index
  // 0 must be guardKilledSound1 with guard_killed_1.wav.
  ASSERT_EQ(manager.guardKilledSounds.size(), 3u);
  for (int i = 0; i < 3; ++i) {
    const std::string n = std::to_string(i + 1);
    check(manager.guardKilledSounds[i].Get(), "guardKilledSound" + n, ("guard_killed_" + n + ".wav").c_str(), false);
  }
  // The capture was running while the manager was built, so a clip that failed to load there would
  // show up here as an error line.
  for (const LogLine& line : log.Lines()) EXPECT_NE(line.level, LogLevel::Error) << line.text;
}

// Nobody hears the silent output: the music is measured, not decoded, and
// plays out the length it would decode to.
TEST_F(SoundManagerTest, TheSilentOutputGetsTheMusicMeasuredNotDecoded) {
  const std::shared_ptr<AudioClip> music = Source(&SoundManager::bgMusic).clip;
  ASSERT_NE(music, nullptr);
  EXPECT_FALSE(music->HasSamples());
  // The length measured without decoding must equal that of a full load, or a silent run would end
  // or loop the music at a different frame than a mixing one.
  EXPECT_EQ(music->FrameCount(), AudioClip::TryLoad(AssetPath("sounds/music_gameplay.ogg")).clip->FrameCount());
  EXPECT_TRUE(Source(&SoundManager::buttonTapSound).clip->HasSamples()) << "a WAV is loaded in full";

  // The manager has no source for the menu music, so this exercises the path where a clip is
  // prepared first and a source asks for it afterwards.
  DecodeSoundsAhead({kMenuMusic});
  const std::shared_ptr<AudioClip> ahead = AddSoundSource(manager.GetEntity(), "menu", kMenuMusic, true).clip;
  ASSERT_NE(ahead, nullptr);
  EXPECT_FALSE(ahead->HasSamples()) << "measured ahead too";
  EXPECT_EQ(ahead->FrameCount(), AudioClip::TryLoad(AssetPath("sounds/music_menu.ogg")).clip->FrameCount());
}

TEST_F(SoundManagerTest, OneShotCuesPlayFromTheStartOnlyWithSoundOn) {
  struct Row {
    const char* name;
    // A plain function pointer: the static cues fit as they are, and the lambda in the last row
    // converts to one because it captures nothing.
    void (*cue)();
    SourceField source;
  };
  const Row rows[] = {
      {"tap", SoundManager::PlayButtonTapSound, &SoundManager::buttonTapSound},
      {"stage victory", SoundManager::PlayStageVictorySound, &SoundManager::stageVictorySound},
      {"girl escaped", SoundManager::PlayGirlEscapedSound, &SoundManager::girlEscapedSound},
      {"hero ride", SoundManager::PlayHeroRideVictorySound, &SoundManager::heroRideVictorySound},
      {"pistol", SoundManager::PlayPistolSound, &SoundManager::pistolSound},
      {"end-stage victory", [] { SoundManager::ToggleEndStageVictorySound(true); }, &SoundManager::levelVictorySound},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    AudioSource& source = Source(row.source);
    SetSoundOn(false);
    row.cue();
    EXPECT_FALSE(source.IsPlaying());

    SetSoundOn(true);
    row.cue();
    EXPECT_TRUE(source.IsPlaying());
    // For a 1 s one-shot, FramesForOnePass is 62: the test runs 31 frames, cues again, then runs
    // 59 more. That is 90 frames in total against a clip of 60, so the source can still be playing
    // only if the second cue went back to the start.
    Frames(FramesForOnePass(source) / 2);
    row.cue();  // restarts: a full pass is left again
    Frames(FramesForOnePass(source) - 3);
    EXPECT_TRUE(source.IsPlaying());
    source.Stop();
  }
}

TEST_F(SoundManagerTest, RandomCuesPlayTheVariantTheDrawPicks) {
  struct Row {
    const char* name;
    void (*cue)();
    std::vector<SourceField> variants;
  };
  const Row twoWay[] = {
      {"detected", SoundManager::PlayDetectedSound, {&SoundManager::detectedSound1, &SoundManager::detectedSound2}},
      {"slash", SoundManager::PlaySlashSound, {&SoundManager::slashSound1, &SoundManager::slashSound2}},
  };
  for (const Row& row : twoWay) {
    SCOPED_TRACE(row.name);
    std::set<size_t> picked;
    // Seeding twice with the same number makes the cue's draw repeat the one made here. The cue
    // must therefore take its variant from its first Random::Value, with values below 0.5 giving
    // the first variant: 0.3 picks index 0 and 0.5 picks index 1.
    for (uint32_t seed = 1; seed <= 16; ++seed) {
      Random::Seed(seed);
      const size_t expected = Random::Value() < 0.5f ? 0 : 1;
      Random::Seed(seed);
      row.cue();
      for (size_t i = 0; i < row.variants.size(); ++i) {
        EXPECT_EQ(Source(row.variants[i]).IsPlaying(), i == expected) << "seed " << seed;
        // Stopped after each seed, or a variant left over from the last draw would look like a
        // second one picked by the next.
        Source(row.variants[i]).Stop();
      }
      picked.insert(expected);
    }
    // Shows that the sixteen seeds reach both sides of the split; without this, a cue stuck on one
    // variant could pass if the seeds happened to favour it.
    EXPECT_EQ(picked.size(), 2u) << "both variants drawn";
  }

  std::set<int> picked;
  for (uint32_t seed = 1; seed <= 16; ++seed) {
    Random::Seed(seed);
    // The expected index has to come from the same kind of draw as the cue makes, Range over the
    // three entries, since a different call could turn the same seed into another index.
    const int expected = Random::Range(0, 3);
    Random::Seed(seed);
    SoundManager::PlayGuardKilledSound();
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(manager.guardKilledSounds[i]->IsPlaying(), i == expected) << "seed " << seed;
      manager.guardKilledSounds[i]->Stop();
    }
    picked.insert(expected);
  }
  EXPECT_EQ(picked.size(), 3u) << "every guard sound drawn";
}

TEST_F(SoundManagerTest, SoundOffPlaysNoVariantAndDrawsNothing) {
  SetSoundOn(false);
  Random::Seed(9);
  // This is the first value after seed 9. The generator is then put back to that seed, so if any
  // of the three cues drew a number while sound is off, the comparison below would read a later
  // value of the sequence.
  const float first = Random::Value();
  Random::Seed(9);
  SoundManager::PlayDetectedSound();
  SoundManager::PlaySlashSound();
  SoundManager::PlayGuardKilledSound();
  EXPECT_EQ(Random::Value(), first) << "a silent cue leaves the game's random sequence alone";
  for (SourceField f : {&SoundManager::detectedSound1, &SoundManager::detectedSound2, &SoundManager::slashSound1,
                        &SoundManager::slashSound2})
    EXPECT_FALSE(Source(f).IsPlaying());
  for (const Ref<AudioSource>& s : manager.guardKilledSounds) EXPECT_FALSE(s->IsPlaying());
}

TEST_F(SoundManagerTest, NoGuardSoundsMeansNoGuardCue) {
  manager.guardKilledSounds.clear();
  SoundManager::PlayGuardKilledSound();  // nothing to pick from: no index out of range
  EXPECT_FALSE(Source(&SoundManager::pistolSound).IsPlaying());
}

TEST_F(SoundManagerTest, MusicLoopsWhateverTheSoundSettingAndStopsAtOnce) {
  AudioSource& music = Source(&SoundManager::bgMusic);
  SetSoundOn(false);
  // The source is built looping, so the flag is cleared first; otherwise the check below could not
  // tell that the toggle set it.
  music.loop = false;  // the toggle sets the loop itself
  SoundManager::ToggleBGMusic(true);
  EXPECT_TRUE(music.IsPlaying());
  EXPECT_TRUE(music.loop);

  SoundManager::ToggleBGMusic(false);
  EXPECT_FALSE(music.IsPlaying()) << "stopped at once, not at the end of the pass";
  EXPECT_FALSE(music.loop);
}

TEST_F(SoundManagerTest, LoopTogglesLoopThenLetThePassEnd) {
  struct Row {
    const char* name;
    void (*toggle)(bool);
    SourceField source;
  };
  const Row rows[] = {
      {"running bush", SoundManager::ToggleRunningBushSound, &SoundManager::runningBushSound},
      {"machine gun", SoundManager::ToggleMachineGunSound, &SoundManager::machineGunSound},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    AudioSource& source = Source(row.source);
    // With a 1 s clip this is 62 frames. Twice that is 124, well past the clip's 60, so a source
    // still playing then has looped. After the toggle goes off at most one pass remains, and a
    // further 62 frames are enough to see it end.
    const long pass = FramesForOnePass(source);
    row.toggle(true);
    EXPECT_TRUE(source.loop);
    Frames(2 * pass);
    EXPECT_TRUE(source.IsPlaying()) << "looping";

    row.toggle(false);
    EXPECT_FALSE(source.loop);
    EXPECT_TRUE(source.IsPlaying()) << "the current pass plays out";
    Frames(pass);
    EXPECT_FALSE(source.IsPlaying());

    // The source has just come to rest, so if it played now the toggle would have started it.
    // Sound goes back on afterwards because the next row begins by expecting its toggle to work.
    SetSoundOn(false);
    row.toggle(true);
    EXPECT_FALSE(source.IsPlaying()) << "sound off: the toggle does nothing";
    SetSoundOn(true);
  }
}

TEST_F(SoundManagerTest, SoundOffLeavesAPlayingLoopToTurnOffAllPlayingSounds) {
  AudioSource& gun = Source(&SoundManager::machineGunSound);
  SoundManager::ToggleMachineGunSound(true);
  // Once sound is off the gun's own toggle ignores both on and off, so a loop already running
  // cannot be ended through it. TurnOffAllPlayingSounds does not depend on the setting; whoever
  // switches sound off needs it to silence such loops.
  SetSoundOn(false);
  SoundManager::ToggleMachineGunSound(false);
  EXPECT_TRUE(gun.loop) << "the toggle does nothing while sound is off";
  Frames(3 * FramesForOnePass(gun));
  EXPECT_TRUE(gun.IsPlaying());

  SoundManager::TurnOffAllPlayingSounds();
  EXPECT_FALSE(gun.IsPlaying());
}

TEST_F(SoundManagerTest, TurnOffAllPlayingSoundsStopsOnlyTheLongSounds) {
  AudioSource& walking = Source(&SoundManager::walkingBushSound);
  walking.clip = Source(&SoundManager::runningBushSound).clip;  // no cue plays it; give it something to stop
  walking.loop = true;
  walking.Play();
  SoundManager::ToggleRunningBushSound(true);
  SoundManager::ToggleMachineGunSound(true);
  SoundManager::ToggleEndStageVictorySound(true);
  SoundManager::ToggleBGMusic(true);
  SoundManager::PlayGirlEscapedSound();
  // Kept to two frames so that the girl-escaped one-shot is still within its clip at the last
  // check and has not simply run out.
  Frames(2);

  SoundManager::TurnOffAllPlayingSounds();
  for (SourceField f : {&SoundManager::walkingBushSound, &SoundManager::runningBushSound,
                        &SoundManager::machineGunSound, &SoundManager::levelVictorySound})
    EXPECT_FALSE(Source(f).IsPlaying());
  EXPECT_TRUE(Source(&SoundManager::bgMusic).IsPlaying()) << "the music follows only the music switch";
  EXPECT_TRUE(Source(&SoundManager::girlEscapedSound).IsPlaying()) << "one-shots finish";
}

// Unlike the bush and machine gun toggles, switching this one off stops the source at once and
// keeps its loop flag set. The flag has to survive, because the toggle does not set it again on
// the next start.
TEST_F(SoundManagerTest, EndStageVictoryLoopsUntilToggledOffWithItsLoopFlagUntouched) {
  AudioSource& victory = Source(&SoundManager::levelVictorySound);
  SoundManager::ToggleEndStageVictorySound(true);
  Frames(2 * FramesForOnePass(victory));
  EXPECT_TRUE(victory.IsPlaying());

  SetSoundOn(false);
  SoundManager::ToggleEndStageVictorySound(false);
  EXPECT_TRUE(victory.IsPlaying()) << "sound off: the toggle does nothing";

  SetSoundOn(true);
  SoundManager::ToggleEndStageVictorySound(false);
  EXPECT_FALSE(victory.IsPlaying());
  EXPECT_TRUE(victory.loop);
}

TEST_F(SoundManagerTest, CuesWithoutAManagerDoNothing) {
  // From here on `manager` refers to a destroyed component, so neither it nor Source() may be
  // used; the static calls have to find out for themselves that Instance() is null.
  DestroyImmediate(manager.GetEntity());
  ASSERT_EQ(SoundManager::Instance(), nullptr);
  // Drops the lines logged while the manager was built and destroyed, so the check at the end
  // judges the calls below. It is stricter than the one after construction: anything other than
  // Info fails, not just errors.
  log.Clear();
  SoundManager::PlayButtonTapSound();
  SoundManager::PlayStageVictorySound();
  SoundManager::PlayGirlEscapedSound();
  SoundManager::PlayHeroRideVictorySound();
  SoundManager::PlayPistolSound();
  SoundManager::PlayDetectedSound();
  SoundManager::PlaySlashSound();
  SoundManager::PlayGuardKilledSound();
  SoundManager::ToggleEndStageVictorySound(true);
  SoundManager::ToggleBGMusic(true);
  SoundManager::ToggleRunningBushSound(true);
  SoundManager::ToggleMachineGunSound(true);
  SoundManager::ToggleSound(nullptr, true, true);
  SoundManager::TurnOffAllPlayingSounds();
  SoundManager::ToggleMusicSettings(false);
  Frames(1);
  for (const LogLine& line : log.Lines()) EXPECT_EQ(line.level, LogLevel::Info) << line.text;
}

TEST_F(SoundManagerTest, AMissingClipIsLoggedByNameAndStaysSilent) {
  AudioSource& source = AddSoundSource(manager.GetEntity(), "probe", "no_such_clip.wav", false);
  EXPECT_EQ(source.clip, nullptr);
  bool named = false;
  // The source was asked for by bare file name, yet the error has to carry the sounds/ folder as
  // well, so that the log tells where the clip was looked for.
  for (const LogLine& line : log.Lines())
    named |= line.level == LogLevel::Error && line.text.find("sounds/no_such_clip.wav") != std::string::npos;
  EXPECT_TRUE(named);
  // A source whose clip failed to load is still a valid source: playing it must be harmless and
  // leave it stopped.
  source.Play();
  EXPECT_FALSE(source.IsPlaying());
}

// Decoded ahead on a worker, a clip is the one a plain load gives, shared by
// every source that asks; a fault found on the worker is logged once, on the
// main thread, when a source first asks for it.
// Where the mixed sound itself shows what the player hears.
class SoundManagerMixTest : public SoundManagerTest {
 protected:
  SoundManagerMixTest() : SoundManagerTest(AudioOutput::Loopback) {}
  // Reads the level of the block mixed last, so a change to a source or a setting shows up here
  // only after at least one more frame has run.
  float Rms() const { return audio.LastBlockLevel().rms; }
};

// On an output that mixes, where the samples are what matters.
TEST_F(SoundManagerMixTest, ClipsDecodedAheadAreTheLoadedOnesAndFaultsAreLoggedWhenAsked) {
  DecodeSoundsAhead({"no_such_music.ogg", kMenuMusic});
  DecodeSoundsAhead({"no_such_music.ogg"});  // asked twice: decoded once
  const auto errorsNaming = [&](std::string_view file) {
    int count = 0;
    for (const LogLine& line : log.Lines())
      count += line.level == LogLevel::Error && line.text.find(file) != std::string::npos ? 1 : 0;
    return count;
  };
  // Holds whether or not the worker has finished, since a fault waits until a source asks for the
  // clip. The two AddSoundSource calls below do that, and the second must not log it again.
  EXPECT_EQ(errorsNaming("no_such_music.ogg"), 0) << "nothing is logged from the worker";
  AudioSource& missing = AddSoundSource(manager.GetEntity(), "missing", "no_such_music.ogg", true);
  AudioSource& again = AddSoundSource(manager.GetEntity(), "again", "no_such_music.ogg", true);
  EXPECT_EQ(missing.clip, nullptr);
  EXPECT_EQ(again.clip, nullptr);
  EXPECT_EQ(errorsNaming("sounds/no_such_music.ogg"), 1);

  AudioSource& music = AddSoundSource(manager.GetEntity(), "music", kMenuMusic, true);
  ASSERT_NE(music.clip, nullptr);
  // Compares the pointers, not the contents: both sources must hold the very same clip object. The
  // separate load that follows then shows that its samples match a plain decode.
  EXPECT_EQ(AddSoundSource(manager.GetEntity(), "music again", kMenuMusic, true).clip, music.clip) << "one clip a file";
  const std::shared_ptr<AudioClip> loaded = AudioClip::Load(AssetPath("sounds/music_menu.ogg"));
  ASSERT_NE(loaded, nullptr);
  EXPECT_TRUE(std::ranges::equal(music.clip->Samples(), loaded->Samples()));
}

// A mixing output gets the music's samples, even where a silent one in the
// same process measured the file before (SoundManagerTest.TheSilentOutput...).
TEST_F(SoundManagerMixTest, TheMusicIsDecodedForAnOutputThatMixes) {
  const std::shared_ptr<AudioClip> music = Source(&SoundManager::bgMusic).clip;
  ASSERT_NE(music, nullptr);
  EXPECT_TRUE(music->HasSamples());
  EXPECT_EQ(music->FrameCount(), AudioClip::TryLoad(AssetPath("sounds/music_gameplay.ogg")).clip->FrameCount());
}

TEST_F(SoundManagerMixTest, MutedMusicKeepsPlayingAndIsHeardAgainAtOnce) {
  SetSoundOn(false);  // the music ignores the sound setting
  AudioSource& music = Source(&SoundManager::bgMusic);
  SoundManager::ToggleBGMusic(true);
  Frames(3);
  EXPECT_GT(Rms(), 0.01f);

  // Muting sets the volume to 0 and leaves the source running, so one frame after unmuting is
  // enough to hear it. If the switch stopped the source instead, IsPlaying would fail here.
  SoundManager::ToggleMusicSettings(false);
  Frames(2);
  EXPECT_EQ(music.volume, 0);
  EXPECT_TRUE(music.IsPlaying());
  EXPECT_EQ(Rms(), 0);

  SoundManager::ToggleMusicSettings(true);
  Frames(1);
  EXPECT_EQ(music.volume, 1);
  EXPECT_GT(Rms(), 0.01f);
}

TEST_F(SoundManagerMixTest, EffectsAreSilentWithSoundOffAndHeardWithItOn) {
  SetSoundOn(false);
  SoundManager::PlayButtonTapSound();
  SoundManager::PlayPistolSound();
  SoundManager::ToggleRunningBushSound(true);
  Frames(2);
  // The level can be compared with exactly 0 because this test never starts the music; anything
  // heard would have to come from one of the three effects asked for above.
  EXPECT_EQ(Rms(), 0);

  SetSoundOn(true);
  SoundManager::PlayPistolSound();
  Frames(1);
  EXPECT_GT(Rms(), 0.01f);
}

}  // namespace
}  // namespace hb
