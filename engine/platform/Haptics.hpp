#pragma once
// The device's vibration: a phone's motor on the web, a pad's rumble on the
// desktop. The platform installs its own at start-up; until then (headless,
// tests) the silent one stands in, which only notes what it was asked.
namespace engine {

class Haptics {
 public:
  virtual ~Haptics() = default;
  // A short buzz of `milliseconds`; a device that cannot buzz does nothing.
  virtual void Vibrate(int milliseconds) = 0;

  // The installed device, or the silent one.
  static Haptics& Current();
  // Not owned; null puts the silent one back.
  static void Install(Haptics* haptics);
};

}  // namespace engine
