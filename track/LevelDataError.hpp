#pragma once
#include <stdexcept>
#include <string>

// Bad level data. Thrown by the loaders and caught once at the game scene's
// start-up, which logs what() and stops: there is no recovering from it.
// what() is one line: `file: /json/pointer: what is wrong` (the pointer is
// left out when the fault is the file as a whole).
class LevelDataError : public std::runtime_error {
 public:
  LevelDataError(std::string file, std::string path, std::string detail);

  const std::string& file() const { return file_; }
  const std::string& path() const { return path_; }
  const std::string& detail() const { return detail_; }

 private:
  std::string file_;
  std::string path_;
  std::string detail_;
};
