/*
 * Keeps the table of keys for each action, answers whether an action was pressed this frame, and
 * rebinds, loads and saves the keys. The rule throughout is that a key serves one action at most:
 * Bind takes it away from its former owner, and Load falls back to the defaults when two actions
 * claim it. Used slots come before empty ones, so an empty first slot means an action without
 * keys. Bind and ResetDefaults change only the table in memory; Save stores it.
 */
#include "core/KeyBindings.hpp"

#include "engine/base/Log.hpp"
#include "engine/input/KeyNames.hpp"
#include "persistence/SaveData.hpp"

#include <algorithm>
#include <sstream>
#include <utility>
#include <vector>

using engine::KeyCode;

namespace {

std::size_t Index(KeyAction action) { return static_cast<std::size_t>(action); }

bool Valid(KeyCode key) { return key != KeyCode::None && key < KeyCode::Count; }

bool Holds(const KeyBindings::Keys& keys, KeyCode key) {
  return std::find(keys.begin(), keys.end(), key) != keys.end();
}

// The names read back as keys; nothing when a name is unknown, there are none
// or too many, or one repeats.
bool ParseKeys(const std::string& text, KeyBindings::Keys* out) {
  // Splits on any whitespace, which matches the space Text puts between names.
  std::istringstream in(text);
  std::string word;
  KeyBindings::Keys keys{};
  std::size_t count = 0;
  while (in >> word) {
    const std::optional<KeyCode> key = engine::ParseKeyName(word);
    // The count is checked before the write below, so a surplus name is refused instead of written
    // past the array.
    if (!key || count == KeyBindings::kMaxKeys || Holds(keys, *key)) return false;
    keys[count++] = *key;
  }
  if (count == 0) return false;
  *out = keys;
  return true;
}

}  // namespace

// Listed in the order of the KeyAction values, because Index uses the value itself as the
// position.
std::array<KeyBindings::Keys, KeyBindings::kActions> KeyBindings::s_keys = {
    KeyBindings::Defaults(KeyAction::Left), KeyBindings::Defaults(KeyAction::Right),
    KeyBindings::Defaults(KeyAction::Jump), KeyBindings::Defaults(KeyAction::Pause),
    KeyBindings::Defaults(KeyAction::Back)};

std::string_view KeyBindings::Name(KeyAction action) {
  constexpr std::array<std::string_view, kActions> kNames{"Left", "Right", "Jump", "Pause", "Back"};
  return kNames[Index(action)];
}

// Saved data is looked up by these names; after a rename, Load would find no text and use the
// defaults.
std::string_view KeyBindings::SaveKey(KeyAction action) {
  constexpr std::array<std::string_view, kActions> kKeys{"KeyLeft", "KeyRight", "KeyJump", "KeyPause",
                                                         "KeyBack"};
  return kKeys[Index(action)];
}

KeyBindings::Keys KeyBindings::Defaults(KeyAction action) {
  // Space is the jump key of many a desktop game (and a pad's A); Escape is
  // the phone's back button, and P a back key too; the Pause key (a pad's
  // Start) only pauses a run.
  switch (action) {
    case KeyAction::Left:
      return {KeyCode::LeftArrow, KeyCode::None};
    case KeyAction::Right:
      return {KeyCode::RightArrow, KeyCode::None};
    case KeyAction::Jump:
      return {KeyCode::UpArrow, KeyCode::Space};
    case KeyAction::Pause:
      return {KeyCode::Pause, KeyCode::None};
    case KeyAction::Back:
      return {KeyCode::Escape, KeyCode::P};
  }
  return {};
}

const KeyBindings::Keys& KeyBindings::KeysOf(KeyAction action) { return s_keys[Index(action)]; }

// Skips empty slots, so the default Left gives one name and no trailing space. ParseKeys reads
// this text back.
std::string KeyBindings::Text(KeyAction action) {
  std::string text;
  for (KeyCode key : KeysOf(action)) {
    if (key == KeyCode::None) continue;
    if (!text.empty()) text += ' ';
    text += engine::KeyName(key);
  }
  return text;
}

bool KeyBindings::Down(KeyAction action) {
  return std::any_of(KeysOf(action).begin(), KeysOf(action).end(),
                     [](KeyCode key) { return key != KeyCode::None && engine::Input::GetKeyDown(key); });
}

void KeyBindings::Bind(KeyAction action, KeyCode key) {
  if (!Valid(key)) return;
  Keys& mine = s_keys[Index(action)];
  // Read before the new key overwrites it. Binding Left to RightArrow from the defaults leaves
  // Right empty, so Right receives LeftArrow; an action saved without keys would be refused by
  // ParseKeys at the next Load.
  const KeyCode previous = mine[0];
  for (KeyAction other : kAll) {
    if (other == action) continue;
    Keys& theirs = s_keys[Index(other)];
    if (!Holds(theirs, key)) continue;
    std::replace(theirs.begin(), theirs.end(), key, KeyCode::None);
    // Moves the remaining key to the front: when Escape is taken from Back, {None, P} becomes {P,
    // None}.
    std::stable_partition(theirs.begin(), theirs.end(), [](KeyCode k) { return k != KeyCode::None; });
    // Left with nothing: it takes the key this action gives up.
    if (theirs[0] == KeyCode::None) theirs[0] = previous;
  }
  // Replaces both slots, so binding Jump to Space also drops UpArrow.
  mine = {key, KeyCode::None};
}

void KeyBindings::ResetDefaults() {
  for (KeyAction action : kAll) s_keys[Index(action)] = Defaults(action);
}

// Slots are compared in order, so the default keys of Jump swapped round do not count as defaults.
bool KeyBindings::AreDefaults() {
  return std::all_of(kAll.begin(), kAll.end(),
                     [](KeyAction action) { return KeysOf(action) == Defaults(action); });
}

void KeyBindings::Load() {
  std::array<Keys, kActions> loaded{};
  std::vector<std::pair<KeyCode, std::string_view>> taken;  // and who has it
  for (KeyAction action : kAll) {
    const std::string key(SaveKey(action));
    const std::optional<std::string> text = SaveData::KeyBinding(key);
    // Stays in force when nothing is saved, and still goes through the duplicate check: a saved
    // Left holding Space clashes with the default Jump and resets everything.
    Keys keys = Defaults(action);
    if (text && !ParseKeys(*text, &keys)) {
      engine::Log::Warning(
          "KeyBindings: \"{}\" holds \"{}\", which names no keys; every key is back to its default", key,
          *text);
      ResetDefaults();
      // Overwrites the refused text, so the next Load reads valid names.
      Save();
      return;
    }
    for (KeyCode k : keys) {
      if (k == KeyCode::None) continue;
      const auto owner =
          std::find_if(taken.begin(), taken.end(), [k](const auto& t) { return t.first == k; });
      if (owner != taken.end()) {
        engine::Log::Warning("KeyBindings: \"{}\" and \"{}\" both take {}; every key is back to its default",
                             owner->second, key, engine::KeyName(k));
        ResetDefaults();
        Save();
        return;
      }
      // Stores the view from SaveKey, which points at a literal; a view of the local key would
      // dangle after this pass of the loop.
      taken.emplace_back(k, SaveKey(action));
    }
    loaded[Index(action)] = keys;
  }
  // Assigned only once every action has passed, so a failed load never leaves a mix of saved and
  // older keys.
  s_keys = loaded;
}

void KeyBindings::Save() {
  for (KeyAction action : kAll) SaveData::SetKeyBinding(std::string(SaveKey(action)), Text(action));
}
