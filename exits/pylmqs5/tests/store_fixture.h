// A fresh queue-manager folder per test, named by PYLMQS_QMGRDIR.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "file_store/sql.h"

class QmgrFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/pylmqs5-test-XXXXXX";
    folder_ = mkdtemp(pattern);
    setenv("PYLMQS_QMGRDIR", folder_.c_str(), 1);
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }
  std::string file(const std::string& name) const { return folder_ + "/" + name; }
  // The rows of queue manager QM's file, whatever their state.
  int64_t messagesInFile() const {
    mqs::Database db(file("QM.qmgr"), SQLITE_OPEN_READONLY);
    return db.integer("SELECT count(*) FROM messages");
  }

  std::string folder_;
};
