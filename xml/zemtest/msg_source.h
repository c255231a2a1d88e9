// Where zemtest takes its messages from and where it puts them: message
// files, the standard streams, the sample generator and the messaging
// connections all implement one or both.
#pragma once

#include <string>

#include "pyl/pyl.h"

class ZemMsgSource {
 public:
  virtual ~ZemMsgSource() = default;
  // Fills the caller's record with the next message; false when none is left.
  virtual bool read(PYLMSG_3& message) = 0;
  // After each message is processed; connections commit.
  virtual void release() {}
  // read, with the key taken from the named attribute of a list entry; with
  // copy the data is a new block (new[]) the caller owns.
  virtual bool readEx(PYLMSG_3& message, std::string& key, const char* keyAttribute, bool copy) {
    (void)message;
    (void)key;
    (void)keyAttribute;
    (void)copy;
    return false;
  }
};

class ZemMsgSink {
 public:
  virtual ~ZemMsgSink() = default;
  virtual void write(PYLMSG_3& message) = 0;
  // After each write; connections commit.
  virtual void release() {}
  // After the last message of a run that succeeded: a file sink writes its
  // files now, so a failed run leaves the old ones as they were.
  virtual void finish() {}
};
