// A real connection of the messaging function API over the transport exit
// pylmqs5, with a queue-manager folder of the test's own, and the
// framework's reports collected.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "pyl/pyl.h"
#include "threads/tests/worker_test_support.h"
#include "yixfw320/yix_messages.h"
#include "yixfw320/yix_storage.h"
#include "yixfw320/yix_transaction.h"

namespace yix_test {

// Points the process at the fixture directory and a fresh queue-manager
// folder; returns the folder.
inline std::string prepareQueueManager(const char* tag) {
  std::string pattern = std::string("/tmp/yixwq-") + tag + "-XXXXXX";
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  std::string folder = mkdtemp(name.data());
  setenv("PYLMQS_QMGRDIR", folder.c_str(), 1);
  setenv("PYLDIREXITS", "pyltestfixdir", 1);
  setenv("PYL_FIXTURE_DIRECTORY", VELA_TEST_DATA_DIR "/workqueue/tests/fixture_directory.txt", 1);
  setenv("PYLNODENAME", "YIXWQNODE", 1);
  setenv("NLS1_LOCALEDIR", "/usr/share/locale", 1);
  return folder;
}

inline std::string lastErrorText() {
  PYLERROR error{};
  char text[512] = {};
  uint32_t size = sizeof text;
  pylGetLastError(&error);
  pylFormatError(&error.Main, VELA_ERROR_ERROR_FULL, text, &size);
  return text;
}

inline HPYL connectClient(const char* element) {
  PYLAPPDEF def{};
  def.Signature = PYLAPPDEF_SIGNATURE;
  def.Version = 3;
  std::snprintf(def.Name, sizeof def.Name, "%s", element);
  HPYL handle = 0;
  EXPECT_TRUE(pylClientInitialize(&def, &handle)) << lastErrorText();
  return handle;
}

inline PYLSYNC localSync() {
  PYLSYNC sync{};
  sync.Signature = PYLSYNC_SIGNATURE;
  sync.Version = 1;
  sync.Type = PYLSYNC_LOCAL;
  return sync;
}

// A 24-byte id from a short text, zero-filled.
inline std::vector<uint8_t> id(const std::string& text) {
  std::vector<uint8_t> bytes(24, 0);
  std::memcpy(bytes.data(), text.data(), std::min<size_t>(text.size(), 24));
  return bytes;
}

// A user-data record of a TID, an identifier and its data.
class Record : public yixPlugInData {
 public:
  Record(const std::string& tid, uint32_t identifier, const std::string& data)
      : yixPlugInData(id(tid).data(), identifier) {
    setUserData(static_cast<uint32_t>(data.size()), data.data());
  }
  std::string text() const {
    return std::string(reinterpret_cast<const char*>(getUserData()), getUserDataLength());
  }
};

// A record the cache keeps past its unit of work, as it keeps a
// transaction's record or a message: user data of that shape.
class CachedRecord : public Record {
 public:
  using Record::Record;
  bool cachedPastCommit() const override { return true; }
};

inline constexpr uint32_t kUserDataId = 40;

// Writes a transaction of the TID ("Agent1", status and creation time as
// given) with messages of the kinds and one user-data record, committed.
inline void storeTransaction(yixStorage& storage, HPYL hpyl, PYLSYNC& sync, const std::string& tid,
                             yix_message_direction direction, uint32_t status,
                             const std::vector<uint32_t>& kinds, PYLTIMESTAMP created = {}) {
  yixTransaction transaction(direction, "Agent1", true);
  transaction.setTID(id(tid).data());
  transaction.setStatus(status);
  transaction.setUserData(1, &kUserDataId);
  if (created.Seconds) transaction.setCreationTime(created);
  ASSERT_EQ(0, storage.createTID(hpyl, &transaction, &sync));
  for (uint32_t kind : kinds) {
    yixVelaMessage message;
    message.setVelaMsg(static_cast<yix_cid_type>(kind), "data", 4, nullptr);
    message.setTID(id(tid).data());
    ASSERT_EQ(0, storage.write(hpyl, &message, &sync));
  }
  Record data(tid, kUserDataId, "user");
  ASSERT_EQ(0, storage.write(hpyl, &data, &sync));
  ASSERT_EQ(0, storage.commit(hpyl, &sync));
}

// The definition of an open that must find the queue there.
inline PYLSTORQUEUEDEF mustExist(const char* name) {
  PYLSTORQUEUEDEF definition{};
  definition.Signature = PYLSTORQUEUEDEF_SIGNATURE;
  definition.Version = 2;
  definition.Options = PYLSQOPT_MUST_EXIST;
  std::snprintf(definition.QueueName, sizeof definition.QueueName, "%s", name);
  return definition;
}

// Takes the exception messages off an exception service's queue: their
// user texts.
inline std::vector<std::string> exceptionTexts(HPYL hpyl, const char* queueName) {
  PYLSTORQUEUEDEF definition = mustExist(queueName);
  HSTOREQ queue = 0;
  std::vector<std::string> texts;
  EXPECT_TRUE(pylOpenStorageQueue(hpyl, &definition, &queue)) << lastErrorText();
  if (!queue) return texts;
  for (;;) {
    std::vector<char> buffer(64000);
    PYLMSG message{};
    message.Signature = PYLMSG_SIGNATURE;
    message.Version = PYLMSG_VERSION_3;
    message.MsgBuffer = PYLBUFFER{0, static_cast<uint32_t>(buffer.size()), buffer.data()};
    PYLGETOPT options{};
    options.Signature = PYLGETOPT_SIGNATURE;
    options.Version = 3;
    options.WaitLen = 0;
    PYLSYNC none{PYLSYNC_SIGNATURE, 1, nullptr, PYLSYNC_NONE};
    if (!pylGetFromStorageQueue(hpyl, queue, &message, &options, &none, nullptr)) break;
    PYLMSGINFO info{};
    info.Signature = PYLMSGINFO_SIGNATURE;
    info.Version = 2;
    info.Message.Signature = PYLMSG_SIGNATURE;
    info.Message.Version = PYLMSG_VERSION_3;
    EXPECT_TRUE(pylInterpretMessage(hpyl, 0, &message, &info)) << lastErrorText();
    EXPECT_TRUE(info.Status & PYLMSGINFO_EXCEPTION);
    const PYLUSERDATA& user = info.Exception.UserData;
    if (user.UserBuf.pBuffer)
      texts.emplace_back(static_cast<const char*>(user.UserBuf.pBuffer),
                         static_cast<size_t>(user.UserBufLen));
  }
  pylCloseStorageQueue(hpyl, &queue);
  return texts;
}

class WorkQueueTest : public ReportingTest {
 protected:
  void SetUp() override {
    ReportingTest::SetUp();
    folder_ = prepareQueueManager("unit");
    hpyl_ = connectClient(element());
    ASSERT_NE(0u, hpyl_);
  }
  void TearDown() override {
    if (hpyl_) pylTerminate(&hpyl_);
    std::filesystem::remove_all(folder_);
    ReportingTest::TearDown();
  }

  // The client element the connection is made as.
  virtual const char* element() const { return "YIXWQCLIENT"; }

  std::string folder_;
  HPYL hpyl_ = 0;
};

}  // namespace yix_test
