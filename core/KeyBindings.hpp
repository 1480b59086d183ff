#pragma once
// Which keys play the game: the one table that the rider's key swipes, the
// menus' back key and the options screen's key rows all read. Each action has
// one or two keys; binding a key gives the action that key alone, and takes
// it from any other action, which gets the first key's old key in exchange,
// so that no key plays two actions and no action is left without one.
//
// Saved under a key of its own per action ("KeyLeft", ...) as the key names,
// space-separated ("UpArrow Space"). Main thread only.
#include "engine/input/Input.hpp"

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

enum class KeyAction { Left, Right, Jump, Pause, Back };

class KeyBindings {
 public:
  static constexpr std::size_t kActions = 5;
  static constexpr std::size_t kMaxKeys = 2;
  static constexpr std::array<KeyAction, kActions> kAll{KeyAction::Left, KeyAction::Right, KeyAction::Jump,
                                                        KeyAction::Pause, KeyAction::Back};

  // Up to kMaxKeys keys; unused slots are KeyCode::None.
  using Keys = std::array<engine::KeyCode, kMaxKeys>;

  KeyBindings() = delete;

  static std::string_view Name(KeyAction action);     // "Left", "Right", "Jump", "Pause", "Back"
  static std::string_view SaveKey(KeyAction action);  // "KeyLeft", ...
  static Keys Defaults(KeyAction action);
  static const Keys& KeysOf(KeyAction action);
  // The action's first key, which the screens show.
  static engine::KeyCode Key(KeyAction action) { return KeysOf(action)[0]; }
  // "UpArrow Space".
  static std::string Text(KeyAction action);

  // One of the action's keys went down this frame.
  static bool Down(KeyAction action);

  // KeyCode::None and out-of-range keys are ignored.
  static void Bind(KeyAction action, engine::KeyCode key);
  static void ResetDefaults();
  static bool AreDefaults();

  // From saved data: a missing binding is the default; one that names no key,
  // or a key another action already has, falls back to the defaults with one
  // warning, and the defaults are written back.
  static void Load();
  static void Save();

 private:
  static std::array<Keys, kActions> s_keys;
};
