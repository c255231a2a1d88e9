// ZemXmlSchemaTraversal: walks the schema model of a document from its root
// element declaration and writes a sample instance through a ZemDomFiller:
// every declared attribute, children in the order and number the content
// models allow (three of an open repetition), a sample text for simple
// content, and the first exit of a recursive content model taken once it
// has unfolded about two levels. A declaration is generated once and copied
// where it is used again. A walk nested deeper than kMaxDepth elements fails
// as a cycle: some recursions never reach the count of their exit.
#pragma once
#include <xercesc/dom/DOMElement.hpp>

#include <map>
#include <memory>
#include <string>

#include "vobdom/xml_schema.h"
#include "vobutil/uni_string.h"
#include "xmlsample/dom_filler.h"
#include "xmlsample/gen_state.h"
#include "zemdom/xml_schema.h"

class ZemXmlSchemaTraversal {
 public:
  explicit ZemXmlSchemaTraversal(const ZemXmlSchema& schema);
  ZemXmlSchemaTraversal(const ZemXmlSchemaTraversal&) = delete;
  ZemXmlSchemaTraversal& operator=(const ZemXmlSchemaTraversal&) = delete;
  ~ZemXmlSchemaTraversal();

  // Generates the document element below the filler's document. A cycle
  // without exit, or a walk deeper than kMaxDepth elements, raises
  // VOBRC_INVALID_OBJECT naming both elements.
  void traverse(ZemDomFiller& filler);

  // How often an item of the range is written: its minimum, but at least
  // 3, and not more than its maximum.
  static uint32_t getRepetition(const ZemUtRange& range);

  static constexpr const char16_t* kMixedText = u"__Text node for mixed content__";
  // Elements generated inside one another, the document element included.
  static constexpr int kMaxDepth = 256;

 private:
  enum Result { FAILED = 0, GENERATED = 1, SKIPPED = 2, LEAVE_EMPTY = 3, MAKE_NIL = 4 };
  using Node = xercesc::DOMNode;

  ZemGenElementState* addOrFindState(ZemGenState* parent, const VobSchElementDecl& decl,
                                     const ZemUtRange& range, int index);
  ZemGenContentState* addOrFindContentState(const void* key, ZemGenElementState* owner,
                                            ZemGenState* parent, const VobSchModelGroup* group,
                                            const ZemUtRange& range, int index, bool* made);

  // An abstract declaration is written as the member of its substitution
  // group that stands for it.
  int traverseElementDecl(Node* parent, ZemGenElementState* owner, ZemGenState* parentState,
                          const VobSchElementDecl& declared, const ZemUtRange& range, int index);
  // The result a re-entered element takes before it is created: -1 to
  // generate it in full, else the result (the preset ones create it).
  int reenter(ZemGenElementState* owner, ZemGenState* parentState, ZemGenElementState& state,
              const VobSchElementDecl& decl, bool* create);
  int traverseSimpleType(xercesc::DOMElement* element, ZemGenElementState& state);
  int traverseComplexType(xercesc::DOMElement* element, ZemGenElementState& state,
                          const VobSchComplexTypeDef& type);
  int traverseParticle(Node* node, ZemGenElementState* owner, ZemGenState* parentState,
                       const VobSchParticle* particle, int index);
  int traverseModelGroup(Node* node, ZemGenElementState* owner, ZemGenState* parentState,
                         const VobSchModelGroup& group, const ZemUtRange& range, int index);
  int traverseSeqModel(Node* node, ZemGenElementState* owner, ZemGenContentState& state,
                       const VobSchModelGroup& group, const ZemUtRange& range);
  int traverseChoiceModel(Node* node, ZemGenElementState* owner, ZemGenChoiceState& state,
                          const VobSchModelGroup& group, const ZemUtRange& range);
  int traverseDtdElementContent(Node* node, ZemGenElementState* owner,
                                ZemGenElementState& elementState, const VobSchParticle& particle,
                                const ZemUtRange& range, int index);
  int traverseWildcard(Node* node, ZemGenElementState* owner, ZemGenState* parentState,
                       const VobSchWildcard& wildcard, const ZemUtRange& range, int index);

  // Copies the node (as element) or its children after the first occurrence
  // (copy false) or for every occurrence (copy true).
  void updateDomTree(Node* parent, Node* node, const ZemUtRange& range, bool asElement, bool copy);
  VobUniString generateData(const VobSchDecl& decl);
  void addAttribute(xercesc::DOMElement* element, const VobSchAttributeDecl& decl);
  void addMixedContentNode(xercesc::DOMElement* element);
  void setNillable(xercesc::DOMElement* element);
  void setRootAttributes();
  [[noreturn]] void raiseCycle();
  // Fails the generation with the message (VOBRC_INVALID_OBJECT).
  [[noreturn]] void raiseSampleError(const std::string& message);

  const ZemXmlSchema& m_schema;
  ZemDomFiller* m_filler = nullptr;
  std::map<const void*, std::unique_ptr<ZemGenState>> m_states;
  const VobSchElementDecl* m_cycleOwner = nullptr;
  const VobSchElementDecl* m_cycleElement = nullptr;
  int32_t m_valueCounter = 0;
  int m_depth = 0;
  // Set once the walk went too deep: every element fails from then on.
  bool m_tooDeep = false;
};
