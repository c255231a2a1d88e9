#include "response_table.h"

#include "msg_record.h"

ZemResponseTable::~ZemResponseTable() {
  for (auto& [key, message] : messages_) free(message);
}

void ZemResponseTable::free(PYLMSG_3& message) {
  // The data is a copy the source made with new[].
  delete[] static_cast<char*>(message.MsgBuffer.pBuffer);
  message.MsgBuffer.pBuffer = nullptr;
  if (message.TagBuffer.Status == PYLBUFFER_LIBRARY) pylFreeBuffer(0, &message.TagBuffer);
}

void ZemResponseTable::build(ZemMsgSource* source) {
  if (source == nullptr) return;
  for (;;) {
    PYLMSG_3 message;
    zemTestInitMsg(message);
    std::string key;
    if (!source->readEx(message, key, "inputFormatName", true)) return;
    auto [slot, added] = messages_.try_emplace(key, message);
    if (!added) {
      free(slot->second);
      slot->second = message;
    }
  }
}

PYLMSG_3* ZemResponseTable::lookup(const std::string& formatName) {
  auto found = messages_.find(formatName);
  if (found == messages_.end()) found = messages_.find(std::string());
  return found != messages_.end() ? &found->second : nullptr;
}
