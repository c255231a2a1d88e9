// pylMessageDescription: the public MessageDescription entry; every operation is its
// implementation object's.
#pragma once

#include "pylldc_export.h"
#include "pylldci/interface/pyl_entry_facade.h"
#include "pylldci/typed_entries/pyl_message_description.h"

class PYLLDC_EXPORT pylMessageDescription : public pylEntryFacade<pylMessageDescriptionImpl> {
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
};
