#pragma once
#include "core/ExecutionOrder.hpp"
#include "engine/audio/AudioClip.hpp"
#include "engine/scene/Component.hpp"

#include <string>
#include <string_view>
#include <vector>

// The game's sounds and the game events that play them. The clips are named
// in the scene data and made at start-up from the sound recipes; the calls
// go to the audio manager (effects) and the main camera's source (music).
// The operations are static and do nothing while no controller exists.
class GameAudioController : public engine::ComponentOf<GameAudioController> {
 public:
  GameAudioController() = default;
  GameAudioController(const GameAudioController& other);

  static GameAudioController* Instance() { return s_instance; }

  engine::AudioClipPtr StandardUIClick;
  engine::AudioClipPtr Coins;
  std::vector<engine::AudioClipPtr> Jumps;
  std::vector<engine::AudioClipPtr> Dodges;
  engine::AudioClipPtr MainMusic;
  float timeSinceLastCoinIncrease = 0.0f;

  // Coins of an arc rise in pitch; others play plain.
  static void PlayCoin(bool raisePitch);
  static void PlayJump();
  static void PlayDodge();
  static void PlayStandardUIClick();
  // Starts the main music unless it is already the music source's clip.
  static void PlayMainMusic();
  static void PauseMusic();
  // Unless sound is muted in the saved data.
  static void ResumeMusic();

  // Makes every clip of a recipe file (a text resource) and adds it to the
  // clip library. A faulty recipe is logged and skipped. Answers how many were made.
  // With `unmade`, clips a sound device would have made at once are listed
  // there instead, for the caller to make (a clip a loading frame, say).
  static int LoadSoundRecipes(std::string_view path, std::vector<engine::AudioClipPtr>* unmade = nullptr);
  // The recipe file this controller loads when it wakes.
  const std::string& soundRecipes() const { return soundRecipes_; }

  // Fields "SoundRecipes" (text resource path), "StandardUIClick", "Coins",
  // "MainMusic" (clip names), "Jumps", "Dodges" (arrays of clip names).
  void Configure(const engine::JsonValue& json) override;
  int executionOrder() const override { return ExecutionOrder::AudioController; }

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  engine::AudioClipPtr Resolve(const std::string& name) const;

  std::string soundRecipes_;
  std::string clickName_, coinsName_, musicName_;
  std::vector<std::string> jumpNames_, dodgeNames_;

  static inline GameAudioController* s_instance = nullptr;
};
