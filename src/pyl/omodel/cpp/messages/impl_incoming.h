// Received messages (requests a business element gets, responses a client
// gets, storables) and their theme.
#pragma once

#include "frame/impl_access.h"
#include "messages/impl_message.h"
#include "pylo/vela_theme.h"

class VelaImplMsgIncoming : public VelaImplMessage {
 public:
  VelaImplMsgIncoming() = default;
  VelaImplMsgIncoming(const PYLMSG& record, uint32_t theme, uint32_t ilsHandle,
                      VelaImplConnectionOwner* context)
      : VelaImplMessage(record, ilsHandle, context), m_theme(theme) {}
  VelaImplMsgIncoming(const VelaImplMsgIncoming& other) = default;
  VelaImplMsgIncoming& operator=(const VelaImplMsgIncoming& other) {
    if (this == &other) return *this;
    VelaImplMessage::operator=(other);
    m_theme = other.m_theme;
    return *this;
  }

  void setTheme(unsigned long handle) { VelaImplAccess::setTheme(m_theme, handle); }
  const VelaTheme& theme() const { return m_theme; }
  void trace(VelaTraceStream& stream) const override {
    VelaImplMessage::trace(stream);
    stream << "m_theme=";
    m_theme.trace(stream);
  }

 private:
  VelaTheme m_theme;
};

// A message kept on a storage queue: a value whose copies own their data.
class VelaImplStorable : public VelaImplMsgIncoming {
 public:
  VelaImplStorable() = default;
  VelaImplStorable(const PYLMSG& record, uint32_t theme, VelaImplConnectionOwner* context)
      : VelaImplMsgIncoming(record, theme, 0, context) {}
  // A retrieved message: storables carry no inline-service data.
  VelaImplStorable(const PYLMSG& record, uint32_t theme, uint32_t /*ilsHandle*/,
                   VelaImplConnectionOwner* context)
      : VelaImplStorable(record, theme, context) {}
  VelaImplStorable(const VelaImplStorable& other) : VelaImplMsgIncoming() { *this = other; }
  VelaImplStorable& operator=(const VelaImplStorable& other) = default;

  // Its ids (at 16 and 40) and its theme for a store.
  void populate(PYLPUTOPT& options, uint32_t& theme) const;
};
