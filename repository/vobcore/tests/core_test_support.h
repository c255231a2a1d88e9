// Helpers of the object-model tests: raised errors as "code: detail" text,
// UTF-8 views of UTF-16 results, and the kinds of domains the
// message-format library builds on these classes.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "vobcore/impl/gen_domain.h"
#include "vobcore/impl/id_impl.h"
#include "vobcore/impl/namespace_domain.h"
#include "vobcore/impl/namespace_scope_domain.h"
#include "vobcore/impl/uri_based_domain.h"
#include "vobcore/stanza/definition_stanza.h"
#include "vobcore/stanza/free_form.h"
#include "vobcore/stanza/stanza.h"
#include "vobutil/error.h"
#include "vobutil/text_conversion.h"

namespace core_test {

// "<return code>: <detail>" of the full error the call raises, "none" when
// it raises nothing.
template <typename Run>
std::string raised(Run&& run) {
  try {
    run();
  } catch (const VobErrorFull& error) {
    return std::to_string(error.getReturnCode()) + ": " + error.what();
  }
  return "none";
}

inline std::string utf8(const std::u16string& text) { return vobToLdapString(text); }

// The position of the first character the domain refuses in a name, -1
// when it accepts the name.
inline int badPosition(const VobDomain& domain, const std::u16string& name) {
  uint32_t position = 0;
  return domain.isValidName(name, &position) ? -1 : static_cast<int>(position);
}

// A concrete domain over one of the abstract bases, with the DN connector
// the message-format library would answer below a namespace.
template <typename Base>
class TestDomain : public Base {
 public:
  TestDomain(VobDomainType type, std::u16string connector, std::vector<std::string> rdns = {})
      : Base(type), m_connector(std::move(connector)), m_rdns(std::move(rdns)) {}
  VobId newId() const override { return VobDomainNamedIdImpl::create(*this); }
  // A definition entry: the common attributes and the definition's.
  std::unique_ptr<VobFreeFormAdapter> createFreeForm() const override {
    VobAttrMap attributes;
    setCommonAttributes(attributes, "MessageFormat");
    attributes["definition"];
    attributes["compatver"];
    auto form = std::make_unique<VobFreeFormAdapter>(attributes);
    form->setObjectclass("MessageFormat");
    return form;
  }
  std::unique_ptr<VobStanza> createStanza(const VobId& id, const char*) const override {
    auto stanza = std::make_unique<VobDefinitionStanza>(id);
    stanza->setFreeForm(createFreeForm());
    return stanza;
  }
  std::u16string parentConnectorDn(const VobDomain&) const override { return m_connector; }
  std::vector<std::string> parentConnectorRdns(const VobDomain&) const override { return m_rdns; }

 private:
  std::u16string m_connector;
  std::vector<std::string> m_rdns;
};

// Domain instances live until the process ends, as the registry expects.
inline const VobDomain& formatDomain() {
  static const auto* domain = new TestDomain<VobNamespaceScopeDomain>(
      VOB_DOMAIN_MESSAGE_FORMAT, u"dc=MessageFormat,dc=Metadata,",
      std::vector<std::string>{"Metadata", "MessageFormat"});
  return *domain;
}

// An id of the namespace domain, from its text.
inline VobId namespaceId(const char16_t* text) {
  return VobNamespaceDomain::getInstance().parseId(text);
}

// An id of the format domain, from its text.
inline VobId formatId(const char16_t* text) { return formatDomain().parseId(text); }

inline const VobDomain& schemaDomain() {
  static const auto* domain =
      new TestDomain<VobUriBasedDomain>(VOB_DOMAIN_XML_SCHEMA, u"dc=XmlSchema,dc=Metadata,");
  return *domain;
}

// A generic domain set up and registered as its owning library does; it
// lives until the process ends, as registered domains must. A null
// optional attribute gives none.
inline const VobGenDomain& registerGenDomain(const char* name, const char* objectClass,
                                             const char* optional) {
  auto* domain = new VobGenDomain(name);
  const char* optionals[] = {optional};
  domain->setStanzaInfo(objectClass, "320", 0, nullptr, optional ? 1 : 0, optionals, nullptr);
  domain->registerInstance();
  return *domain;
}

}  // namespace core_test
