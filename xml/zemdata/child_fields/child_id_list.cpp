// The ordered list of an element's child identifiers behind getNumOfFields
// and getFieldAt: attributes first, then child element names once each, from
// the element's schema type (on request) and from its DOM node.
#include <xercesc/dom/DOMElement.hpp>
#include <xercesc/dom/DOMNamedNodeMap.hpp>

#include <memory>

#include "child_fields/children_info.h"
#include "core/rc_set.h"
#include "vobutil/insert.h"
#include "zemdata/xml_doc.h"
#include "zemdom/schema_complex_type.h"
#include "zemdom/schema_content.h"
#include "zemdom/xml_schema.h"
#include "zemutil/return_codes.h"

using XERCES_CPP_NAMESPACE::DOMNode;

RAS1_DEFINE_UNIT("ZEM");

#define ZEM_FLOW(trace, text)                 \
  if ((trace) && (trace)->on(VOB_TRACE_FLOW)) \
  (trace)->os(__LINE__) << "Flow - " << text << std::flush

ZemDcXmlDoc& zemDcDocOf(const ZemDcXmlField& field) {
  return *static_cast<ZemDcXmlDoc*>(field.getDoc()->cast(ZEMDC_XMLDOC));
}

namespace {

const ZemSchDecl* asZemDecl(const VobSchDecl* decl) {
  return dynamic_cast<const ZemSchDecl*>(decl);
}

ZemDcXmlId::Type idType(const ZemSchDecl& decl) {
  return decl.getDeclType() == VobSchDecl::ATTRIBUTE_DECL ? ZemDcXmlId::ID_ATTR
                                                          : ZemDcXmlId::ID_ELEM;
}

}  // namespace

bool ZemDcXmlElem::FieldsInfo::takeName(NameSet& listed, const ZemDcXmlName& name,
                                        uint32_t flags) const {
  ZEM_FLOW(trace_, "Trying: " << name.getName().toString());
  if (!(flags & DONT_TEST) && listed.count(name)) return false;
  if (!(flags & DONT_RECORD)) listed.insert(name);
  return true;
}

void ZemDcXmlElem::FieldsInfo::append(ZemDcXmlId* id) {
  ZEM_FLOW(trace_, "Adding: " << id->getName().getName().toString());
  ids.emplace_back(id);
}

void ZemDcXmlElem::FieldsInfo::addId(NameSet& listed, const DOMNode& node, ZemDcXmlElem& element,
                                     uint32_t flags) {
  const bool namespaces = (flags & NS_HANDLING) != 0;
  ZemDcXmlName name(&node, namespaces);
  if (namespaces) {
    const XMLCh* uri = node.getNamespaceURI();
    name.setUri(ZemDcUri(VobUniString(uri ? uri : u"")));
  }
  if (!takeName(listed, name, flags)) return;
  const ZemDcXmlId::Type type =
      node.getNodeType() == DOMNode::ATTRIBUTE_NODE ? ZemDcXmlId::ID_ATTR : ZemDcXmlId::ID_ELEM;
  append(new ZemDcXmlId(element.getHeap(), ZemDcXmlId(type, name, -1)));
}

void ZemDcXmlElem::FieldsInfo::addId(NameSet& listed, const ZemSchDecl& decl, ZemDcXmlElem& element,
                                     uint32_t flags) {
  const bool namespaces = (flags & NS_HANDLING) != 0;
  ZemDcXmlName name(VobUniString(namespaces ? decl.getQName() : decl.getName()), namespaces);
  if (namespaces && (flags & NOT_XML_SCHEMA)) {
    // Over a DTD or no schema the prefix is resolved as written.
    auto id = std::make_unique<ZemDcXmlId>(element.getHeap(), ZemDcXmlId(idType(decl), name, -1));
    VobNullRc dropped;
    element.resolveUri(dropped, *id);
    if (takeName(listed, id->getName(), flags)) append(id.release());
    return;
  }
  if (namespaces) name.setUri(ZemDcUri(VobUniString(decl.getNamespaceUri())));
  if (!takeName(listed, name, flags)) return;
  append(new ZemDcXmlId(element.getHeap(), ZemDcXmlId(idType(decl), name, -1)));
}

void ZemDcXmlElem::FieldsInfo::create(ZemDcXmlElem& element, uint32_t options) {
  const uint32_t declared = options & ZemDcOptions::LIST_DECLARED_FIELDS;
  if (!stale && builtWith == declared) return;
  VOB_TRACE_ENTRY(<< "options(" << options << ") ");
  // The flow lines of the helpers go to this trace while it lives.
  struct TraceScope {
    VobFunctionTrace*& slot;
    ~TraceScope() { slot = nullptr; }
  } scope{trace_ = &trc};
  builtWith = declared;
  ids.clear();
  if (ids.capacity() < 16) ids.reserve(16);

  ZemDcXmlDoc& doc = zemDcDocOf(element);
  uint32_t flags = element.isNsEnabled() ? uint32_t{NS_HANDLING} : 0u;
  if (doc.getSchema().getSchemaType() != VobXmlSchema::XML_SCHEMA) flags |= NOT_XML_SCHEMA;
  auto* type = const_cast<ZemSchTypeDef*>(element.getSchTypeDef());
  ZemSchComplexTypeDef* complex = type ? type->toComplexTypeDef() : nullptr;

  NameSet attributes;
  uint32_t domAttrFlags = flags | DONT_TEST | DONT_RECORD;
  if (declared && complex) {
    ZEM_FLOW(trace_, "Getting schema fields.");
    for (const VobSchAttributeDecl* attr : complex->getAttributes())
      if (const ZemSchDecl* decl = asZemDecl(attr))
        addId(attributes, *decl, element, flags | DONT_TEST);
    if (const VobSchWildcard* wildcard = complex->getAttributeWildcard())
      for (const VobSchDecl* matching : wildcard->getDeclarationsMatchingWildcard())
        if (const ZemSchDecl* decl = asZemDecl(matching)) addId(attributes, *decl, element, flags);
    domAttrFlags = flags | DONT_RECORD;
  }
  const XERCES_CPP_NAMESPACE::DOMElement* node = element.getElement();
  if (node && node->hasAttributes()) {
    const XERCES_CPP_NAMESPACE::DOMNamedNodeMap* attrs = node->getAttributes();
    for (XMLSize_t i = 0; i < attrs->getLength(); ++i)
      addId(attributes, *attrs->item(i), element, domAttrFlags);
  }
  if (complex) addChildElements(element, *complex, node, flags);
  // Only a finished list is fresh: a name that raised is tried again.
  stale = false;
}

void ZemDcXmlElem::FieldsInfo::addChildElements(ZemDcXmlElem& element,
                                                ZemSchComplexTypeDef& complex,
                                                const XERCES_CPP_NAMESPACE::DOMElement* node,
                                                uint32_t flags) {
  NameSet elements;
  if (builtWith)
    for (const auto& item : complex.getContentItems())
      if (const ZemSchDecl* decl = asZemDecl(item.first))
        addId(elements, *decl, element, flags | DONT_TEST);
  if (!node) return;
  for (const DOMNode* child = node->getFirstChild(); child; child = child->getNextSibling())
    if (child->getNodeType() == DOMNode::ELEMENT_NODE) addId(elements, *child, element, flags);
}

const std::vector<zemauto_ptr<ZemDcXmlId>>& ZemDcXmlElem::getFieldIdList(uint32_t options) {
  if (!fieldsInfo_) fieldsInfo_ = new FieldsInfo;
  fieldsInfo_->create(*this, options);
  return fieldsInfo_->ids;
}

uint32_t ZemDcXmlElem::getNumOfFields(uint32_t options) const {
  // Building the list only fills a cache.
  return static_cast<uint32_t>(const_cast<ZemDcXmlElem*>(this)->getFieldIdList(options).size());
}

ZemDcRef<ZemDcField> ZemDcXmlElem::getFieldAt(VobRc& rc, uint32_t index, uint32_t options) {
  const std::vector<zemauto_ptr<ZemDcXmlId>>& ids = getFieldIdList(options);
  if (index >= ids.size()) {
    zemDcSetRcBuilt(rc, ZEMRC_INVALID_INDEX, [&] {
      return VobInsert::subst("Invalid subfield index: %s.", VobIntInsert(index));
    });
    return ZemDcRef<ZemDcField>();
  }
  // Lent: the lookup copies it when it keeps one, so the list keeps its own.
  zemauto_ptr<ZemDcXmlId> lent(ids[index].get(), false);
  return getXmlField(rc, lent, 0);
}
