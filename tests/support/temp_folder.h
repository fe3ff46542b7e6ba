#pragma once
// A fresh folder for each test that writes files, removed afterwards.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <string>

namespace pexolar::testing_support {

class TempFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Short, so that a socket's name in it still fits the system's limit.
    std::string name = (std::filesystem::temp_directory_path() / "pexolar-XXXXXX").string();
    ASSERT_NE(::mkdtemp(name.data()), nullptr);
    dir_ = name;
  }
  void TearDown() override {
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
  }

  // Every name in the folder: more than the test made means a file left behind.
  size_t FilesInFolder() const {
    return static_cast<size_t>(
        std::distance(std::filesystem::directory_iterator(dir_), std::filesystem::directory_iterator()));
  }

  std::filesystem::path dir_;
};

}  // namespace pexolar::testing_support
