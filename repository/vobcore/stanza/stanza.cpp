#include "vobcore/stanza/stanza.h"

#include "core_check.h"
#include "vobutil/text_conversion.h"

VOB_RTTI_DEFINE(VobStanza, VobRttiBase)
VOB_RTTI_DEFINE(VobNamespaceStanza, VobStanza)

VobStanza::VobStanza(VobStanza& source)
    : VobRttiBase(source),
      m_freeForm(std::move(source.m_freeForm)),
      m_id(source.m_id),
      m_requiredAttrs(source.m_requiredAttrs) {}

VobStanza& VobStanza::operator=(VobStanza& source) {
  setFreeForm(source.m_freeForm.release());
  m_id = source.m_id;
  m_requiredAttrs = source.m_requiredAttrs;
  return *this;
}

VobStanza::~VobStanza() = default;

std::u16string VobStanza::getAttrValue(const char* name, bool) const {
  VOBCORE_CHECK(m_freeForm != nullptr, "Internal error: m_freeForm.get()");
  const VobAttrValueList* values = m_freeForm->getAttrValues(name);
  return values && !values->empty() ? vobFromLdapString(values->front().c_str()) : std::u16string();
}

void VobStanza::setAttrValue(const char* name, const std::u16string& value) {
  VOBCORE_CHECK(m_freeForm != nullptr, "Internal error: fform");
  m_freeForm->setAttrValues(name, VobAttrValueList{vobToLdapString(value)});
}

bool VobStanza::hasAttrValue(const char* name) const {
  VOBCORE_CHECK(m_freeForm != nullptr, "Internal error: m_freeForm.get()");
  const VobAttrValueList* values = m_freeForm->getAttrValues(name);
  return values && !values->empty();
}

void VobStanza::setFreeForm(VobFreeForm* form) {
  if (form != m_freeForm.get()) m_freeForm.reset(form);
}

void VobStanza::setFreeForm(std::unique_ptr<VobFreeForm> form) { setFreeForm(form.release()); }

std::u16string VobStanza::toString() const {
  return u"Version(" + version() + u") Description(" + description() + u")";
}

std::ostream& operator<<(std::ostream& os, const VobStanza& stanza) {
  return os << stanza.toString();
}

std::u16string VobNamespaceStanza::toString() const {
  return u"NamespaceStanza{ " + VobStanza::toString() + u" }";
}

void setCommonAttributes(VobAttrMap& attributes, const char* objectClass) {
  attributes["cn"];
  attributes["objectclass"].push_back(objectClass);
  attributes["version"].push_back(vobToLdapString(vobLdapVersion()));
  attributes["description"];
}

const char16_t* vobLdapVersion() { return u"320"; }
