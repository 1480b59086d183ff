#pragma once
#include "engine/base/Pcg32.hpp"

#include <array>
#include <cstdint>
#include <string>

namespace engine {
class FrameLoop;
class Scene;
}  // namespace engine

// Plays the menus between the autopilot's rides as a person would: it looks
// at the screen on top and presses its widgets by name, through the same
// press path as a finger, after a short human pause. Tap to play; pay for a
// revive when the coins cover it, else decline; let the tally run, then play
// again, or go home to the character select and buy the cheapest locked
// dinosaur the coins cover (whenever they cover one; now and then it only
// looks); answer every alert.
class MenuPilot {
 public:
  enum class Screen { None, MainMenu, Hud, Pause, Revive, GameOver, Select, NotEnoughCoins, Alert };
  // What it means to do after a game over.
  enum class Plan { Play, Shop };

  static constexpr int kDinosaurs = 8;

  // What is on screen, as far as the next press depends on it.
  struct View {
    Screen screen = Screen::None;
    int coins = 0;
    // Revive popup: the price shown and whether the offer is still open.
    int revivePrice = 0;
    bool reviveOpen = false;
    // Game-over popup: the tally is still counting.
    bool tallying = false;
    // Alert box: YES and NO rather than OK.
    bool alertYesNo = false;
    // The dinosaur on display (character select), and the locks and prices
    // (as the select shows them there, as the player remembers them elsewhere).
    int displayed = -1;
    std::array<bool, kDinosaurs> unlocked{};
    std::array<int, kDinosaurs> prices{};
  };

  struct Settings {
    // Seconds between seeing a screen (or pressing) and the next press.
    float minDelay = 0.3f;
    float maxDelay = 1.0f;
    // Chance that a game over leads to the character select when the coins
    // cover no locked dinosaur.
    float shopChance = 0.25f;
  };

  MenuPilot() = default;
  explicit MenuPilot(Settings settings) : settings_(settings) {}
  MenuPilot(const MenuPilot&) = delete;
  MenuPilot& operator=(const MenuPilot&) = delete;

  // The widget to press for this view, or empty to wait. A visit to the
  // character select ends the plan to shop, so `plan` may change.
  static std::string Decide(const View& view, Plan* plan);

  // The cheapest locked dinosaur the coins cover; -1 when there is none.
  static int CheapestAffordable(const View& view);

  // What to do after the game over in view; `draw` is a fraction in [0, 1].
  static Plan ChoosePlan(const View& view, float draw, float shopChance);

  // What the game's menus show now.
  static View Look();

  // Runs after whatever the platform (or a script, or the autopilot) pumps
  // in the input step. Detach before the scene goes.
  void Attach(engine::FrameLoop& loop, engine::Scene& scene);
  // Seeds its delays and plans.
  void SetSeed(std::uint64_t seed) { random_.Seed(seed); }
  void Detach();

  // One look, and a press when one is due.
  void Step(double now);

  struct Stats {
    long presses = 0;
    long refused = 0;  // presses the widget layer did not take
  };
  const Stats& stats() const { return stats_; }
  Plan plan() const { return plan_; }

 private:
  float Delay();

  Settings settings_;
  Stats stats_;
  Plan plan_ = Plan::Play;
  engine::FrameLoop* loop_ = nullptr;
  engine::Scene* scene_ = nullptr;
  // The screen last seen, and when the next press may come.
  Screen seen_ = Screen::None;
  int seenDisplayed_ = -1;
  double nextPressAt_ = 0.0;
  // Its own draws, apart from the game's.
  engine::Pcg32 random_;
};
