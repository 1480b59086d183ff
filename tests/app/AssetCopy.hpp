/*
 * Gives a test its own writable copy of the asset folder, made on construction and deleted on
 * destruction. A test points the program at root() and damages single files through File, Edit or
 * Write, which take a path below Resources without the ".json" ending.
 */
#pragma once
// A scratch copy of the shipped assets that a test may break.
#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

class AssetCopy {
 public:
  explicit AssetCopy(const std::string& label) {
    root_ = std::filesystem::temp_directory_path() /
            ("pedalosaur-assets-" + std::to_string(::getpid()) + "-" + label);
    // Copying onto files left by an earlier process with the same id would throw, so leftovers go
    // first.
    std::filesystem::remove_all(root_);
    std::filesystem::copy(PEDALOSAUR_ASSET_DIR, root_, std::filesystem::copy_options::recursive);
  }
  ~AssetCopy() { std::filesystem::remove_all(root_); }
  // A second owner would delete the folder under the first.
  AssetCopy(const AssetCopy&) = delete;
  AssetCopy& operator=(const AssetCopy&) = delete;

  const std::filesystem::path& root() const { return root_; }
  std::filesystem::path resources() const { return root_ / "Resources"; }
  std::filesystem::path File(const std::string& resourcePath) const {
    return resources() / (resourcePath + ".json");
  }

  // Rewrites one JSON resource through `edit`.
  void Edit(const std::string& resourcePath, const std::function<void(nlohmann::json&)>& edit) const {
    nlohmann::json doc;
    {
      // The inner scope closes the reader before the same file is truncated for writing.
      std::ifstream in(File(resourcePath));
      doc = nlohmann::json::parse(in);
    }
    edit(doc);
    std::ofstream(File(resourcePath)) << doc.dump(1);
  }

  void Write(const std::string& resourcePath, const std::string& text) const {
    std::ofstream(File(resourcePath)) << text;
  }

 private:
  std::filesystem::path root_;
};
