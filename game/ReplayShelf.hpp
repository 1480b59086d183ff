#pragma once
// Where recorded runs are kept: a folder of the last few runs and the best
// one, inside a byte cap. A write that fails costs one warning and nothing
// else; the settings store is never touched.
#include <cstddef>
#include <string>
#include <vector>

class ReplayShelf {
 public:
  ReplayShelf(std::string folder, std::size_t keepLast, std::size_t capBytes);

  // Keeps a run's bytes; it becomes the best when its score beats the best's.
  // Answers whether it was kept.
  bool Keep(const std::string& bytes, float score);
  // The last run kept, copied to an export file beside the shelf; answers its
  // path, empty when there is none or it cannot be written (one warning).
  std::string ExportLast(const std::string& intoFolder) const;

  const std::string& folder() const { return folder_; }
  // The file names of the runs kept, oldest first, the best not among them.
  std::vector<std::string> Runs() const;
  static constexpr const char* kBestName = "best.pdr";

 private:
  std::string folder_;
  std::size_t keepLast_;
  std::size_t capBytes_;
};
