// Which declaration a child element or attribute of a type matches, and
// how often it may occur there.
#include <xercesc/util/XMLUni.hpp>
#include <xercesc/validators/schema/SchemaSymbols.hpp>

#include <algorithm>
#include <string_view>

#include "schema/pool.h"
#include "vobutil/trace_stream.h"
#include "zemdom/schema_complex_type.h"
#include "zemdom/schema_content.h"
#include "zemdom/xml_schema.h"

RAS1_DEFINE_UNIT("ZEM");

using xercesc::SchemaSymbols;
using xercesc::XMLUni;

namespace {

constexpr uint32_t kUnbounded = ZemUtRange::kUnbounded;
// Substitution groups nest no deeper than this in any sane schema.
constexpr int kMaxSubstitutionDepth = 64;

// Declaration uses that belong to no single type: the two any declarations and the special xsi and
// xmlns attributes. Special attributes occur at most once. The index passed to getSpecialAttribute
// does not follow member order: schemaLocation is 3 and noNamespaceSchemaLocation 2.
struct ProcessUses {
  ProcessUses()
      : anyElement(ZemSchElementDecl::getAnyElement(), ZemUtRange(0, kUnbounded), true),
        anyAttribute(ZemSchAttributeDecl::getAnyAttribute(), ZemUtRange(0, 1), true),
        nil(ZemSchAttributeDecl::getSpecialAttribute(0), ZemUtRange(0, 1), false),
        type(ZemSchAttributeDecl::getSpecialAttribute(1), ZemUtRange(0, 1), false),
        schemaLocation(ZemSchAttributeDecl::getSpecialAttribute(3), ZemUtRange(0, 1), false),
        noNamespaceSchemaLocation(ZemSchAttributeDecl::getSpecialAttribute(2), ZemUtRange(0, 1),
                                  false),
        xmlns(ZemSchAttributeDecl::getSpecialAttribute(4), ZemUtRange(0, 1), false) {}
  ZemSchDeclUse anyElement;
  ZemSchDeclUse anyAttribute;
  ZemSchDeclUse nil;
  ZemSchDeclUse type;
  ZemSchDeclUse schemaLocation;
  ZemSchDeclUse noNamespaceSchemaLocation;
  ZemSchDeclUse xmlns;
};

VobMutex g_usesCreation;
VobPoolCtrl g_usesCtrl;

ProcessUses& processUses() {
  return vobPoolGet<ProcessUses>(g_usesCtrl, g_usesCreation, zemSchemaPoolList(),
                                 [] { return new ProcessUses; });
}

// Needs a trc object in scope, as in functions that begin with VOB_TRACE_ENTRY. The text is
// streamed only after the level test, so its expressions cost nothing while flow tracing is off.
#define ZEM_FLOW(text) \
  if (trc.on(VOB_TRACE_FLOW)) trc.os(__LINE__) << "Flow - " << text << std::flush

// Null counts as empty, so a declaration with a null namespace matches a name whose URI is the
// empty string.
bool same(const VobUniString& text, const XMLCh* other) {
  return std::u16string_view(text.data(), text.length()) ==
         std::u16string_view(other ? other : u"");
}

}  // namespace

// Any kind other than ELEMENT_DECL gets the any attribute.
ZemSchDeclUse* ZemSchDeclUse::getAnyDecl(VobSchDecl::DeclType kind) {
  return kind == VobSchDecl::ELEMENT_DECL ? &processUses().anyElement : &processUses().anyAttribute;
}

// Settles the cases that do not depend on the type before asking findDeclUseImpl. Without a schema
// any name is accepted. Names in the xsi and xmlns namespaces are decided here alone: an unknown
// xsi attribute gives null even if the type's attribute wildcard would admit it.
ZemSchDeclUse* ZemSchTypeDef::findDeclUse(bool isAttribute, const VobUniString& name,
                                          const VobUniString& uri, const VobUniString& prefix,
                                          bool needLock) {
  if (!getSchema()) return &(isAttribute ? processUses().anyAttribute : processUses().anyElement);
  if (isAttribute && same(uri, SchemaSymbols::fgURI_XSI)) {
    ProcessUses& uses = processUses();
    if (same(name, SchemaSymbols::fgATT_NILL)) return &uses.nil;
    if (same(name, SchemaSymbols::fgXSI_TYPE)) return &uses.type;
    if (same(name, SchemaSymbols::fgXSI_SCHEMALOCACTION)) return &uses.schemaLocation;
    if (same(name, SchemaSymbols::fgXSI_NONAMESPACESCHEMALOCACTION))
      return &uses.noNamespaceSchemaLocation;
    return nullptr;
  }
  if (isAttribute && same(uri, XMLUni::fgXMLNSURIName)) {
    // Covers both forms of a namespace declaration: xmlns="..." by its name and xmlns:p="..." by
    // its prefix.
    if (same(name, XMLUni::fgXMLNSString) || same(prefix, XMLUni::fgXMLNSString))
      return &processUses().xmlns;
    return nullptr;
  }
  return findDeclUseImpl(isAttribute, name, uri, needLock);
}

ZemSchDeclUse* ZemSchComplexTypeDef::findDeclUseImpl(bool isAttribute, const VobUniString& name,
                                                     const VobUniString& uri, bool needLock) {
  VOB_TRACE_ENTRY(<< "isAttr(" << isAttribute << ") name(" << name.toString() << ") nsUri("
                  << uri.toString() << ") needLock(" << needLock << ") ");
  // Such types have no child elements, so the answer needs neither the lock nor the cache.
  // Attributes still go through the full search.
  if (!isAttribute && (m_contentType == EMPTY || m_contentType == SIMPLE)) return nullptr;
  ZemXmlSchema* schema = getSchema();
  const bool isDtd = schema && schema->getSchemaType() == VobXmlSchema::DTD;
  // DTD declarations know no namespaces, so the URI is left out of the key and the same name under
  // two URIs shares one cache entry.
  ZemSchDeclUseKey key(isAttribute, name, isDtd ? VobUniString() : uri);
  ZemMutexLock lock;
  // Taken before the cache is read, since a search further down adds to the same map. A caller
  // that passes needLock false must keep other threads out itself.
  if (needLock && schema) lock.lock(schema->getMutex());
  if (const auto found = m_declUses.find(key); found != m_declUses.end()) {
    ZEM_FLOW("Got cached declaration");
    return found->second.get();
  }
  ZEM_FLOW("New key inserted");
  // The conditional makes a temporary string, and binding it to the const reference keeps it alive
  // until the function ends.
  const VobUniString& nsUri = isDtd ? VobUniString() : uri;
  ZemSchDecl* decl = nullptr;
  ZemUtRange range;
  bool unknownCardinality = false;
  if (isAttribute) {
    findAttribute(name, nsUri, decl, range);
  } else if (m_content) {
    ZEM_FLOW("Looking in the element content model...");
    findMatchedDecl(*m_content, name, nsUri, decl, range, unknownCardinality);
  }
  if (!decl) {
    // A miss is not kept: the schema may learn the name later.
    ZEM_FLOW("Did not found any matching declarations");
    return nullptr;
  }
  ZEM_FLOW("Insert found declaration. ");
  // Only a key that stays in the map is unshared; lookups that hit or miss the cache skip this
  // step.
  key.unshare();
  auto& slot = m_declUses[key];
  // The map owns the use through a unique_ptr, so the pointer handed out stays valid when further
  // entries are added.
  slot = std::make_unique<ZemSchDeclUse>(decl, range, unknownCardinality);
  if (trc.on(VOB_TRACE_STATE)) {
    auto& os = trc.os(__LINE__) << "State - Cardinality: min=" << range.getMin() << " max=";
    if (range.isUnbounded())
      os << "unbounded";
    else
      os << range.getMax();
    os << std::flush;
  }
  return slot.get();
}

void ZemSchComplexTypeDef::findAttribute(const VobUniString& name, const VobUniString& uri,
                                         ZemSchDecl*& decl, ZemUtRange& range) {
  VOB_TRACE_ENTRY(<< "name(" << name.toString() << ") nsUri(" << uri.toString() << ") ");
  ZEM_FLOW("Looking in the attribute list...");
  for (const VobSchAttributeDecl* attribute : m_attributes) {
    // Both local name and namespace must agree. In a DTD the URI passed in is empty, so only
    // declarations without a namespace can match.
    if (!same(name, attribute->getName()) || !same(uri, attribute->getNamespaceUri())) continue;
    decl = const_cast<ZemSchAttributeDecl*>(dynamic_cast<const ZemSchAttributeDecl*>(attribute));
    range = ZemUtRange(attribute->getRequired() ? 1 : 0, 1);
    ZEM_FLOW("Found attribute in the list");
    break;
  }
  const auto* wildcard = dynamic_cast<const ZemSchWildcard*>(m_attributeWildcard);
  ZemXmlSchema* schema = getSchema();
  if (!wildcard || !schema || !wildcard->isMatched(uri.c_str())) return;
  ZEM_FLOW("Looking in the global attributes...");
  ZemSchAttributeDecl* global =
      schema->findAttr(ZemSchDeclKey(name.c_str(), schema->getNamespaceId(uri.c_str())));
  // The wildcard admits the namespace but the schema has no such global attribute. The any
  // attribute stands in, so decl is not null and the caller caches the result.
  if (!global) ZEM_FLOW("Use any attribute");
  decl = global ? global : ZemSchAttributeDecl::getAnyAttribute();
  const uint32_t required = decl->toAttributeDecl()->getRequired() ? 1 : 0;
  range = ZemUtRange(std::min(range.getMin(), required), std::max<uint32_t>(range.getMax(), 1));
}

// Searches a particle tree for a name and works out how often it may occur. An element gives its
// own bounds, a group combines those of its matching members and scales them by its own, and a
// wildcard starts at zero. The return value reports a match; decl, range and unknownCardinality
// are outputs. The single unknownCardinality flag is passed through the whole walk, so the last
// step to write it decides.
bool ZemSchComplexTypeDef::findMatchedDecl(const VobSchParticle& particle, const VobUniString& name,
                                           const VobUniString& uri, ZemSchDecl*& decl,
                                           ZemUtRange& range, bool& unknownCardinality) {
  VOB_TRACE_ENTRY(<< "name(" << name.toString() << ") nsUri(" << uri.toString() << ") range("
                  << range.getMin() << "," << range.getMax() << ") ");
  const auto pmin = static_cast<uint32_t>(particle.getMinOccurs());
  const auto pmax = static_cast<uint32_t>(particle.getMaxOccurs());  // -1 is unbounded
  if (const VobSchElementDecl* element = particle.getElement()) {
    const auto* zemElement = dynamic_cast<const ZemSchElementDecl*>(element);
    if (!zemElement || !findMatchedElement(*zemElement, name, uri, decl, 0)) return false;
    // The cast turns an unbounded -1 into 4294967295, so this test holds for unbounded elements as
    // well as for those with maxOccurs 2 or more.
    if (pmax > 1) unknownCardinality = false;
    range = ZemUtRange(pmin, pmax);
    return true;
  }
  if (const VobSchModelGroup* group = particle.getModelGroup()) {
    ZEM_FLOW("Start looking in the model group...");
    range = ZemUtRange();
    bool found = false;
    for (const VobSchParticle* member : group->getParticles()) {
      if (!member) continue;
      // Each member reports into a fresh range; passing the group's own would overwrite what
      // earlier members contributed.
      ZemUtRange sub;
      if (!findMatchedDecl(*member, name, uri, decl, sub, unknownCardinality)) continue;
      switch (group->getCompositor()) {
        case VobSchModelGroup::CHOICE:
          // Only one branch of a choice is taken per pass, so the bounds alone do not tell how
          // often the name really occurs.
          unknownCardinality = true;
          if (found)
            range.join(sub);
          else
            range = sub;
          break;
        case VobSchModelGroup::SEQUENCE:
          // Members of a sequence all apply, so in (a, b, a) both mentions of a count towards the
          // total.
          range.add(sub);
          if (member->getElement() && static_cast<uint32_t>(member->getMaxOccurs()) > 1)
            unknownCardinality = false;
          break;
        default:
          range = sub;
          break;
      }
      found = true;
      // Once the range is full, further members are not searched, and scaling by the group's
      // bounds below is skipped too.
      if (range.isFullRange()) break;
    }
    ZEM_FLOW("End looking in the model group...");
    if (found && !range.isFullRange()) {
      ZemUtRange factor(pmin, pmax);
      range.multiply(factor);
    }
    return found;
  }
  const auto* wildcard = dynamic_cast<const ZemSchWildcard*>(particle.getWildcard());
  ZemXmlSchema* schema = getSchema();
  if (!wildcard || !schema || !wildcard->isMatched(uri.c_str())) return false;
  ZEM_FLOW("Looking the global elements that match the wildcard...");
  ZemSchElementDecl* global =
      schema->findElem(ZemSchDeclKey(name.c_str(), schema->getNamespaceId(uri.c_str())));
  decl = global ? static_cast<ZemSchDecl*>(global)
                : static_cast<ZemSchDecl*>(ZemSchElementDecl::getAnyElement());
  unknownCardinality = true;
  // A wildcard may be met by other names, so this one need not appear at all: minOccurs 2 and
  // maxOccurs 3 give 0 to 3 here.
  range = ZemUtRange(0, pmax);
  return true;
}

// Matches the element itself, then the members of its substitution group, recursively. When a
// member matches, decl is the member's declaration, not the head's.
bool ZemSchComplexTypeDef::findMatchedElement(const ZemSchElementDecl& element,
                                              const VobUniString& name, const VobUniString& uri,
                                              ZemSchDecl*& decl, int depth) {
  VOB_TRACE_ENTRY(<< "name(" << name.toString() << ") nsUri(" << uri.toString() << ") ");
  bool matched = false;
  if (same(name, element.getName()) && same(uri, element.getNamespaceUri())) {
    ZEM_FLOW("Mathed element found. QName: " << vobTraceStr(element.getQName()));
    // A declaration found earlier in the walk is kept, so if a name occurs twice among elements
    // the first one is reported while the ranges go on being combined.
    if (!decl) decl = const_cast<ZemSchElementDecl*>(&element);
    matched = true;
  }
  // At the depth limit an element is still compared by name, but its own substitution members are
  // not. This also ends the recursion if groups refer to each other in a circle.
  if (depth >= kMaxSubstitutionDepth || element.getSubstitutionElements().empty()) return matched;
  ZEM_FLOW("Start looking in the substitution elements...");
  for (const VobSchElementDecl* member : element.getSubstitutionElements()) {
    const auto* zemMember = dynamic_cast<const ZemSchElementDecl*>(member);
    if (zemMember && findMatchedElement(*zemMember, name, uri, decl, depth + 1)) matched = true;
  }
  ZEM_FLOW("End looking in substitution elements...");
  return matched;
}
