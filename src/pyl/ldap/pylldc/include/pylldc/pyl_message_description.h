// pylMessageDescription: the public MessageDescription entry; every operation is its
// implementation object's.
#pragma once

#include "pylldc/pyl_typed_entry.h"
#include "pylldc_export.h"

class pylMessageDescriptionImpl;

class PYLLDC_EXPORT pylMessageDescription : public pylTypedEntry {
 public:
  pylMessageDescription();
  ~pylMessageDescription() override;
  pylMessageDescription(const pylMessageDescription& other);
  pylMessageDescription& operator=(const pylMessageDescription& other);

  int32_t encryption() const;
  bool setEncryption(int32_t v);
  int32_t authorization() const;
  bool setAuthorization(int32_t v);
  bool isBinaryMsg() const;
  bool setMsgBinary();
  bool isTextMsg() const;
  bool setMsgText();
  pylEtoEType endtoEndControl() const;
  bool setEndtoEndControl(pylEtoEType control);
  const char* audit() const;
  bool setAudit(const char* s);
  bool inflight() const;
  bool setInflight(bool on);

 private:
  pylMessageDescriptionImpl& impl() const;
};
