/*
 * Reads and writes the attributes of a generic object by name, directly in the free form of its
 * stanza. Values are converted between the UTF-8 of the free form and the UTF-16 of the callers.
 */
#include "vobcore/gen_object.h"

#include "core_check.h"
#include "vobcore/impl/domain.h"
#include "vobcore/stanza/free_form.h"
#include "vobcore/stanza/stanza.h"
#include "vobutil/text_conversion.h"

VobGenObjectImpl::VobGenObjectImpl(std::unique_ptr<VobStanza> stanza)
    : m_stanza(std::move(stanza)) {
  VOBCORE_CHECK(m_stanza != nullptr, "Null pointer assignment: stanza");
  // Needs the null check above, because the domain is taken from the stanza's identifier; a stanza
  // of another domain type is refused below.
  m_domain = &m_stanza->id().domain();
  VOBCORE_CHECK(m_domain->type() == VOB_DOMAIN_GENERIC,
                "Internal error: m_domain.type() == VOB_DOMAIN_GENERIC");
}

// Moves the stanza, so the source is left without one; the domain pointer is copied and stays set
// in both.
VobGenObjectImpl::VobGenObjectImpl(VobGenObjectImpl& source)
    : VobObjectImpl(source), m_stanza(std::move(source.m_stanza)), m_domain(source.m_domain) {}

VobGenObjectImpl::~VobGenObjectImpl() = default;

VobObject* VobGenObjectImpl::makePeer() { return new VobGenObject(*this); }

// A missing stanza, free form or attribute gives an empty list, the same as an attribute without
// values.
std::vector<std::u16string> VobGenObject::attrValueList(const char* name) const {
  std::vector<std::u16string> list;
  const VobStanza* stanza = getStanza();
  const VobFreeForm* form = stanza ? stanza->getFreeForm() : nullptr;
  const VobAttrValueList* values = form ? form->getAttrValues(name) : nullptr;
  if (values)
    for (const std::string& value : *values) list.push_back(vobFromLdapString(value.c_str()));
  return list;
}

// Unlike reading, writing raises when there is no stanza or free form. The whole list is converted
// before the form is touched.
bool VobGenObject::setAttrValueList(const char* name, const std::vector<std::u16string>& values) {
  const VobStanza* stanza = getStanza();
  VOBCORE_CHECK(stanza != nullptr, "Null pointer assignment: stanza");
  VobFreeForm* form = stanza->getFreeForm();
  VOBCORE_CHECK(form != nullptr, "Null pointer assignment: fform");
  VobAttrValueList converted;
  for (const std::u16string& value : values) converted.push_back(vobToLdapString(value));
  return form->setAttrValues(name, converted);
}
