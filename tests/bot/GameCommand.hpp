#pragma once
// Runs the game's executable with arguments, as CI and players do.
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <string>

struct GameOutcome {
  int status = -1;
  std::string out;  // standard output only
};

inline GameOutcome RunGame(const std::string& args) {
  const std::string command = std::string(PEDALOSAUR_GAME_EXE) + " " + args + " 2>/dev/null";
  GameOutcome r;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return r;
  std::array<char, 4096> buffer{};
  std::size_t n;
  while ((n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0) r.out.append(buffer.data(), n);
  const int raw = pclose(pipe);
  r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  return r;
}
