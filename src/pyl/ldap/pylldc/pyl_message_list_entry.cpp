// The message-type lists of business components and clients: the input
// list is the implementation's list of direction "input", the output list
// the other.
#include "pylldc/pyl_message_list_entry.h"

#include "pylldci/typed_entries/pyl_message_list_entry.h"

namespace {
constexpr bool kInput = true;
constexpr bool kOutput = false;
}  // namespace

pylMessageListEntry::~pylMessageListEntry() = default;

int pylMessageListEntry::numMsgTypes() const {
  return implAs<pylMessageListEntryImpl>().numMsgTypes(kInput);
}
const char* pylMessageListEntry::getMsgType(int index) const {
  return implAs<pylMessageListEntryImpl>().getMsgType(index, kInput);
}
bool pylMessageListEntry::addMsgType(const char* type) {
  return implAs<pylMessageListEntryImpl>().addMsgType(type, kInput);
}
bool pylMessageListEntry::removeMsgType(const char* type) {
  return implAs<pylMessageListEntryImpl>().removeMsgType(type, kInput);
}
bool pylMessageListEntry::removeMsgType(int index) {
  return implAs<pylMessageListEntryImpl>().removeMsgType(index, kInput);
}
bool pylMessageListEntry::isValidMsgType(const char* type) const {
  return implAs<pylMessageListEntryImpl>().isValidMsgType(type, kInput);
}
int pylMessageListEntry::numOutMsgTypes() const {
  return implAs<pylMessageListEntryImpl>().numMsgTypes(kOutput);
}
const char* pylMessageListEntry::getOutMsgType(int index) const {
  return implAs<pylMessageListEntryImpl>().getMsgType(index, kOutput);
}
bool pylMessageListEntry::addOutMsgType(const char* type) {
  return implAs<pylMessageListEntryImpl>().addMsgType(type, kOutput);
}
bool pylMessageListEntry::removeOutMsgType(const char* type) {
  return implAs<pylMessageListEntryImpl>().removeMsgType(type, kOutput);
}
bool pylMessageListEntry::removeOutMsgType(int index) {
  return implAs<pylMessageListEntryImpl>().removeMsgType(index, kOutput);
}
bool pylMessageListEntry::isValidOutMsgType(const char* type) const {
  return implAs<pylMessageListEntryImpl>().isValidMsgType(type, kOutput);
}
