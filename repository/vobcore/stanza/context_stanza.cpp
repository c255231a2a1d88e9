/*
 * Represents a context entry of the directory as a free form holding its DN and attributes. The
 * constructors fill the form through init, and the accessors convert between wide text and the
 * directory's encoding.
 */
#include "vobcore/stanza/context_stanza.h"

#include "core_check.h"
#include "vobcore/stanza/stanza.h"
#include "vobutil/text_conversion.h"

namespace {
constexpr const char* kContextClass = "Context";
}  // namespace

VobContextStanza::VobContextStanza(const std::u16string& name, const std::u16string& rootDn) {
  // For name "X" and root "o=r" the DN is "cn=X,dc=Context,o=r". The form has to exist before
  // setValue, which checks for it.
  init(vobToLdapString(u"cn=" + name + u",dc=Context," + rootDn).c_str());
  setValue("cn", Value(name));
}

VobContextStanza::VobContextStanza(const char* dn) { init(dn); }

VobContextStanza& VobContextStanza::operator=(VobContextStanza& source) {
  // Takes the form away from the source, whose accessors fail their check afterwards.
  if (source.m_freeForm != m_freeForm) m_freeForm = std::move(source.m_freeForm);
  return *this;
}

VobContextStanza::~VobContextStanza() = default;

void VobContextStanza::init(const char* dn) {
  VobAttrMap attributes;
  setCommonAttributes(attributes, kContextClass);
  // Indexing alone adds the name to the map with an empty value.
  attributes["commonroot"];
  attributes["namespace"];
  auto form = std::make_unique<VobFreeFormAdapter>(attributes);
  form->setObjectclass(kContextClass);
  form->setDn(dn ? dn : "");
  m_freeForm = std::move(form);
}

VobFreeForm& VobContextStanza::getFreeForm() {
  VOBCORE_CHECK(m_freeForm != nullptr, "Internal error: m_freeForm.get()");
  return *m_freeForm;
}

// Only the first value is returned; a missing attribute and an empty list both give a result
// without a value.
VobContextStanza::Value VobContextStanza::getValue(const char* name) const {
  VOBCORE_CHECK(m_freeForm != nullptr, "Internal error: m_freeForm.get()");
  const VobAttrValueList* values = m_freeForm->getAttrValues(name);
  if (!values || values->empty()) return Value();
  return Value(vobFromLdapString(values->front().c_str()));
}

void VobContextStanza::setValue(const char* name, const Value& value) {
  VOBCORE_CHECK(m_freeForm != nullptr, "Internal error: fform");
  VobAttrValueList values;
  // Without a value the list stays empty and replaces the earlier values.
  if (value.hasValue()) values.push_back(vobToLdapString(value.value()));
  m_freeForm->setAttrValues(name, values);
}
