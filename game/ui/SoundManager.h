#pragma once

#include "engine/audio/AudioSource.h"
#include "engine/scene/Object.h"
#include "game/core/SceneSingleton.h"

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace hb {

class Entity;
class Scene;

// Every sound of the Gameplay scene: one AudioSource per cue, each on its own
// child entity named after its field. Other components trigger the cues
// through the static operations, which act on the scene's instance and do
// nothing when the scene has none. Effects honour PlayerData.soundOn; the music
// ignores it and follows PlayerData.musicOn through its volume
// (ToggleMusicSettings), so muted music keeps its place.
class SoundManager : public SceneSingleton<SoundManager> {
 public:
  Ref<AudioSource> bgMusic;  // loops while the mission runs
  Ref<AudioSource> buttonTapSound;
  Ref<AudioSource> walkingBushSound;  // no cue plays it; TurnOffAllPlayingSounds stops it
  Ref<AudioSource> runningBushSound;  // looped by ToggleRunningBushSound
  Ref<AudioSource> stageVictorySound;
  Ref<AudioSource> levelVictorySound;  // authored as a loop; played until the scene ends or it is stopped
  Ref<AudioSource> heroRideVictorySound;
  Ref<AudioSource> pistolSound;
  Ref<AudioSource> silencedPistolSound;  // no cue plays it
  Ref<AudioSource> machineGunSound;      // looped by ToggleMachineGunSound, shared by every gun
  Ref<AudioSource> girlPickedUpSound;    // no cue plays it
  Ref<AudioSource> girlEscapedSound;
  Ref<AudioSource> detectedSound1;
  Ref<AudioSource> detectedSound2;
  Ref<AudioSource> slashSound1;
  Ref<AudioSource> slashSound2;
  Ref<AudioSource> cashMonsterKilledSound;  // no cue plays it
  std::vector<Ref<AudioSource>> guardKilledSounds;

  // Builds the scene's sound manager: an entity "SoundManager" (under
  // `parent`, or a root) carrying the manager, with a child per source holding
  // its clip from assets/sounds. A clip that fails to load is logged and its
  // cue stays silent.
  static SoundManager& Create(Scene& scene, Entity* parent = nullptr);

  // One-shot cues: nothing when sound is off; otherwise the source starts
  // from its beginning.
  static void PlayButtonTapSound();
  static void PlayStageVictorySound();
  static void PlayGirlEscapedSound();
  static void PlayHeroRideVictorySound();
  static void PlayPistolSound();
  // One of the two detected sounds, even odds (Random).
  static void PlayDetectedSound();
  // One of the two slash sounds, even odds (Random).
  static void PlaySlashSound();
  // One of guardKilledSounds, each equally likely (Random); none when empty.
  static void PlayGuardKilledSound();

  // Nothing when sound is off; on plays levelVictorySound, off stops it. Its
  // loop flag is left as authored.
  static void ToggleEndStageVictorySound(bool on);

  // The looping primitive. on: `source` starts from its beginning and loops.
  // off: its loop flag is cleared and, with `stopImmediately`, it stops at
  // once; otherwise its current pass plays out. Nothing when sound is off,
  // unless `source` is the music, which the sound setting never touches.
  static void ToggleSound(AudioSource* source, bool on, bool stopImmediately);
  // The music starts looping, or stops at once.
  static void ToggleBGMusic(bool on);
  // Loop on, or let the current pass end.
  static void ToggleRunningBushSound(bool on);
  static void ToggleMachineGunSound(bool on);

  // Stops whichever of the long sounds (both bush sounds, the machine gun, the
  // level victory) is playing; one-shots already playing finish.
  static void TurnOffAllPlayingSounds();
  // Music volume 1 (on) or 0 (off); the music keeps playing either way.
  static void ToggleMusicSettings(bool on);
};

// The music files of the Gameplay scene and of the main menu (assets/sounds).
inline constexpr std::string_view kGameplayMusic = "music_gameplay.ogg";
inline constexpr std::string_view kMenuMusic = "music_menu.ogg";

// A child entity `name` of `owner` holding an AudioSource with the clip
// assets/sounds/<clipFile> (none when `clipFile` is empty) and the given loop
// flag. A clip that fails to load is logged, naming the file.
AudioSource& AddSoundSource(Entity& owner, std::string name, std::string_view clipFile, bool loop);

// Starts decoding assets/sounds/<clipFile> of each of `clipFiles` on a worker
// thread, so start-up goes on building meanwhile; AddSoundSource then waits
// for a file still being decoded, and logs its fault there. Each file is
// decoded once a run: one already asked for is left alone. Under the silent
// output an OGG file is measured instead of decoded (AudioClip::TryMeasure).
void DecodeSoundsAhead(std::initializer_list<std::string_view> clipFiles);
// The long pieces the game's scenes start with (their music), which are the
// ones worth decoding ahead.
void DecodeGameMusicAhead();

}  // namespace hb
