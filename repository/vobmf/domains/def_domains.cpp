/*
 * Defines the domains of message formats, maps, function libraries, XML entities and XML schemas:
 * how their ids are parsed and how their stored stanzas are laid out. Each domain is built with a
 * static layout, from which the shared base derives free forms, stanzas and connector names. The
 * instances live in one pool, and getInstance returns references into it. The completing methods
 * then add the attributes that depend on a particular definition. Ids of inline parts are chained
 * to their holder through scopes.
 */
#include "vobmf/def_domains.h"

#include "mf_raise.h"
#include "vobcore/impl/id_impl.h"
#include "vobcore/impl/id_parser.h"
#include "vobcore/stanza/definition_stanza.h"
#include "vobcore/stanza/free_form.h"
#include "vobcore/stanza/stanza.h"
#include "vobmf/inline_id.h"
#include "vobmf/xml_schema_def.h"
#include "vobutil/pool_ctrl.h"
#include "vobutil/text_conversion.h"

VOB_RTTI_DEFINE(VobDataDefDomain, VobNamespaceScopeDomain)
VOB_RTTI_DEFINE(VobMapDefDomain, VobNamespaceScopeDomain)
VOB_RTTI_DEFINE(VobFuncLibDefDomain, VobNamespaceScopeDomain)
VOB_RTTI_DEFINE(VobXmlEntityDomain, VobUriBasedDomain)
VOB_RTTI_DEFINE(VobXmlSchemaDomain, VobUriBasedDomain)

namespace {

// Each layout gives the connector name, the object class and the attributes beyond the common
// ones. The domains refer to these objects, so they must stay static.
const VobDefDomainLayout kDataDef{"MessageFormat",
                                  "MetaDataEntry",
                                  {"compatver", "definition", "mdrtype", "docname", "namespaceuri",
                                   "handlenamespaces", "xmlschema"}};
const VobDefDomainLayout kMapDef{
    "MessageMap", "MessageMap", {"compatver", "definition", "mapdesc", "usermap"}};
const VobDefDomainLayout kXmlEntity{
    "XmlEntity", "MetaDataEntry", {"compatver", "definition", "mdrtype"}};
const VobDefDomainLayout kFuncLib{
    "FunctionLibrary", "MetaDataEntry", {"compatver", "definition", "mdrtype"}};
const VobDefDomainLayout kXmlSchema{
    "XmlSchema", "MetaDataEntry", {"compatver", "definition", "mdrtype", "namespaceuri"}};

std::unique_ptr<VobFreeFormAdapter> layoutFreeForm(const VobDefDomainLayout& layout) {
  VobAttrMap attributes;
  setCommonAttributes(attributes, layout.objectClass);
  // The bare subscript only makes the entry exist; its value is filled in later, if at all.
  for (const std::string& name : layout.attributes) attributes[name];
  auto form = std::make_unique<VobFreeFormAdapter>(attributes);
  form->setObjectclass(layout.objectClass);
  return form;
}

std::unique_ptr<VobStanza> definitionStanza(const VobDefDomainLayout& layout, const VobId& id,
                                            const char* version) {
  auto stanza = std::make_unique<VobDefinitionStanza>(id);
  // With a null version the stanza gets no free form at all.
  if (version) {
    // A version needs attributes to live in.
    stanza->setFreeForm(layoutFreeForm(layout));
    stanza->setVersion(vobToUnicode(version, VOB_NUL_TERMINATED, false));
  }
  return stanza;
}

std::vector<std::string> connectorRdns(const VobDefDomainLayout& layout) {
  return {"Metadata", layout.name};
}

std::u16string connectorDn(const VobDefDomainLayout& layout) {
  // The innermost part comes first and the text ends in a comma, ready for a suffix: the map
  // layout gives `dc=MessageMap,dc=Metadata,`. connectorRdns lists the same two names outermost
  // first.
  const std::string dn = std::string("dc=") + layout.name + ",dc=Metadata,";
  return vobToUnicode(dn.c_str(), VOB_NUL_TERMINATED, false);
}

// The key's name part (with its separator) followed by its scope part.
std::u16string joinedKey(const VobId& id) {
  const VobLdapKey key = id.makeLdapKey();
  return key.first + key.second;
}

}  // namespace

template <typename Base>
std::unique_ptr<VobFreeFormAdapter> VobDefDomainBase<Base>::createFreeForm() const {
  return layoutFreeForm(*m_layout);
}

template <typename Base>
std::unique_ptr<VobStanza> VobDefDomainBase<Base>::createStanza(const VobId& id,
                                                                const char* version) const {
  return definitionStanza(*m_layout, id, version);
}

template <typename Base>
std::vector<std::string> VobDefDomainBase<Base>::parentConnectorRdns(const VobDomain&) const {
  return connectorRdns(*m_layout);
}

template <typename Base>
std::u16string VobDefDomainBase<Base>::parentConnectorDn(const VobDomain&) const {
  return connectorDn(*m_layout);
}

// The member bodies are visible only in this source, so a domain with another base needs its own
// instantiation here.
template class VobDefDomainBase<VobNamespaceScopeDomain>;
template class VobDefDomainBase<VobUriBasedDomain>;

// The five instances, built together on first use.
struct VobDefDomainPool {
  VobDataDefDomain dataDef;
  VobMapDefDomain mapDef;
  VobXmlEntityDomain xmlEntity;
  VobFuncLibDefDomain funcLib;
  VobXmlSchemaDomain xmlSchema;

  static VobDefDomainPool& get() {
    static VobPoolCtrl ctrl;
    static VobPoolCtrlList list;
    // Never deleted, so the lock outlives the destruction of static objects.
    static VobMutex* const mutex = new VobMutex;
    return vobPoolGet<VobDefDomainPool>(ctrl, *mutex, list, [] { return new VobDefDomainPool; });
  }
};

// Message formats.

VobDataDefDomain::VobDataDefDomain() : VobDefDomainBase(VOB_DOMAIN_MESSAGE_FORMAT, kDataDef) {}

const VobDataDefDomain& VobDataDefDomain::getInstance() { return VobDefDomainPool::get().dataDef; }

VobId VobDataDefDomain::createId(VobIdParser& parser) const {
  // The parser reads from the end: inline names come first, innermost
  // first, then the holder. The chain is read in a loop and bounded.
  std::vector<VobId> chain;
  for (;;) {
    if (parser.peekToken() != VobIdParser::NAME) return parser.unexpectedToken();
    // The first ordinary name ends the chain; it is left unread for the namespace parse below.
    if (!parser.isSystemName()) break;
    const std::u16string name = parser.tokenName();
    // Tested before the push, so the chain never holds more than kMaxInlineIdDepth ids, however
    // long the input is.
    if (chain.size() == kMaxInlineIdDepth) return parser.unexpectedInlineId(name);
    // Slot names are tried before group item names, and a system name that is neither is an error.
    if (const auto slot = VobSyntaxObjectInlineIdImpl::forName(name))
      chain.push_back(VobInlineIdImpl::create(slot));
    else if (const auto item = VobGroupItemInlineIdImpl::forName(name))
      chain.push_back(VobInlineIdImpl::create(item));
    else
      return parser.unexpectedInlineId(name);
    parser.nextToken();
  }
  VobId scope = VobNamespaceScopeDomain::createId(parser);
  // For holder H with inline A holding inline B, the chain is B, A. Walking it backwards sets A's
  // scope to H, then B's scope to A, and B is returned. Each scope must be complete before the
  // next id takes it.
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    it->setScope(scope);
    scope = *it;
  }
  return scope;
}

void VobDataDefDomain::completeXmlDocStanza(VobStanza& stanza, const std::u16string& docName,
                                            const char16_t* namespaceUri, bool handleNamespaces,
                                            const char16_t* xmlSchema) {
  stanza.setAttrValue("docname", docName);
  const char16_t* handle = u"no";
  // A schema takes precedence: namespaceUri is then ignored and namespaces are handled whatever
  // the flag says. Without a schema, the URI is stored only if handleNamespaces is set.
  if (xmlSchema) {
    stanza.setAttrValue("xmlschema",
                        joinedKey(VobXmlSchemaDomain::getInstance().parseId(xmlSchema)));
    handle = u"yes";
  } else if (handleNamespaces) {
    if (namespaceUri) stanza.setAttrValue("namespaceuri", namespaceUri);
    handle = u"yes";
  }
  stanza.setAttrValue("handlenamespaces", handle);
}

// Message maps.

VobMapDefDomain::VobMapDefDomain() : VobDefDomainBase(VOB_DOMAIN_MESSAGE_MAP, kMapDef) {}

const VobMapDefDomain& VobMapDefDomain::getInstance() { return VobDefDomainPool::get().mapDef; }

void VobMapDefDomain::completeStanza(VobStanza& stanza, const VobId& source, const VobId& target,
                                     bool userMap) {
  const VobLdapKey from = source.makeLdapKey();
  const VobLdapKey to = target.makeLdapKey();
  // The two name parts come first, then the scopes parted by a semicolon: keys (N1, S1) and (N2,
  // S2) give N1, N2, S1, `;`, S2. Swapping source and target gives a different text.
  stanza.setAttrValue("mapdesc", from.first + to.first + from.second + u";" + to.second);
  // For other maps the attribute is left unset instead of being written as `no`.
  if (userMap) stanza.setAttrValue("usermap", u"yes");
}

// Function libraries.

VobFuncLibDefDomain::VobFuncLibDefDomain()
    : VobDefDomainBase(VOB_DOMAIN_FUNCTION_LIBRARY, kFuncLib) {}

const VobFuncLibDefDomain& VobFuncLibDefDomain::getInstance() {
  return VobDefDomainPool::get().funcLib;
}

// XML entities.

VobXmlEntityDomain::VobXmlEntityDomain() : VobDefDomainBase(VOB_DOMAIN_XML_ENTITY, kXmlEntity) {}

const VobXmlEntityDomain& VobXmlEntityDomain::getInstance() {
  return VobDefDomainPool::get().xmlEntity;
}

VobId VobXmlEntityDomain::createId(VobIdParser& parser) const {
  if (parser.peekToken() != VobIdParser::NAME) return parser.unexpectedToken();
  // '.' does not delimit URI names, so an entity held by an XML document
  // definition ("ns:doc.$__externalDtd$") arrives as one name: the
  // document's name, '.' and the inline name of the place.
  const std::u16string last = parser.tokenName();
  // The last dot is used because the document's name may contain dots: `a.b.$__externalDtd$` has
  // the holder `a.b`.
  const size_t dot = last.rfind(u'.');
  const std::u16string inlineName = dot == std::u16string::npos ? u"" : last.substr(dot + 1);
  // Four units are the least that let the opening `$__` and the closing `$` be separate
  // characters. A name without a dot gives an empty inline name and so fails here, which also
  // makes `dot` valid further down.
  const bool systemName =
      inlineName.size() >= 4 && inlineName.compare(0, 3, u"$__") == 0 && inlineName.back() == u'$';
  if (!systemName) return VobNamespaceScopeDomain::createId(parser);
  const auto component = VobXmlEntityInlineIdImpl::forName(inlineName);
  if (!component) return parser.unexpectedInlineId(inlineName);
  const VobDataDefDomain& holderDomain = VobDataDefDomain::getInstance();
  // Spaces around the document's name are dropped, and a name made of nothing else is rejected.
  const std::u16string holderName = vobTrimSpaces(last.substr(0, dot));
  if (holderName.empty()) return parser.unexpectedToken();
  // The holder is a message format, so its id and name rules come from that domain and not from
  // this one.
  VobId holder = holderDomain.newId();
  holder.setName(holderDomain.validateName(holderName));
  holder.setScope(createScopeId(parser));
  VobId id = VobInlineIdImpl::create(component);
  // The scope is set last, once the holder has both its name and its own scope.
  id.setScope(holder);
  return id;
}

// XML schemas.

void VobXmlSchemaDomain::completeStanza(VobStanza& stanza, const char16_t* schemaDoc) {
  // A null document is a caller's error, while a schema without a target namespace is accepted and
  // simply gets no attribute.
  VOBMF_CHECK(schemaDoc != nullptr, "Internal error: schemaDoc");
  const std::u16string target = VobXmlSchemaDef::getTargetNamespace(schemaDoc);
  if (!target.empty()) stanza.setAttrValue("namespaceuri", target);
}

VobXmlSchemaDomain::VobXmlSchemaDomain() : VobDefDomainBase(VOB_DOMAIN_XML_SCHEMA, kXmlSchema) {}

const VobXmlSchemaDomain& VobXmlSchemaDomain::getInstance() {
  return VobDefDomainPool::get().xmlSchema;
}

VobId VobXmlSchemaDomain::createId(VobIdParser& parser) const {
  // Calls the namespace version by name; unlike an entity, a schema has no form held inside a
  // document definition.
  return VobNamespaceScopeDomain::createId(parser);
}
