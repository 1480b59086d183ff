#include "engine/platform/MappedFile.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

// The bytes are the file's, whole, whether mapped or read; an empty file has
// none, and a missing one gives nothing to hold.
TEST(MappedFileTest, HoldsTheFilesBytesOrNothing) {
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / "pedalosaur-mapped-file-test";
  std::filesystem::create_directories(dir);
  std::string bytes(70000, '\0');
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 7 + i / 256);
  std::ofstream(dir / "data.bin", std::ios::binary) << bytes;
  std::ofstream(dir / "empty.bin", std::ios::binary).flush();

  const auto file = engine::MappedFile::Open((dir / "data.bin").string());
  ASSERT_NE(file, nullptr);
  ASSERT_EQ(file->size(), bytes.size());
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(file->data()), file->size()), bytes);

  const auto empty = engine::MappedFile::Open((dir / "empty.bin").string());
  ASSERT_NE(empty, nullptr);
  EXPECT_EQ(empty->size(), 0u);

  EXPECT_EQ(engine::MappedFile::Open((dir / "missing.bin").string()), nullptr);
  EXPECT_EQ(engine::MappedFile::Open(dir.string()), nullptr);  // a folder is no file
  std::filesystem::remove_all(dir);
}

}  // namespace
