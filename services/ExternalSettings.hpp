#pragma once
#include <string>
#include <string_view>

// The advertising service's advert-unit identifiers ("account/unit"). Their
// values live in a configuration file, not in code; both interstitial
// identifiers are empty, so no interstitial is ever delivered.
class ExternalSettings {
 public:
  static inline std::string android_interstitial_id;
  static inline std::string android_rewarded_id;
  static inline std::string ios_interstitial_id;
  static inline std::string ios_rewarded_id;

  static constexpr const char* kResourcePath = "Config/ads";

  // Reads the four identifiers from a text resource (JSON, keys named as the
  // fields). A missing file or key is logged and leaves that value empty.
  static bool Load(std::string_view path = kResourcePath);
  static bool loaded() { return s_loaded; }
  static void Reset();

 private:
  static inline bool s_loaded = false;
};
