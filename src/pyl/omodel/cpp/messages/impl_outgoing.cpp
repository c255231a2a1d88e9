#include "messages/impl_outgoing.h"

#include <cstring>

#include "frame/impl_access.h"
#include "values/impl_security.h"

void VelaImplMsgOutgoing::setSecurityDef(const VelaSecurityDef& definition) {
  VelaImplSecurity* source = VelaImplAccess::impl(definition);
  VelaImplSecurity* target = VelaImplAccess::impl(m_security);
  if (source && target) source->populate(*target);
}

void VelaImplMsgOutgoing::populate(PYLPUTOPT& options, PYLSYNC& sync, uint32_t& theme) {
  m_put.populate(options, sync, theme);
  VelaImplSecurity* security = VelaImplAccess::impl(m_security);
  options.pSecurity = security ? static_cast<PYLSECDEF*>(*security) : nullptr;
  std::memcpy(options.MsgId, static_cast<const void*>(msgId()), PYL_ID_SIZE);
  std::memcpy(options.CorrelId, static_cast<const void*>(correlId()), PYL_ID_SIZE);
}

void VelaImplMsgOutgoing::setIncomingILSData(uint32_t handle, VelaImplConnectionOwner* context) {
  setIlsHandle(handle, true);
  if (handle != 0) holdContext(context);
}

void VelaImplMsgOutgoing::trace(VelaTraceStream& stream) const {
  VelaImplMessage::trace(stream);
  m_put.trace(stream);
  stream << "m_security=";
  m_security.trace(stream);
}

void VelaImplClientRequest::trace(VelaTraceStream& stream) const {
  VelaImplMsgOutgoing::trace(stream);
  stream << "m_service=" << static_cast<const char*>(m_service) << "; ";
}

void VelaImplPublication::trace(VelaTraceStream& stream) const {
  stream << "m_retain=" << static_cast<int>(m_retain) << "; m_subject=";
  m_subject.trace(stream);
  VelaImplClientRequest::trace(stream);
}

void VelaImplSubscription::trace(VelaTraceStream& stream) const {
  stream << "m_newPubsOnly=" << static_cast<int>(m_newPubsOnly)
         << "; m_onRequest=" << static_cast<int>(m_onRequest) << "; m_subject=";
  m_subject.trace(stream);
  VelaImplClientRequest::trace(stream);
}
