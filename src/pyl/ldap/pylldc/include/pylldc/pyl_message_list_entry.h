// pylMessageListEntry: a public typed entry with two lists of message
// types, the formats it accepts (input) and the formats it may send
// (output); an empty list allows any. Business components and clients.
#pragma once

#include <memory>

#include "pylldc/pyl_typed_entry.h"
#include "pylldc_export.h"

class PYLLDC_EXPORT pylMessageListEntry : public pylTypedEntry {
 public:
  ~pylMessageListEntry() override;

  // The input message types.
  int numMsgTypes() const;
  const char* getMsgType(int index) const;
  bool addMsgType(const char* type);
  bool removeMsgType(const char* type);
  bool removeMsgType(int index);
  bool isValidMsgType(const char* type) const;
  // The output message types.
  int numOutMsgTypes() const;
  const char* getOutMsgType(int index) const;
  bool addOutMsgType(const char* type);
  bool removeOutMsgType(const char* type);
  bool removeOutMsgType(int index);
  bool isValidOutMsgType(const char* type) const;

 protected:
  using pylTypedEntry::pylTypedEntry;
};
