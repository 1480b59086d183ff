#pragma once

// The jump sound; the audio controller implements it. Heard once for every
// jump the rider starts: a swipe, a buffered swipe on landing, a spring.
class IJumpSound {
 public:
  virtual ~IJumpSound() = default;
  virtual void PlayJump() = 0;

 protected:
  IJumpSound() = default;
  IJumpSound(const IJumpSound&) = default;
  IJumpSound& operator=(const IJumpSound&) = default;
};
