// The responses read from the -ir file, by the format name of the message
// they answer (a list entry's "inputFormatName"; the empty key answers
// every other message). A later entry with the same key replaces the one
// before.
#pragma once

#include <map>
#include <string>

#include "msg_source.h"

class ZemResponseTable {
 public:
  ZemResponseTable() = default;
  ZemResponseTable(const ZemResponseTable&) = delete;
  ZemResponseTable& operator=(const ZemResponseTable&) = delete;
  ~ZemResponseTable();

  // Reads every message of the source (none: the table stays empty).
  void build(ZemMsgSource* source);
  // The message stored under the format name, else under the empty key,
  // else null.
  PYLMSG_3* lookup(const std::string& formatName);

 private:
  static void free(PYLMSG_3& message);

  std::map<std::string, PYLMSG_3> messages_;
};
