// ZemXmlSchemaTraversal: the element level of sample XML generation
// (elements, their types, attributes, recursion exits) and the document's
// namespace declarations.
#include "xmlsample/schema_traversal.h"

#include <xercesc/dom/DOMText.hpp>
#include <xercesc/util/XMLUni.hpp>
#include <xercesc/validators/schema/SchemaSymbols.hpp>

#include <algorithm>
#include <string>

#include "vobutil/return_codes.h"
#include "vobutil/text_conversion.h"
#include "vobutil/trace_stream.h"
#include "xmlsample/sample_checks.h"
#include "zemdata/xml_type_info.h"
#include "zemdom/schema_type.h"
#include "zemutil/error_raise.h"
#include "zemutil/rc_names.h"
#include "zemutil/return_codes.h"

RAS1_DEFINE_UNIT("ZEMMDR");

namespace {

std::string mbcs(const XMLCh* text) {
  return text ? vobToMbcs(text, VOB_NUL_TERMINATED, false) : std::string();
}

// One more element in progress for its lifetime.
class DepthGuard {
 public:
  explicit DepthGuard(int& depth) : m_depth(depth) { ++m_depth; }
  DepthGuard(const DepthGuard&) = delete;
  DepthGuard& operator=(const DepthGuard&) = delete;
  // Runs on exceptions too, so the depth stays balanced on each way out.
  ~DepthGuard() { --m_depth; }

 private:
  int& m_depth;
};

}  // namespace

ZemXmlSchemaTraversal::ZemXmlSchemaTraversal(const ZemXmlSchema& schema) : m_schema(schema) {}

ZemXmlSchemaTraversal::~ZemXmlSchemaTraversal() = default;

// Aims at three occurrences, raised to the minimum and cut to the maximum: (1,1) gives 1, (2,10)
// gives 3, (5,10) gives 5 and (0,0) gives 0.
uint32_t ZemXmlSchemaTraversal::getRepetition(const ZemUtRange& range) {
  return std::min(std::max(range.getMin(), 3u), range.getMax());
}

// Sets m_filler, which the other steps write through, so this is the entry point. The namespace
// declarations come last because they need the root element to exist.
void ZemXmlSchemaTraversal::traverse(ZemDomFiller& filler) {
  VOB_TRACE_ENTRY(<< "");
  m_filler = &filler;
  const VobSchElementDecl* root = m_schema.getRootElementDecl();
  if (!root) {
    zemThrow(VOBRC_INVALID_OBJECT, zemGetRcName(VOBRC_INVALID_OBJECT), ZEMOP_CORE, "ZEMOP_CORE",
             "The schema declares no root element", 0, __LINE__, "ZemXmlSchemaTraversal::traverse",
             "$Revision: 1.1 $", "zemdom/zemschtr", zemBuildDate(), nullptr, VobError::ERROR, 0,
             nullptr);
  }
  // A wildcard swallows its children's results, so the depth failure is
  // looked at here too.
  if (traverseElementDecl(filler.getDocument(), nullptr, nullptr, *root, ZemUtRange(1, 1), 0) ==
          FAILED ||
      m_tooDeep)
    raiseCycle();
  setRootAttributes();
  if (trc.entryTraced()) trc.os(__LINE__) << "Return - " << std::flush;
}

void ZemXmlSchemaTraversal::raiseCycle() {
  VOB_TRACE_ENTRY(<< "");
  // A required choice without alternatives fails with no cycle recorded.
  const std::string owner = m_cycleOwner ? mbcs(m_cycleOwner->getQName()) : "?";
  const std::string element = m_cycleElement ? mbcs(m_cycleElement->getQName()) : "?";
  raiseSampleError("Element '" + owner + "' contains a cyclic reference to element '" + element +
                   "'");
}

void ZemXmlSchemaTraversal::raiseSampleError(const std::string& message) {
  VOB_TRACE_ENTRY(<< "");
  if (trc.entryTraced()) trc.os(__LINE__) << message << std::flush;
  zemThrow(VOBRC_INVALID_OBJECT, zemGetRcName(VOBRC_INVALID_OBJECT), ZEMOP_CORE, "ZEMOP_CORE",
           message.c_str(), 0, __LINE__, "ZemXmlSchemaTraversal::traverse", "$Revision: 1.1 $",
           "zemdom/zemschtr", zemBuildDate(), nullptr, VobError::ERROR, 0, nullptr);
}

// The state is keyed by the declaration's address, so each reference to an element, a recursive
// one included, meets the same state. m_states owns it; the parent only records a pointer.
ZemGenElementState* ZemXmlSchemaTraversal::addOrFindState(ZemGenState* parent,
                                                          const VobSchElementDecl& decl,
                                                          const ZemUtRange& range, int index) {
  std::unique_ptr<ZemGenState>& slot = m_states[&decl];
  if (!slot) slot = std::make_unique<ZemGenElementState>(&decl);
  auto* state = static_cast<ZemGenElementState*>(slot.get());
  if (parent) parent->setContentState(state, range, index);
  return state;
}

// Three cases: a completed element is copied, one met for the first time is built, and one reached
// again before completion goes through reenter, which looks for a way out of the recursion. A nil
// or emptied element is reported as GENERATED, so the caller need not tell them apart.
int ZemXmlSchemaTraversal::traverseElementDecl(Node* parent, ZemGenElementState* owner,
                                               ZemGenState* parentState,
                                               const VobSchElementDecl& declared,
                                               const ZemUtRange& range, int index) {
  // Once the depth limit has been hit, each further element fails at once and the recursion
  // unwinds.
  if (m_tooDeep) return FAILED;
  // An abstract element never stands in a document: a member of its
  // substitution group does.
  const VobSchElementDecl* standIn = zemsample::standInFor(declared);
  if (!standIn)
    raiseSampleError("Element '" + mbcs(declared.getQName()) +
                     "' is abstract and no element of its substitution group can stand for it");
  const VobSchElementDecl& decl = *standIn;
  ZemGenElementState& state = *addOrFindState(parentState, decl, range, index);
  // Nothing generated here stands under this parent yet, so the full repetition is copied, not one
  // less.
  if (state.isCompleted()) {
    updateDomTree(parent, state.getDomNode(), range, true, true);
    return GENERATED;
  }
  // A value of -1 means undecided: the content is still to be built. A result from reenter skips
  // the building.
  int result = -1;
  if (state.getUsageCount() > 1) {
    bool create = true;
    result = reenter(owner, parentState, state, decl, &create);
    // No element is made; the parent gets the result and deals with the missing child.
    if (!create) return result;
  }
  // Applies only when content would be built, so a nil or empty ending is still possible at the
  // limit.
  if (result < 0 && m_depth == kMaxDepth) {
    m_cycleOwner = owner ? owner->getSchElement() : nullptr;
    m_cycleElement = &decl;
    m_tooDeep = true;
    return FAILED;
  }
  // Attached before its content is built, so the document element already exists when a nested nil
  // element needs to declare a namespace on it. A failure takes it out again below.
  xercesc::DOMElement* element = m_filler->addElement(parent, decl);
  if (result < 0) {
    const DepthGuard nested(m_depth);
    const VobSchTypeDef* type = decl.getType();
    const VobSchComplexTypeDef* complex = type ? type->castToComplexTypeDef() : nullptr;
    result = type && type->getTypeDefType() == VobSchTypeDef::COMPLEX_TYPE && complex
                 ? traverseComplexType(element, state, *complex)
                 : traverseSimpleType(element, state);
  }
  // Worked out before the switch, which turns LEAVE_EMPTY and MAKE_NIL into GENERATED. A nil
  // element must not get text.
  const bool mixedText = state.isMixed() && (result == GENERATED || result == LEAVE_EMPTY);
  switch (result) {
    case FAILED:
      m_filler->removeNode(element);
      break;
    // The element is the first occurrence and the copies fill up the rest: range (1,3) gives it
    // plus two. It then becomes the template for later references.
    case GENERATED:
      updateDomTree(parent, element, range, true, false);
      state.setCompleted();
      state.setDomNode(element);
      break;
    // Neither this case nor the nil one marks the state completed or stores the node. Otherwise
    // the shortened inner element would become the template, although the outer occurrence of the
    // same declaration is still being filled.
    case LEAVE_EMPTY:
      m_filler->cleanNode(element);
      result = GENERATED;
      break;
    // The xsi:nil attribute survives the cleaning, which removes children only.
    case MAKE_NIL:
      setNillable(element);
      m_filler->cleanNode(element);
      result = GENERATED;
      break;
    default:
      break;
  }
  // After the copies: only the first occurrence carries the text.
  if (mixedText) addMixedContentNode(element);
  return result;
}

// Decides how a recursion ends. With create left true the caller makes the element and applies the
// returned result, where -1 means building one more level; with create false no element is made.
int ZemXmlSchemaTraversal::reenter(ZemGenElementState* owner, ZemGenState* parentState,
                                   ZemGenElementState& state, const VobSchElementDecl& decl,
                                   bool* create) {
  // Both queries come before the counters are read, because they record the exits that the
  // counters belong to.
  const ZemGenState::ExitPoint parentExit =
      parentState ? parentState->getExitPointState() : ZemGenState::NO_EXIT;
  const ZemGenState::ExitPoint elementExit = state.getExitPointState();
  // Neither the parent nor the element can stop, so no finite document exists along this path. The
  // pair is kept for the error message.
  if (parentExit == ZemGenState::NO_EXIT && elementExit == ZemGenState::NO_EXIT) {
    m_cycleOwner = owner ? owner->getSchElement() : nullptr;
    m_cycleElement = &decl;
    *create = false;
    return FAILED;
  }
  // What the element can do by itself: become nil or stay empty. An exit deeper inside leaves -1,
  // so the content is built and the exit is taken further down.
  const int preset = elementExit == ZemGenState::NILLABLE   ? MAKE_NIL
                     : elementExit == ZemGenState::OPTIONAL ? LEAVE_EMPTY
                                                            : -1;
  const bool exitFound = elementExit == ZemGenState::NILLABLE ||
                         elementExit == ZemGenState::OPTIONAL ||
                         elementExit == ZemGenState::EXIT_IN_CONTENT;
  // Each question advances the counter: a recursion unfolds about two levels.
  const int first = state.getExitPointInContentCount();
  // With a fresh counter, the first re-entry reads 1 and returns the preset. The second reads 2,
  // asks again below and gets 3, so the parent's exit decides.
  if (exitFound && first < 2) return preset;
  // Without a recorded exit the count stays 0 and the preset is returned each time; if that is -1,
  // the depth limit is what ends the recursion.
  if (state.getExitPointInContentCount() < 2) return preset;
  switch (parentExit) {
    case ZemGenState::NILLABLE:
      *create = false;
      return MAKE_NIL;
    case ZemGenState::OPTIONAL:
      *create = false;
      return LEAVE_EMPTY;
    // SKIPPED tells the parent that this particle produced nothing.
    case ZemGenState::EXIT_IN_CONTENT:
      *create = false;
      return SKIPPED;
    default:
      return preset;
  }
}

// The value comes from the element declaration, so a default given there is used. Complex types
// with simple content end here as well.
int ZemXmlSchemaTraversal::traverseSimpleType(xercesc::DOMElement* element,
                                              ZemGenElementState& state) {
  const VobUniString value = generateData(*state.getSchElement());
  m_filler->setText(element, value.c_str());
  return GENERATED;
}

int ZemXmlSchemaTraversal::traverseComplexType(xercesc::DOMElement* element,
                                               ZemGenElementState& state,
                                               const VobSchComplexTypeDef& type) {
  if (!element->hasAttributes()) {
    for (const VobSchAttributeDecl* attribute : type.getAttributes())
      if (attribute) addAttribute(element, *attribute);
    // One attribute is enough to show a wildcard. It is taken only from a wildcard that names its
    // namespaces and has matching declarations; the emptiness test also guards the front() call.
    const VobSchWildcard* wildcard = type.getAttributeWildcard();
    if (wildcard && !wildcard->getNamespaceSet().empty() &&
        wildcard->getConstraintType() != VobSchWildcard::NOT_NAMESPACE &&
        !wildcard->getDeclarationsMatchingWildcard().empty()) {
      const VobSchAttributeDecl* first =
          wildcard->getDeclarationsMatchingWildcard().front()->castToAttributeDecl();
      if (first) addAttribute(element, *first);
    }
    state.setAttrCompleted();
  }
  switch (type.getContentType()) {
    // Simple content without a simple type of its own falls through to the particle below.
    case VobSchComplexTypeDef::SIMPLE:
      if (type.getContentSimpleType()) return traverseSimpleType(element, state);
      break;
    case VobSchComplexTypeDef::EMPTY:
      return GENERATED;
    default:
      break;
  }
  // The element's state is passed both as owner and as parent, so the content's state is recorded
  // in it.
  return traverseParticle(element, &state, &state, type.getContent(), 0);
}

// With copy false the node already stands as the first occurrence, so one copy less is made:
// (5,10) gives 4 instead of 5. The count is unsigned, hence the test for 0 before subtracting.
// With asElement false the node is only a container, and its children are repeated.
void ZemXmlSchemaTraversal::updateDomTree(Node* parent, Node* node, const ZemUtRange& range,
                                          bool asElement, bool copy) {
  uint32_t count = getRepetition(range);
  if (!copy) count = count > 0 ? count - 1 : 0;
  if (!node) return;
  if (!asElement) {
    m_filler->addContent(parent, node, count);
    return;
  }
  for (uint32_t i = 0; i < count; ++i) m_filler->addElement(parent, node);
}

// A value constraint is used as it stands and skips the pattern test; a missing type gives empty
// text. Otherwise the type's sample value is tested and a refused one raises an error.
VobUniString ZemXmlSchemaTraversal::generateData(const VobSchDecl& decl) {
  if (const VobSchValueConstraint* constraint = decl.getValueConstraint()) {
    const XMLCh* value = constraint->getDefaultValue();
    return VobUniString(value ? value : u"");
  }
  const VobSchTypeDef* type = decl.getType();
  if (!type) return VobUniString(u"");
  ZemDcXmlTypeInfo& info =
      ZemDcXmlTypeInfo::getTypeInfo(ZemSchTypeDef::cast(const_cast<VobSchTypeDef&>(*type)));
  const XMLCh* name =
      m_schema.getSchemaType() == VobXmlSchema::DTD ? decl.getQName() : decl.getName();
  VobUniString value = info.getSampleValue(VobUniString(name ? name : u""), m_valueCounter);
  // A sample its type refuses would make an invalid document.
  const std::string refusing = zemsample::patternRefusing(type, value);
  if (!refusing.empty())
    raiseSampleError("No sample value for '" + mbcs(decl.getQName()) + "': '" +
                     mbcs(value.c_str()) + "' does not match the pattern '" + refusing +
                     "' of its type");
  return value;
}

void ZemXmlSchemaTraversal::addAttribute(xercesc::DOMElement* element,
                                         const VobSchAttributeDecl& decl) {
  const VobUniString value = generateData(decl);
  m_filler->setAttribute(element, decl.getQName(), value.c_str());
}

// With no first child insertBefore appends, so an element that was just emptied also gets its
// text.
void ZemXmlSchemaTraversal::addMixedContentNode(xercesc::DOMElement* element) {
  xercesc::DOMNode* text = m_filler->getDocument()->createTextNode(kMixedText);
  element->insertBefore(text, element->getFirstChild());
}

void ZemXmlSchemaTraversal::setNillable(xercesc::DOMElement* element) {
  // The marker is only read with its namespace declared: the document
  // element carries it.
  m_filler->setAttributeNS(element, xercesc::SchemaSymbols::fgURI_XSI, u"xsi:nil", u"true");
  // Uses the document's root rather than the element's ancestors, since the element may be under
  // construction in a fragment. Setting the declaration again just replaces it with the same
  // value.
  if (xercesc::DOMElement* root = m_filler->getRootElement())
    m_filler->setAttributeNS(root, xercesc::XMLUni::fgXMLNSURIName, u"xmlns:xsi",
                             xercesc::SchemaSymbols::fgURI_XSI);
}

// Declares the namespace of each grammar on the root: prefix po gives xmlns:po, an empty prefix or
// a null grammar gives the default xmlns. A grammar without a namespace is passed over, as there
// is nothing to bind.
void ZemXmlSchemaTraversal::setRootAttributes() {
  xercesc::DOMElement* root = m_filler->getRootElement();
  if (!root) return;
  for (const auto& [uri, grammar] : m_schema.getGrammarInfo()) {
    if (uri.length() == 0) continue;
    std::u16string name = u"xmlns";
    if (grammar && grammar->getPrefix().length() > 0)
      name += u":" + std::u16string(grammar->getPrefix().data(), grammar->getPrefix().length());
    // DOM accepts names starting with xmlns only together with the XMLNS namespace URI; another
    // URI raises a namespace error.
    m_filler->setAttributeNS(root, xercesc::XMLUni::fgXMLNSURIName, name.c_str(),
                             std::u16string(uri.data(), uri.length()).c_str());
  }
}
