#include "engine/platform/MappedFile.hpp"

#include <fstream>

#if defined(__unix__) && !defined(__EMSCRIPTEN__)
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#define PEDALOSAUR_CAN_MAP 1
#endif

namespace engine {

std::shared_ptr<const MappedFile> MappedFile::Open(const std::string& path) {
  std::shared_ptr<MappedFile> file(new MappedFile());
#ifdef PEDALOSAUR_CAN_MAP
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return nullptr;
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    return nullptr;
  }
  if (info.st_size > 0) {
    void* bytes = ::mmap(nullptr, static_cast<std::size_t>(info.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
    if (bytes != MAP_FAILED) {
      // Read here and there (a typeface's tables, a glyph's outline): no
      // read-ahead around each page touched.
      ::madvise(bytes, static_cast<std::size_t>(info.st_size), MADV_RANDOM);
      file->data_ = static_cast<const unsigned char*>(bytes);
      file->size_ = static_cast<std::size_t>(info.st_size);
    }
  }
  ::close(fd);
  if (file->data_) return file;
#endif
  // No mapping here (the browser's file system, an empty file): one read of
  // the file's known size.
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  if (!in) return nullptr;
  const std::streamoff end = in.tellg();
  if (end < 0) return nullptr;
  file->copy_.resize(static_cast<std::size_t>(end));
  in.seekg(0);
  if (!in.read(reinterpret_cast<char*>(file->copy_.data()), static_cast<std::streamsize>(end)))
    return nullptr;
  file->data_ = file->copy_.data();
  file->size_ = file->copy_.size();
  return file;
}

MappedFile::~MappedFile() {
#ifdef PEDALOSAUR_CAN_MAP
  if (data_ && copy_.empty()) ::munmap(const_cast<unsigned char*>(data_), size_);
#endif
}

}  // namespace engine
