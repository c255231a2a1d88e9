// The five domains of definitions: message formats (with the inline
// identifiers of objects held inside a format), message maps, XML entities,
// function libraries and XML schemas. All are scoped by namespaces; entries
// lie in "dc=<domain name>,dc=Metadata," below the scope's entry. The five
// instances are built together on first use and live until the process ends.
#pragma once

#include <string>
#include <vector>

#include "vobcore/impl/id_impl.h"
#include "vobcore/impl/namespace_scope_domain.h"
#include "vobcore/impl/uri_based_domain.h"
#include "vobmf_export.h"

class VobStanza;

// The parts every definition domain shares: entries of one object class
// with a fixed list of further attributes, below "Metadata" and the
// domain name.
struct VOBMF_EXPORT VobDefDomainLayout {
  const char* name;         // "MessageFormat", ...
  const char* objectClass;  // "MetaDataEntry" or "MessageMap"
  std::vector<std::string> attributes;
};

// What the five domains share: their identifiers, entry layout and
// containers, given by the domain's layout.
template <typename Base>
class VOBMF_EXPORT VobDefDomainBase : public Base {
 public:
  VobId newId() const override { return VobDomainNamedIdImpl::create(*this); }
  std::unique_ptr<VobFreeFormAdapter> createFreeForm() const override;
  std::unique_ptr<VobStanza> createStanza(const VobId& id, const char* version) const override;
  // "Metadata" and the domain name, a fresh copy each time.
  std::vector<std::string> parentConnectorRdns(const VobDomain&) const override;
  // "dc=<domain name>,dc=Metadata,".
  std::u16string parentConnectorDn(const VobDomain&) const override;

 protected:
  VobDefDomainBase(VobDomainType type, const VobDefDomainLayout& layout)
      : Base(type), m_layout(&layout) {}
  VobDefDomainBase(const VobDefDomainBase&) = default;
  VobDefDomainBase& operator=(const VobDefDomainBase&) = default;

 private:
  const VobDefDomainLayout* m_layout;
};

extern template class VobDefDomainBase<VobNamespaceScopeDomain>;
extern template class VobDefDomainBase<VobUriBasedDomain>;

class VOBMF_EXPORT VobDataDefDomain : public VobDefDomainBase<VobNamespaceScopeDomain> {
  VOB_RTTI_DECLARE(VobDataDefDomain);

 public:
  static const VobDataDefDomain& getInstance();
  // Inline names one identifier may chain ("a.$__item1$.$__pad$" has two).
  static constexpr size_t kMaxInlineIdDepth = 32;

  // Names and also inline identifiers: the text of the holder, '.' and a
  // system name ("$__len$", "$__item12$", ...).
  VobId createId(VobIdParser& parser) const override;

  // Fills the searchable attributes of an XML document definition's entry;
  // null texts are absent values.
  static void completeXmlDocStanza(VobStanza& stanza, const std::u16string& docName,
                                   const char16_t* namespaceUri, bool handleNamespaces,
                                   const char16_t* xmlSchema);

 private:
  friend struct VobDefDomainPool;
  VobDataDefDomain();
};

class VOBMF_EXPORT VobMapDefDomain : public VobDefDomainBase<VobNamespaceScopeDomain> {
  VOB_RTTI_DECLARE(VobMapDefDomain);

 public:
  static const VobMapDefDomain& getInstance();

  // "mapdesc" = "source;target;sourceScope;targetScope", and "usermap"
  // "yes" for a user map (nothing otherwise).
  static void completeStanza(VobStanza& stanza, const VobId& source, const VobId& target,
                             bool userMap);

 private:
  friend struct VobDefDomainPool;
  VobMapDefDomain();
};

class VOBMF_EXPORT VobFuncLibDefDomain : public VobDefDomainBase<VobNamespaceScopeDomain> {
  VOB_RTTI_DECLARE(VobFuncLibDefDomain);

 public:
  static const VobFuncLibDefDomain& getInstance();

 private:
  friend struct VobDefDomainPool;
  VobFuncLibDefDomain();
};

class VOBMF_EXPORT VobXmlEntityDomain : public VobDefDomainBase<VobUriBasedDomain> {
  VOB_RTTI_DECLARE(VobXmlEntityDomain);

 public:
  static const VobXmlEntityDomain& getInstance();

  VobId createId(VobIdParser& parser) const override;

 private:
  friend struct VobDefDomainPool;
  VobXmlEntityDomain();
};

class VOBMF_EXPORT VobXmlSchemaDomain : public VobDefDomainBase<VobUriBasedDomain> {
  VOB_RTTI_DECLARE(VobXmlSchemaDomain);

 public:
  static const VobXmlSchemaDomain& getInstance();
  // "namespaceuri" from the schema document's target namespace (nothing
  // when it has none); a null document is an internal error.
  static void completeStanza(VobStanza& stanza, const char16_t* schemaDoc);

  VobId createId(VobIdParser& parser) const override;

 private:
  friend struct VobDefDomainPool;
  VobXmlSchemaDomain();
};
