#pragma once
// A file's bytes, read-only, for as long as the object lives. Where the
// system can, the file is mapped rather than copied: only the pages read are
// resident, and they are the system's file cache, not our heap. A typeface
// of half a MB of which a menu reads a few glyphs costs a few pages.
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class MappedFile {
 public:
  // Null when the file cannot be opened or read.
  static std::shared_ptr<const MappedFile> Open(const std::string& path);
  ~MappedFile();
  MappedFile(const MappedFile&) = delete;
  MappedFile& operator=(const MappedFile&) = delete;

  const unsigned char* data() const { return data_; }
  std::size_t size() const { return size_; }

 private:
  MappedFile() = default;

  const unsigned char* data_ = nullptr;
  std::size_t size_ = 0;
  std::vector<unsigned char> copy_;  // where the file could not be mapped
};

}  // namespace engine
