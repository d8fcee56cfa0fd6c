/*
 * Builds one audio source per cue and plays, loops or stops them through static calls that look up
 * the scene's manager. Clips come from a cache that lasts for the run: DecodeSoundsAhead starts
 * the workers, and SharedClip, reached through AddSoundSource, collects their results or loads the
 * file itself. The cache has no lock, so both belong on the same thread; a worker receives only a
 * copied key and hands back a result.
 */
#include "game/ui/SoundManager.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/AssetPath.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Scene.h"
#include "game/core/PlayerDataManager.h"

#include <fmt/format.h>

#include <compare>
#include <filesystem>
#include <future>
#include <map>

namespace hb {
namespace {

using SourceField = Ref<AudioSource> SoundManager::*;

bool SoundOn() { return PlayerDataManager::PlayerData().soundOn; }

// The source `field` of the scene's manager, or nullptr.
AudioSource* SourceOf(SourceField field) {
  // The field is a pointer to member, so a cue can be named before it is known whether a manager
  // exists. The result is nullptr both without a manager and with an unset field.
  SoundManager* manager = SoundManager::Instance();
  return manager != nullptr ? (manager->*field).Get() : nullptr;
}

void PlayOneShot(SourceField field) {
  if (!SoundOn()) return;
  if (AudioSource* source = SourceOf(field)) source->Play();
}

// r drawn from [0, 1]: below one half plays the first.
void PlayEither(SourceField first, SourceField second) {
  // Both checks come before the draw, so a cue with sound off or no manager uses up no random
  // number.
  if (!SoundOn() || SoundManager::Instance() == nullptr) return;
  if (AudioSource* source = SourceOf(Random::Value() < 0.5f ? first : second)) source->Play();
}

// A clip as the engine's output needs it: an output that plays nothing needs
// only the length, and the music's decoding is most of a headless start's
// sound work (and 3 MB of samples).
struct ClipKey {
  std::filesystem::path file;
  // Part of the key, so a clip that was only measured is not handed out where decoded samples are
  // needed.
  bool measured = false;
  auto operator<=>(const ClipKey&) const = default;
};

ClipKey KeyFor(std::filesystem::path file) {
  // Without an engine or an audio system the file is decoded in full. The key depends on the
  // output at the time of the call, so a file decoded ahead is found again only if the output is
  // still silent, or still not.
  const AudioSystem* audio = Engine::Exists() ? Engine::Current().GetSystem<AudioSystem>() : nullptr;
  return {std::move(file), audio != nullptr && audio->Output() == AudioOutput::Silent};
}

AudioClip::Loaded LoadClip(const ClipKey& key) {
  return key.measured ? AudioClip::TryMeasure(key.file) : AudioClip::TryLoad(key.file);
}

// Loaded once a run: every build of a scene asks for the same few files.
// A file that fails stays failed (said once) until the program restarts.
// Files loaded ahead are still being decoded on a worker until first asked for.
struct SharedClips {
  // Holds null for a file that failed, which is what keeps it from being tried again.
  std::map<ClipKey, std::shared_ptr<AudioClip>> clips;
  std::map<ClipKey, std::future<AudioClip::Loaded>> decoding;
};

SharedClips& Clips() {
  static SharedClips shared;
  return shared;
}

std::shared_ptr<AudioClip> SharedClip(const std::filesystem::path& file) {
  SharedClips& shared = Clips();
  const ClipKey key = KeyFor(file);
  const auto found = shared.clips.find(key);
  if (found != shared.clips.end()) return found->second;
  AudioClip::Loaded loaded;
  if (auto ahead = shared.decoding.find(key); ahead != shared.decoding.end()) {
    // Blocks until the worker is done. A future gives its result once, so the entry is erased and
    // the clip moves into clips.
    loaded = ahead->second.get();
    shared.decoding.erase(ahead);
  } else {
    loaded = LoadClip(key);
  }
  if (!loaded.clip) Log::Error("{}", loaded.error);
  return shared.clips.emplace(key, std::move(loaded.clip)).first->second;
}

std::filesystem::path SoundFile(std::string_view clipFile) { return AssetPath(fmt::format("sounds/{}", clipFile)); }

}  // namespace

AudioSource& AddSoundSource(Entity& owner, std::string name, std::string_view clipFile, bool loop) {
  Entity& entity = owner.GetScene().CreateEntity(std::move(name), &owner);
  auto& source = entity.AddComponent<AudioSource>();
  if (!clipFile.empty()) source.clip = SharedClip(SoundFile(clipFile));
  source.loop = loop;
  return source;
}

void DecodeSoundsAhead(std::initializer_list<std::string_view> clipFiles) {
  SharedClips& shared = Clips();
  for (std::string_view clipFile : clipFiles) {
    const ClipKey key = KeyFor(SoundFile(clipFile));
    if (shared.clips.contains(key) || shared.decoding.contains(key)) continue;
    // The async policy runs the task on a thread of its own instead of putting it off until get().
    // The future has to be kept: one from std::async waits for its task when destroyed, so
    // dropping it would decode the files here one after another. The key is copied because the
    // loop's own may be gone while the worker still reads it.
    shared.decoding.emplace(key, std::async(std::launch::async, [key] { return LoadClip(key); }));
  }
}

void DecodeGameMusicAhead() { DecodeSoundsAhead({kGameplayMusic, kMenuMusic}); }

SoundManager& SoundManager::Create(Scene& scene, Entity* parent) {
  // The whole tree wakes together, with every field already set.
  scene.BeginConstruction();
  Entity& root = scene.CreateEntity("SoundManager", parent);
  auto& m = root.AddComponent<SoundManager>();
  m.bgMusic = &AddSoundSource(root, "bgMusic", kGameplayMusic, true);
  m.buttonTapSound = &AddSoundSource(root, "buttonTapSound", "button_tap.wav", false);
  // An empty file name gives a source without a clip, so the field is set even though there is no
  // sound to load.
  m.walkingBushSound = &AddSoundSource(root, "walkingBushSound", "", false);
  // Created without looping; ToggleSound sets the flag when the rustle is switched on or off, and
  // the machine gun works the same way.
  m.runningBushSound = &AddSoundSource(root, "runningBushSound", "bush_rustle.wav", false);
  m.stageVictorySound = &AddSoundSource(root, "stageVictorySound", "stage_victory.wav", false);
  m.levelVictorySound = &AddSoundSource(root, "levelVictorySound", "level_victory.wav", true);
  m.heroRideVictorySound = &AddSoundSource(root, "heroRideVictorySound", "hero_ride.wav", false);
  m.pistolSound = &AddSoundSource(root, "pistolSound", "pistol.wav", false);
  m.silencedPistolSound = &AddSoundSource(root, "silencedPistolSound", "", false);
  m.machineGunSound = &AddSoundSource(root, "machineGunSound", "machine_gun.wav", false);
  m.girlPickedUpSound = &AddSoundSource(root, "girlPickedUpSound", "", false);
  m.girlEscapedSound = &AddSoundSource(root, "girlEscapedSound", "girl_escaped.wav", false);
  m.detectedSound1 = &AddSoundSource(root, "detectedSound1", "detected_1.wav", false);
  m.detectedSound2 = &AddSoundSource(root, "detectedSound2", "detected_2.wav", false);
  m.slashSound1 = &AddSoundSource(root, "slashSound1", "slash_1.wav", false);
  m.slashSound2 = &AddSoundSource(root, "slashSound2", "slash_2.wav", false);
  m.cashMonsterKilledSound = &AddSoundSource(root, "cashMonsterKilledSound", "", false);
  for (int i = 1; i <= 3; ++i) {
    m.guardKilledSounds.emplace_back(
        &AddSoundSource(root, fmt::format("guardKilledSound{}", i), fmt::format("guard_killed_{}.wav", i), false));
  }
  scene.EndConstruction();
  return m;
}

void SoundManager::PlayButtonTapSound() { PlayOneShot(&SoundManager::buttonTapSound); }
void SoundManager::PlayStageVictorySound() { PlayOneShot(&SoundManager::stageVictorySound); }
void SoundManager::PlayGirlEscapedSound() { PlayOneShot(&SoundManager::girlEscapedSound); }
void SoundManager::PlayHeroRideVictorySound() { PlayOneShot(&SoundManager::heroRideVictorySound); }
void SoundManager::PlayPistolSound() { PlayOneShot(&SoundManager::pistolSound); }
void SoundManager::PlayDetectedSound() { PlayEither(&SoundManager::detectedSound1, &SoundManager::detectedSound2); }
void SoundManager::PlaySlashSound() { PlayEither(&SoundManager::slashSound1, &SoundManager::slashSound2); }

void SoundManager::PlayGuardKilledSound() {
  if (!SoundOn()) return;
  SoundManager* manager = Instance();
  // An empty list has to leave here, since no index into it would be valid; with three sounds the
  // draw picks index 0, 1 or 2.
  if (manager == nullptr || manager->guardKilledSounds.empty()) return;
  const int count = static_cast<int>(manager->guardKilledSounds.size());
  if (AudioSource* source = manager->guardKilledSounds[Random::Range(0, count)].Get()) source->Play();
}

void SoundManager::ToggleEndStageVictorySound(bool on) {
  if (!SoundOn()) return;
  AudioSource* source = SourceOf(&SoundManager::levelVictorySound);
  if (source == nullptr) return;
  if (on) {
    source->Play();
  } else {
    source->Stop();
  }
}

void SoundManager::ToggleSound(AudioSource* source, bool on, bool stopImmediately) {
  if (source == nullptr) return;
  // The null test above has to come first: without a manager SourceOf gives nullptr, and a null
  // source would then pass for the music.
  const bool isMusic = SourceOf(&SoundManager::bgMusic) == source;
  if (!isMusic && !SoundOn()) return;
  source->loop = on;
  if (on) {
    source->Play();
  } else if (stopImmediately) {
    source->Stop();
  }
}

void SoundManager::ToggleBGMusic(bool on) { ToggleSound(SourceOf(&SoundManager::bgMusic), on, true); }
void SoundManager::ToggleRunningBushSound(bool on) {
  ToggleSound(SourceOf(&SoundManager::runningBushSound), on, false);
}
void SoundManager::ToggleMachineGunSound(bool on) { ToggleSound(SourceOf(&SoundManager::machineGunSound), on, false); }

void SoundManager::TurnOffAllPlayingSounds() {
  SoundManager* manager = Instance();
  if (manager == nullptr) return;
  // The sound setting is not asked here, so sounds started before it was switched off are stopped
  // too.
  for (const Ref<AudioSource>& source :
       {manager->walkingBushSound, manager->runningBushSound, manager->machineGunSound, manager->levelVictorySound}) {
    if (source && source->IsPlaying()) source->Stop();
  }
}

void SoundManager::ToggleMusicSettings(bool on) {
  // This reaches only the current manager's source, and Create leaves the volume alone, so the
  // setting has to be applied again for each new manager.
  if (AudioSource* music = SourceOf(&SoundManager::bgMusic)) music->volume = on ? 1.0f : 0.0f;
}

}  // namespace hb
