// A fresh queue-manager folder per test, named by PYLMQS_QMGRDIR.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

class QmgrFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/pylmqs5-test-XXXXXX";
    folder_ = mkdtemp(pattern);
    setenv("PYLMQS_QMGRDIR", folder_.c_str(), 1);
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }
  std::string file(const std::string& name) const { return folder_ + "/" + name; }

  std::string folder_;
};

// Flips 64 bytes inside the first stored copy of `marker` (at least 164
// bytes) in the file, as a failing disk would; false when it is not there.
inline bool flipBytesAfter(const std::string& path, const std::string& marker) {
  std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(file)), {});
  const size_t at = bytes.find(marker);
  if (marker.size() < 164 || at == std::string::npos) return false;
  for (size_t i = 0; i < 64; ++i) bytes[at + 100 + i] ^= 0x5A;
  file.seekp(0);
  file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(file);
}
