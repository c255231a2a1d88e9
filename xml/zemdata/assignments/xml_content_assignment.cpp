// The content of one element copied piece by piece into another: the text
// value, the attributes and the child elements, each through the target's
// own field of the same name, as the two content models allow.
#include <xercesc/dom/DOM.hpp>
#include <xercesc/util/XMLUni.hpp>
#include <xercesc/validators/schema/SchemaSymbols.hpp>

#include "views.h"
#include "vobutil/insert.h"
#include "xml_read_source.h"
#include "zemdata/array.h"
#include "zemdata/xml_assignment.h"
#include "zemdata/xml_elem_cleaner.h"
#include "zemdom/schema_complex_type.h"
#include "zemdom/schema_decl.h"
#include "zemdom/schema_type.h"
#include "zemutil/error_raise.h"
#include "zemutil/return_codes.h"

XERCES_CPP_NAMESPACE_USE

namespace {

constexpr const char* kFile = "zemdata/zemdcasx";
// Target lookups report a step that is no group by its code alone.
constexpr uint32_t kQuietLookup = ZemDcOptions::IN_WILDCARD_SEARCH;

using Content = ZemDcXmlFromXmlContentAssignment;

// The row is the target's type field and the column the source's. Each cell is a set of ACTION_
// bits that doAssign tests one by one, and 0 means that the pair has no conversion. The cell
// [1][1], for example, is 7 and so has three bits set. A new type field needs both a row and a
// column.
constexpr uint32_t kActions[5][5] = {
    {1, 1, 1, 1, 0}, {1, 7, 3, 9, 8}, {1, 3, 3, 1, 0}, {1, 9, 1, 9, 8}, {0, 8, 0, 8, 8},
};

// Indexed by the content type of a complex type, so the order here has to follow that enumeration.
// getType checks the index against 4 before it reads.
constexpr Content::TypeField kContentTypeToTypeField[4] = {
    Content::TF_EMPTY, Content::TF_SIMPLE_CONTENT, Content::TF_MIXED, Content::TF_ELEMENT_ONLY};

bool sameText(const XMLCh* a, const XMLCh* b) { return XMLString::equals(a, b); }

bool hasColon(const XMLCh* name) { return XMLString::indexOf(name, chColon) >= 0; }

bool hasUri(const DOMNode* node) {
  const XMLCh* uri = node->getNamespaceURI();
  return uri && *uri;
}

// The code, and the message for a return code that keeps messages.
template <typename Build>
void fail(VobRc& rc, Build build) {
  zemDcSetRcBuilt(rc, ZEMRC_CONVERSION_FAILED, build);
}

// A copied attribute keeps its prefix: the target declares it unless it is
// bound to the attribute's namespace there already.
void bindPrefix(DOMElement* to, const DOMNode* attr) {
  // An attribute p:x in urn:a copied to an element where p is unbound, or bound to urn:b, makes
  // the element declare xmlns:p as urn:a. DOM accepts a name that starts with xmlns only in the
  // XMLNS namespace, hence the explicit URI.
  const XMLCh* prefix = attr->getPrefix();
  if (!prefix || !*prefix) return;
  const XMLCh* bound = to->lookupNamespaceURI(prefix);
  if (bound && XMLString::equals(bound, attr->getNamespaceURI())) return;
  to->setAttributeNS(XMLUni::fgXMLNSURIName, zemNsDeclAttrName(prefix).c_str(),
                     attr->getNamespaceURI());
}

void failUnqualifiedSource(VobRc& rc, const DOMNode* named) {
  fail(rc, [&] {
    return VobInsert::subst("Source XML element %s must be parsed with namespace handling enabled.",
                            VobTextInsert(VobUniString(named->getNodeName()).toString()));
  });
}

// One call: the two elements, their namespace modes and DOM elements.
struct ContentCopy {
  // doAssign fills the first four members by aggregate initialization, and the rest take their
  // default initializers. tNs and sNs read target and source, so they must stay declared after
  // them.
  VobRc& rc;
  ZemDcXmlElem& target;
  ZemDcXmlElem& source;
  uint32_t options;
  bool tNs = target.isNsEnabled();
  bool sNs = source.isNsEnabled();
  const DOMElement* from = nullptr;
  DOMElement* to = nullptr;

  // The two DOM elements; false when there is nothing to copy or the
  // target cannot be made.
  bool prepare() {
    // The source is looked at first, so a missing source element returns before createElement is
    // called on the target. In that case rc stays as it was, and the caller sees no failure.
    from = source.getElement();
    if (!from) return false;
    to = target.createElement(rc);
    return rc.isOk() && to;
  }

  void assignValue() {
    ZemDcObjectRef value = source.getTypeHandler().getValue(rc, &source, ZEMDC_NONE, options);
    if (rc.isOk()) target.set(rc, value, options);
  }

  void assignAttributes();
  void assignElements(bool mixed);
  bool getFields(ZemDcRef<ZemDcField>& targetField, ZemDcRef<ZemDcField>& sourceField,
                 const DOMNode* node, ZemDcXmlId::Type idType);
  // The node's field pair copied (an attribute set, an element by the
  // repetition kinds); false when the copy is to stop.
  bool copyNode(const DOMNode* node, ZemDcXmlId::Type idType);
  void copyChild(const ZemDcRef<ZemDcField>& targetField, const ZemDcRef<ZemDcField>& sourceField);
  void copyByIndex(const ZemDcRef<ZemDcField>& targetField, const ZemDcRef<ZemDcField>& sourceField,
                   bool targetIsList);
  bool targetIsNillable() const;
};

// An element without a declaration, or with one that is not an element declaration, counts as not
// nillable.
bool ContentCopy::targetIsNillable() const {
  auto* decl = const_cast<ZemSchDecl*>(target.getSchDecl());
  const ZemSchElementDecl* element = decl ? decl->toElementDecl() : nullptr;
  return element && element->getNillable();
}

void ContentCopy::assignAttributes() {
  if (!prepare() || !from->hasAttributes()) return;
  const DOMNamedNodeMap* attributes = from->getAttributes();
  // hasAttributes() was true just before, so a null map is a broken state of the DOM and raises a
  // check instead of a conversion failure.
  if (!attributes) zemThrowCheck("attrs", __LINE__, kFile);
  DOMDocument* owner = to->getOwnerDocument();
  for (XMLSize_t i = 0; i < attributes->getLength(); ++i) {
    const DOMNode* attr = attributes->item(i);
    const XMLCh* name = attr->getNodeName();
    // Without namespace handling a source name such as p:x is one plain string whose prefix has no
    // URI, and a namespace enabled target cannot look it up. The test stands before the one for
    // declarations, so an xmlns:p attribute fails here as well.
    if (tNs && !sNs && hasColon(name)) {
      failUnqualifiedSource(rc, from);
      return;
    }
    if (ZemDcXmlToXmlAssignment::isXmlNs(VobUniString(name))) continue;
    // Attributes of the schema instance namespace are not looked up as target fields. Only nil is
    // carried over, as a DOM node and only for a nillable target; the others, such as xsi:type,
    // are dropped by the continue below.
    if (sNs && sameText(attr->getNamespaceURI(), SchemaSymbols::fgURI_XSI)) {
      if (sameText(attr->getLocalName(), SchemaSymbols::fgATT_NILL) && targetIsNillable()) {
        // A DOM node belongs to one document, so the attribute is imported into the target's
        // document before it is set. bindPrefix comes afterwards, because the import brings the
        // prefix but no declaration for it.
        to->setAttributeNodeNS(static_cast<DOMAttr*>(owner->importNode(attr, true)));
        bindPrefix(to, attr);
      }
      continue;
    }
    // A target without namespaces has no field for a name with a URI. Such an attribute is passed
    // over without a failure, and assignElements does the same with child elements.
    if (!tNs && hasUri(attr)) continue;
    if (!copyNode(attr, ZemDcXmlId::ID_ATTR)) return;
  }
}

void ContentCopy::assignElements(bool mixed) {
  if (!prepare()) return;
  DOMDocument* owner = to->getOwnerDocument();
  for (const DOMNode* child = from->getFirstChild(); child; child = child->getNextSibling()) {
    const auto type = child->getNodeType();
    if (type != DOMNode::ELEMENT_NODE) {
      const bool text = type == DOMNode::TEXT_NODE || type == DOMNode::CDATA_SECTION_NODE;
      const bool other =
          type == DOMNode::COMMENT_NODE || type == DOMNode::PROCESSING_INSTRUCTION_NODE;
      // Text and CDATA go along only for mixed content, so the white space between the children of
      // an element-only source is dropped. Comments and processing instructions go along in both
      // cases.
      if ((text && mixed) || other) to->appendChild(owner->importNode(child, true));
      continue;
    }
    if (tNs && !sNs && hasColon(child->getNodeName())) {
      failUnqualifiedSource(rc, child);
      return;
    }
    if (!tNs && hasUri(child)) continue;
    if (!copyNode(child, ZemDcXmlId::ID_ELEM)) return;
  }
}

// getFields returns false for two reasons: the target does not know the name and rc was set back
// to OK, or there was a real failure. Returning rc.isOk() tells them apart, so the first lets the
// caller's loop go on with the next node and the second ends it.
bool ContentCopy::copyNode(const DOMNode* node, ZemDcXmlId::Type idType) {
  ZemDcRef<ZemDcField> targetField;
  ZemDcRef<ZemDcField> sourceField;
  if (!getFields(targetField, sourceField, node, idType)) return rc.isOk();
  if (idType == ZemDcXmlId::ID_ATTR)
    targetField->set(rc, sourceField, options);
  else
    copyChild(targetField, sourceField);
  return rc.isOk();
}

void ContentCopy::copyChild(const ZemDcRef<ZemDcField>& targetField,
                            const ZemDcRef<ZemDcField>& sourceField) {
  // Runs once for each source element, not once for each field, so a repeated element comes here
  // several times with the same name. The source's kind picks the case, and the target's kind or
  // its present value decides within it.
  const ZemDcRepeatingType::Kind sk = ZemDcRepeatingType(*sourceField).getKind();
  const ZemDcRepeatingType::Kind tk = ZemDcRepeatingType(*targetField).getKind();
  switch (sk) {
    case ZemDcRepeatingType::REPEATING:
      if (tk == ZemDcRepeatingType::SCALAR) {
        fail(rc, [&] {
          return ZemDcAssignment::appendFieldsInfo(
              "Assignment between array and scalar is not allowed.", targetField, sourceField);
        });
        return;
      }
      // A repeating source copies one occurrence per call and leaves the index to copyByIndex.
      copyByIndex(targetField, sourceField, tk == ZemDcRepeatingType::LIST);
      return;
    case ZemDcRepeatingType::UNKNOWN:
      if (tk == ZemDcRepeatingType::UNKNOWN) {
        copyByIndex(targetField, sourceField, false);
        return;
      }
      // The first occurrence wins a single target.
      if (tk != ZemDcRepeatingType::REPEATING && targetField->hasActualValue()) return;
      break;
    case ZemDcRepeatingType::SCALAR:
      // The second element of a name declared scalar finds the value that the first one set. For
      // two elements a under a scalar declaration, the first is copied and the second fails. This
      // relies on the target having been emptied before the copy began.
      if (targetField->hasActualValue()) {
        fail(rc, [&] {
          return VobInsert::subst(
              "Mismatch between definition and source XML document. Element %s defined as "
              "scalar.",
              VobTextInsert(sourceField->getName().toString()));
        });
        return;
      }
      break;
    case ZemDcRepeatingType::LIST:
      break;
  }
  targetField->set(rc, sourceField, options);
}

void ContentCopy::copyByIndex(const ZemDcRef<ZemDcField>& targetField,
                              const ZemDcRef<ZemDcField>& sourceField, bool targetIsList) {
  ZemDcRef<ZemDcArray> to;
  ZemDcRef<ZemDcArray> from;
  if (!zemDcViews(rc, targetField, to, sourceField, from, ZEMRC_NOT_ARRAY, "Field is not array."))
    return;
  // The target's present length serves as the index on both sides, since each earlier call added
  // one item. At the third occurrence the length is 2, so item 2 of the source goes to item 2 of
  // the target. Items left over from before the assignment would shift the source index.
  const uint32_t n = to->getLen();
  ZemDcObjectRef occurrence = from->getAt(rc, n, options);
  if (rc.isError()) return;
  // A list takes the occurrence as its item directly. Other arrays hand out the item's field at
  // the position just past the end, and the value is set through that field.
  if (targetIsList) {
    to->setAt(rc, n, occurrence, options);
    return;
  }
  ZemDcObjectRef item = to->getAt(rc, n, options);
  if (rc.isError()) return;
  ZemDcRef<ZemDcXmlField> itemField =
      zemDcView<ZemDcXmlField>(rc, item, 0, ZEMRC_CONVERSION_FAILED, "Conversion impossible.");
  if (itemField) itemField->set(rc, occurrence, options);
}

// Builds the name twice, once as the source knows it and once as the target does, because the two
// sides may differ in namespace mode. A true result guarantees that both fields are set.
bool ContentCopy::getFields(ZemDcRef<ZemDcField>& targetField, ZemDcRef<ZemDcField>& sourceField,
                            const DOMNode* node, ZemDcXmlId::Type idType) {
  const ZemDcXmlName name(node, sNs);
  zemauto_ptr<ZemDcXmlId> sourceId(new ZemDcXmlId(idType, name, -1));
  zemauto_ptr<ZemDcXmlId> targetId;
  if (tNs == sNs) {
    targetId.reset(new ZemDcXmlId(*sourceId));
    // True when the child itself declares the prefix of its own name, for example an element p:a
    // that carries xmlns:p. Only then is the declaration position in the target's name set to 0.
    const bool declHere = tNs && node->getNodeType() == DOMNode::ELEMENT_NODE &&
                          static_cast<const DOMElement*>(node)->hasAttribute(
                              zemNsDeclAttrName(node->getPrefix()).toUString().c_str());
    if (declHere) targetId->setNameDeclPos(0);
  } else if (tNs) {
    // The source has no namespaces, so its whole node name is used with an explicitly empty URI.
    // The callers have already refused names with a colon.
    targetId.reset(new ZemDcXmlId(
        idType,
        ZemDcXmlName(VobUniString(), VobUniString(node->getNodeName()), ZemDcUri(VobUniString())),
        -1));
  } else {
    // getLocalName() is null for nodes made by the DOM calls without namespaces, so the node name
    // stands in for it.
    const XMLCh* local = node->getLocalName() ? node->getLocalName() : node->getNodeName();
    targetId.reset(new ZemDcXmlId(idType, ZemDcXmlName(VobUniString(local), false), -1));
  }
  sourceField = source.getXmlField(rc, sourceId, options);
  if (rc.isError()) return false;
  // The source is looked up first and its errors return at once, so an unknown field seen below
  // comes from the target. That one is forgiven: content for which the target has no field is
  // skipped without a failure.
  targetField = target.getXmlField(rc, targetId, options | kQuietLookup);
  if (rc.getRc() == static_cast<int32_t>(ZEMRC_UNKNOWN_FIELD)) {
    rc.setOk();
    return false;
  }
  return rc.isOk() && targetField && sourceField;
}

}  // namespace

// Neither index is checked, so both must be type fields below 5, as getType returns them.
uint32_t ZemDcXmlFromXmlContentAssignment::getActions(TypeField target, TypeField source) {
  return kActions[target][source];
}

// Mixed is the fallback for an element without a type, for a type that is neither simple nor
// complex, and for a content type outside the table.
ZemDcXmlFromXmlContentAssignment::TypeField ZemDcXmlFromXmlContentAssignment::getType(
    const ZemDcRef<ZemDcXmlElem>& elem) {
  if (elem.isNull()) zemThrowCheck("!elem.isNull()", __LINE__, kFile);
  auto* type = const_cast<ZemSchTypeDef*>(elem->getSchTypeDef());
  if (!type) return TF_MIXED;
  if (type->toSimpleTypeDef()) return TF_SIMPLE_TYPE;
  const ZemSchComplexTypeDef* complex = type->toComplexTypeDef();
  if (!complex) return TF_MIXED;
  // The cast to unsigned lets the single test below 4 catch negative values as well.
  const auto content = static_cast<uint32_t>(complex->getContentType());
  return content < 4 ? kContentTypeToTypeField[content] : TF_MIXED;
}

void ZemDcXmlFromXmlContentAssignment::assign(VobRc& rc, const ZemDcObjectRef& target,
                                              const ZemDcObjectRef& source,
                                              uint32_t options) const {
  // Made before anything changes the target and kept until the nested run has ended, because
  // doAssign reads through it. The field paths of a failure come from the caller's source, not
  // from the copy.
  const ZemDcXmlReadSource from(target, source);
  zemDcRunNested(rc, target, source, options,
                 [&](uint32_t nested) { doAssign(rc, target, from.get(), nested); });
}

void ZemDcXmlFromXmlContentAssignment::doAssign(VobRc& rc, const ZemDcObjectRef& target,
                                                const ZemDcObjectRef& source,
                                                uint32_t options) const {
  ZemDcRef<ZemDcXmlElem> to;
  ZemDcRef<ZemDcXmlElem> from;
  if (!zemDcElemViews(rc, target, to, source, from)) return;
  const uint32_t actions = getActions(getType(to), getType(from));
  if (actions == 0) {
    fail(rc, [&] { return appendFieldsInfo("Conversion impossible.", target, source); });
  }
  ContentCopy copy{rc, *to, *from, options};
  // When the value is the only action, the cleaner is not used and the target changes only through
  // its own set().
  if (actions == ACTION_VALUE) {
    copy.assignValue();
    return;
  }
  // Clears the target before the first step, and copyChild and copyByIndex count on that when they
  // ask for present values and lengths. The object has to live to the end of the function, since
  // its destructor puts the cleaning mark back.
  ZemDcXmlElemCleaner cleaner(to, true, true);
  if (actions & ACTION_VALUE) {
    copy.assignValue();
    if (rc.isError()) return;
  }
  if (actions & ACTION_ATTRIBUTES) {
    copy.assignAttributes();
    if (rc.isError()) return;
  }
  // The mixed bit has an effect only together with the elements bit; it lets text nodes through.
  if (actions & ACTION_ELEMENTS) copy.assignElements((actions & ACTION_MIXED) != 0);
}
