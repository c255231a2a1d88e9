// An exception message: the message core, the exception record, the
// elements to include and the theme the put returned.
#pragma once

#include "frame/impl_access.h"
#include "messages/impl_message.h"
#include "pyl/pyl.h"
#include "pylo/vela_theme.h"

class VelaImplExceptionMessage : public VelaImplMessage {
 public:
  // The COM server's state arrays read and restore every field.
  friend class PylxMessageAccess;
  VelaImplExceptionMessage();
  // The core copied from another message, the exception part at defaults.
  explicit VelaImplExceptionMessage(const VelaImplMessage& message);
  ~VelaImplExceptionMessage() override;

  void setElements(uint32_t elements) { m_elements = elements; }
  void setCallType(int32_t callType) { m_exception.ErrorData.CallType = callType; }
  void setStatus(uint32_t status) { m_exception.ErrorData.Error.Status = status; }
  // Secondary when which is 1, primary otherwise.
  PYLSUBERROR& result(int which) {
    return which == 1 ? m_exception.ErrorData.Error.Sub : m_exception.ErrorData.Error.Main;
  }
  void setAdditionalInfo(int which, const char* text);
  bool setUserBuffer(const void* buffer, int length);
  void setTheme(unsigned long handle) { VelaImplAccess::setTheme(m_theme, handle); }
  const VelaTheme& theme() const { return m_theme; }

  // The record as it stands, its flags the element bits 1 to 16.
  void populate(PYLEXCEPTION& exception) const;
  // The element bits as put-option bits 0x1000 to 0x10000, unless the
  // options are the profile's defaults; the ids at 16 and 40.
  void populate(PYLPUTOPT& options) const;
  void clear() override;
  void trace(VelaTraceStream& stream) const override;

 private:
  void resetException();

  PYLEXCEPTION m_exception{};
  uint32_t m_elements = 0;
  VelaTheme m_theme;
  bool m_userCopy = false;
};
