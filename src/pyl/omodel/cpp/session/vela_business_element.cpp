#include <new>

#include "frame/impl_access.h"
#include "messages/impl_incoming.h"
#include "session/impl_element.h"
#include "session/session_members.h"

PYLO_TRACE_UNIT("PYLOBE");

PYLO_SESSION_MEMBERS(VelaBusinessElement)

VelaBusinessElement::VelaBusinessElement() : m_impl(new (std::nothrow) VelaImplElement) {
  PYLO_TRACE("VelaBusinessElement::VelaBusinessElement");
  PYLO_TRACE_THIS();
}

VelaBusinessElement::VelaBusinessElement(const char* name, unsigned long options,
                                         const VelaSecurityDef& secDef, const char* model,
                                         const VelaILSData& ilsData,
                                         const VelaDirectoryAccess& auth)
    : VelaBusinessElement() {
  connect(name, options, secDef, model, ilsData, auth);
}

bool VelaBusinessElement::connect(const char* name, unsigned long options,
                                  const VelaSecurityDef& secDef, const char* model,
                                  const VelaILSData& ilsData, const VelaDirectoryAccess& auth) {
  PYLO_TRACE("VelaBusinessElement::connect");
  PYLO_TRACE_THIS();
  return pyloTrace.exit(m_impl && m_impl->connect(name, options, secDef, model, ilsData, auth));
}

bool VelaBusinessElement::put(VelaBeResponse& response) { return m_impl && m_impl->put(response); }

VelaBeRequest* VelaBusinessElement::get() {
  VelaGetOptions options;
  return get(options);
}

VelaBeRequest* VelaBusinessElement::get(VelaGetOptions& options) {
  return m_impl ? m_impl->get(*this, options, nullptr, nullptr, nullptr, nullptr) : nullptr;
}

VelaBeRequest* VelaBusinessElement::get(VelaGetOptions& options, void* msgBuffer, int& msgLength,
                                        void* tagBuffer, int& tagLength) {
  return m_impl ? m_impl->get(*this, options, msgBuffer, &msgLength, tagBuffer, &tagLength)
                : nullptr;
}

bool VelaBusinessElement::isTermIndicator() const { return m_impl && m_impl->termIndicator(); }

bool VelaBusinessElement::createRequest(const VelaBeRequest& prototype, VelaBeRequest*& request) {
  PYLO_TRACE("VelaBusinessElement::createRequest");
  PYLO_TRACE_THIS();
  try {
    request = new VelaBeRequest(prototype);
  } catch (...) {
    request = nullptr;
  }
  return pyloTrace.exit(request != nullptr);
}

bool VelaBusinessElement::interpretMessage(VelaMessageInfo& info, const VelaBeRequest& message,
                                           unsigned int options) const {
  const VelaImplMsgIncoming* impl = VelaImplAccess::impl(message);
  if (!m_impl || !impl) return false;
  return m_impl->interpretMessage(info, *impl, options);
}
