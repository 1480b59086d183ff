/*
 * Turns game events into sounds: clips are named by Configure, resolved from the clip library in
 * Awake, and played by static calls that go through the one registered controller. Awake renders
 * the recipe file first if a named clip is absent, so the lookups after it can succeed. Effects
 * are handed to the audio manager, which may itself be absent, while music calls work directly on
 * the main camera's source.
 */
#include "services/GameAudioController.hpp"

#include "engine/audio/Audio.hpp"
#include "engine/audio/AudioClipLibrary.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/audio/Synth.hpp"
#include "engine/base/Log.hpp"
#include "engine/base/Pcg32.hpp"
#include "engine/base/Time.hpp"
#include "engine/scene/Resources.hpp"
#include "persistence/SaveData.hpp"
#include "services/AudioManager.hpp"

namespace {

// Used when a recipe file gives no "sampleRate" of its own.
constexpr int kDefaultSampleRate = 22050;

// A sound's variation is no game state: its own generator keeps it out of
// the run's draws, so a run plays the same with sound on or off.
engine::Pcg32 g_soundVariation;

engine::AudioClipPtr Pick(const std::vector<engine::AudioClipPtr>& clips) {
  // None to choose from plays an absent clip, which the manager reports.
  if (clips.empty()) return nullptr;
  // The remainder keeps the index in range: with three clips, a draw of 7 picks index 1. An empty
  // list would divide by zero here.
  return clips[g_soundVariation.Next() % clips.size()];
}

void PlayEffect(const engine::AudioClipPtr& clip) {
  if (AudioManager* manager = AudioManager::Instance()) manager->PlaySound(clip);
}

}  // namespace

// Members are listed by hand, so a new field that copies should carry must be added here. The last
// coin's time is left out and starts at zero.
GameAudioController::GameAudioController(const GameAudioController& other)
    : ComponentOf<GameAudioController>(other),
      StandardUIClick(other.StandardUIClick),
      Coins(other.Coins),
      Jumps(other.Jumps),
      Dodges(other.Dodges),
      MainMusic(other.MainMusic),
      soundRecipes_(other.soundRecipes_),
      clickName_(other.clickName_),
      coinsName_(other.coinsName_),
      musicName_(other.musicName_),
      jumpNames_(other.jumpNames_),
      dodgeNames_(other.dodgeNames_) {}

// Answers 0 both when the resource is absent and when its text does not parse; only the second is
// logged here. After that each recipe stands alone, and the count covers just the clips added to
// the library.
int GameAudioController::LoadSoundRecipes(std::string_view path) {
  const std::optional<std::string> text = engine::Resources::LoadText(path);
  if (!text) return 0;
  std::string error;
  const std::optional<engine::JsonValue> json = engine::JsonValue::Parse(*text, &error);
  if (!json) {
    engine::Log::Error("Sound recipes {}: {}", path, error);
    return 0;
  }
  const engine::Synth synth((*json)["sampleRate"].AsInt(kDefaultSampleRate));
  const engine::JsonValue clips = (*json)["clips"];
  int made = 0;
  for (const std::string& name : clips.Keys()) {
    const std::optional<engine::AudioClipPtr> clip = synth.Render(name, clips[name], &error);
    if (!clip) {
      engine::Log::Error("Sound recipes {}: {}", path, error);
      continue;
    }
    // With a device open a clip is made now, so that its first play never
    // pays for it mid-run; a silent backend never needs the samples.
    if (!engine::Audio::IsSilent()) (*clip)->samples();
    engine::AudioClipLibrary::Add(*clip);
    ++made;
  }
  return made;
}

// Each present value is handed in as the fallback, so a field left out of the JSON keeps what was
// set before.
void GameAudioController::Configure(const engine::JsonValue& json) {
  soundRecipes_ = json["SoundRecipes"].AsString(soundRecipes_);
  clickName_ = json["StandardUIClick"].AsString(clickName_);
  coinsName_ = json["Coins"].AsString(coinsName_);
  musicName_ = json["MainMusic"].AsString(musicName_);
  // A missing key keeps the old list, but a key that is there replaces it whole: "Jumps": []
  // leaves no names.
  const auto names = [&json](const char* key, std::vector<std::string>& out) {
    const engine::JsonValue list = json[key];
    if (list.IsMissing()) return;
    out.clear();
    for (std::size_t i = 0; i < list.size(); ++i) out.push_back(list[i].AsString());
  };
  names("Jumps", jumpNames_);
  names("Dodges", dodgeNames_);
}

// An empty name means none was configured and gives null quietly; an unknown name gives null with
// a warning.
engine::AudioClipPtr GameAudioController::Resolve(const std::string& name) const {
  if (name.empty()) return nullptr;
  engine::AudioClipPtr clip = engine::AudioClipLibrary::Find(name);
  if (!clip) engine::Log::Warning("GameAudioController: no clip named {}", name);
  return clip;
}

void GameAudioController::Awake() {
  if (!s_instance) s_instance = this;
  // The clips are made once a process; a second scene reuses them.
  if (!soundRecipes_.empty()) {
    // One absent clip is enough to render the whole file again, including clips the library
    // already has. Single names left empty do not count as absent.
    bool missing = false;
    for (const std::string* name : {&clickName_, &coinsName_, &musicName_}) {
      missing = missing || (!name->empty() && !engine::AudioClipLibrary::Has(*name));
    }
    for (const auto* list : {&jumpNames_, &dodgeNames_}) {
      for (const std::string& name : *list) missing = missing || !engine::AudioClipLibrary::Has(name);
    }
    if (missing) LoadSoundRecipes(soundRecipes_);
  }
  // Without a configured name the clip keeps its present value, such as one carried over by a
  // copy.
  if (!clickName_.empty()) StandardUIClick = Resolve(clickName_);
  if (!coinsName_.empty()) Coins = Resolve(coinsName_);
  if (!musicName_.empty()) MainMusic = Resolve(musicName_);
  if (!jumpNames_.empty()) {
    Jumps.clear();
    for (const std::string& name : jumpNames_) {
      // Names that do not resolve are dropped, so that Pick does not draw a null clip from the
      // list.
      if (engine::AudioClipPtr clip = Resolve(name)) Jumps.push_back(std::move(clip));
    }
  }
  if (!dodgeNames_.empty()) {
    Dodges.clear();
    for (const std::string& name : dodgeNames_) {
      if (engine::AudioClipPtr clip = Resolve(name)) Dodges.push_back(std::move(clip));
    }
  }
}

void GameAudioController::OnDestroy() {
  if (s_instance == this) s_instance = nullptr;
}

void GameAudioController::PlayCoin(bool raisePitch) {
  GameAudioController* self = s_instance;
  if (!self) return;
  if (raisePitch) {
    if (AudioManager* manager = AudioManager::Instance()) manager->PlaySoundWithIncreasingPitch(self->Coins);
  } else {
    PlayEffect(self->Coins);
  }
  // Holds the game time of the last coin, not an interval, and is set even when no audio manager
  // was there to play it.
  self->timeSinceLastCoinIncrease = engine::Time::time;
}

void GameAudioController::PlayJump() {
  if (s_instance) PlayEffect(Pick(s_instance->Jumps));
}

void GameAudioController::PlayDodge() {
  if (s_instance) PlayEffect(Pick(s_instance->Dodges));
}

void GameAudioController::PlayStandardUIClick() {
  if (s_instance) PlayEffect(s_instance->StandardUIClick);
}

void GameAudioController::PlayMainMusic() {
  GameAudioController* self = s_instance;
  engine::AudioSource* music = AudioManager::MusicSource();
  // Compares the clip itself, not whether it is playing, so a repeated call does not send the
  // track back to its beginning.
  if (!self || !music || music->clip() == self->MainMusic) return;
  music->SetClip(self->MainMusic);
  music->Play();
}

// Uses the source's mute flag, which is separate from the volume that AudioManager::MuteMusic
// zeroes. Lifting the flag later therefore does not undo the player's music mute.
void GameAudioController::PauseMusic() {
  if (engine::AudioSource* music = AudioManager::MusicSource()) music->SetMute(true);
}

void GameAudioController::ResumeMusic() {
  engine::AudioSource* music = AudioManager::MusicSource();
  if (!music || SaveData::GetBoolSecure(AudioManager::SOUND_MUTED, false)) return;
  music->SetMute(false);
}
