// pylMessageListEntryImpl: a typed entry with two lists of message types,
// the types it takes ("messagelist", input) and the types it may send
// ("outmsglist", output): business components and clients. The list
// operations select the list with input: true the input list.
#pragma once

#include "pylldci/typed_entries/pyl_typed_entry.h"

class PYLLDCI_EXPORT pylMessageListEntryImpl : public pylTypedEntryImpl {
 public:
  int numMsgTypes(bool input) const { return valueCount(listOf(input)); }
  const char* getMsgType(int index, bool input) const { return valueAt(listOf(input), index); }
  bool addMsgType(const char* type, bool input) { return addValue(listOf(input), type); }
  bool removeMsgType(const char* type, bool input) {
    return removeValueBeginning(listOf(input), type);
  }
  bool removeMsgType(int index, bool input) { return removeValueAt(listOf(input), index); }
  // True when the list is empty or holds type; each entry type says how a
  // value holds it.
  virtual bool isValidMsgType(const char* type, bool input) const = 0;

 protected:
  // inputList and outputList: the rows of the two lists in the type's table.
  pylMessageListEntryImpl(pylEntryType type, uint32_t numAttrs, pylEntryEventCodes events,
                          uint32_t inputList, uint32_t outputList)
      : pylTypedEntryImpl(type, numAttrs, events), inputList_(inputList), outputList_(outputList) {}

 private:
  uint32_t listOf(bool input) const { return input ? inputList_ : outputList_; }

  uint32_t inputList_;
  uint32_t outputList_;
};
