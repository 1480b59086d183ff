#pragma once

// When the game was built, local time, as "MM/dd/yyyy HH:mm:ss". Stamped by
// CMake at configure time; the running game does not read it.
struct CurrentCompileTime {
  static const char* const Time;
};
