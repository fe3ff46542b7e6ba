#pragma once
// A fresh folder for a test that writes files, removed afterwards: as an
// object (TTempFolder) or as a fixture (TempFolderTest).

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace pexolar::testing_support {

class TTempFolder {
 public:
  TTempFolder() {
    // Short, so that a socket's name in it still fits the system's limit.
    std::string name = (std::filesystem::temp_directory_path() / "pexolar-XXXXXX").string();
    if (::mkdtemp(name.data()) == nullptr) throw std::filesystem::filesystem_error("mkdtemp", std::error_code(errno, std::generic_category()));
    path_ = name;
  }
  ~TTempFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  TTempFolder(const TTempFolder&) = delete;
  TTempFolder& operator=(const TTempFolder&) = delete;

  const std::filesystem::path& Path() const { return path_; }

  // A name in the folder.
  std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

  // Writes bytes to a file of the folder and returns its name.
  std::string Write(const std::string& name, const std::vector<uint8_t>& bytes) const {
    const std::filesystem::path file = path_ / name;
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return file.string();
  }

  // Every name in the folder: more than the test made means a file left behind.
  size_t FileCount() const {
    return static_cast<size_t>(
        std::distance(std::filesystem::directory_iterator(path_), std::filesystem::directory_iterator()));
  }

 private:
  std::filesystem::path path_;
};

class TempFolderTest : public ::testing::Test {
 protected:
  size_t FilesInFolder() const { return folder_.FileCount(); }

  TTempFolder folder_;
  const std::filesystem::path& dir_ = folder_.Path();
};

}  // namespace pexolar::testing_support
