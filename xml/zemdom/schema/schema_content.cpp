// Particles, model groups, wildcards and value constraints.
#include "zemdom/schema_content.h"

#include <xercesc/util/QName.hpp>

#include "schema/pool.h"
#include "vobutil/insert.h"
#include "vobutil/trace_stream.h"
#include "zemdom/schema_decl.h"
#include "zemdom/schema_type.h"
#include "zemdom/xml_schema.h"
#include "zemutil/error_raise.h"
#include "zemutil/rc_names.h"

RAS1_DEFINE_UNIT("ZEM");

using XercesContentNode = xercesc::ContentSpecNode;
using Kind = ZemContentSpecKind;

namespace {

constexpr int32_t kUnbounded = -1;

// Decides whether a nested group may be merged into its parent: with any other bounds, merging
// would lose them.
bool occursOnce(const XercesContentNode& node) {
  return node.getMinOccurs() == 1 && node.getMaxOccurs() == 1;
}

// The process-wide any particle and wildcards.
struct ProcessContent {
  // The wildcards are adopted before the particle, which keeps the address of elementWildcard.
  // That ties the three together, so the struct must stay where it was created.
  ProcessContent() : elementWildcard(false), attributeWildcard(true) {
    elementWildcard.adoptAny(nullptr, false);
    attributeWildcard.adoptAny(nullptr, true);
    anyParticle.adoptAny(&elementWildcard);
  }
  ZemSchWildcard elementWildcard;
  ZemSchWildcard attributeWildcard;
  ZemSchParticle anyParticle;
};

VobMutex g_contentCreation;
VobPoolCtrl g_contentCtrl;

ProcessContent& processContent() {
  return vobPoolGet<ProcessContent>(g_contentCtrl, g_contentCreation, zemSchemaPoolList(),
                                    [] { return new ProcessContent; });
}

}  // namespace

// ---- value constraints

ZemSchValueConstraint* ZemSchValueConstraint::create(ZemXmlSchema* schema,
                                                     const xercesc::XMLAttDef& def) {
  // An attribute without a value has no constraint, which callers see as null.
  if (!def.getValue()) return nullptr;
  auto* constraint = schema->addOrFindValueConstraint(&def);
  if (!constraint->isAdopted()) {
    constraint->setAdopted();
    // Any default type other than Default is stored as fixed, Required_And_Fixed included.
    constraint->m_kind =
        def.getDefaultType() == xercesc::XMLAttDef::Default ? DEFAULT_VALUE : FIXED_VALUE;
    constraint->m_value = def.getValue();
  }
  return constraint;
}

ZemSchValueConstraint* ZemSchValueConstraint::create(ZemXmlSchema* schema,
                                                     const xercesc::SchemaElementDecl& decl) {
  if (!decl.getDefaultValue()) return nullptr;
  auto* constraint = schema->addOrFindValueConstraint(&decl);
  if (!constraint->isAdopted()) {
    constraint->setAdopted();
    // Unlike an attribute, an element has no default type to ask; its misc flags tell fixed from
    // default.
    constraint->m_kind = (decl.getMiscFlags() & 0x4) ? FIXED_VALUE : DEFAULT_VALUE;
    constraint->m_value = decl.getDefaultValue();
  }
  return constraint;
}

// ---- wildcards

ZemSchWildcard* ZemSchWildcard::create(ZemXmlSchema* schema, ZemSchTypeDef* type) {
  // A non-null type asks for the attribute wildcard and also serves as its key, so each type has
  // its own. The element wildcard is keyed by the schema and shared by all its any content.
  const bool isAttribute = type != nullptr;
  if (!schema)
    return isAttribute ? &processContent().attributeWildcard : &processContent().elementWildcard;
  ZemSchWildcard* wildcard =
      schema->addOrFindWildcard(isAttribute ? static_cast<const void*>(type) : schema);
  wildcard->adoptAny(schema, isAttribute);
  return wildcard;
}

ZemSchWildcard* ZemSchWildcard::create(ZemXmlSchema* schema, const xercesc::SchemaAttDef* def) {
  if (!def) return nullptr;
  ZemSchWildcard* wildcard = schema->addOrFindWildcard(def);
  wildcard->adoptSchemaAttDef(schema, *def);
  return wildcard;
}

ZemSchWildcard* ZemSchWildcard::create(ZemXmlSchema* schema, const XercesContentNode* node) {
  // Null for a node that is no wildcard is a normal answer: particle adoption calls this first and
  // goes on to groups and leaves when it gets null.
  if (!node || !Kind::isWildcard(node->getType())) return nullptr;
  ZemSchWildcard* wildcard = schema->addOrFindWildcard(node);
  wildcard->adoptContentSpecNode(schema, *node);
  return wildcard;
}

void ZemSchWildcard::adoptAny(ZemXmlSchema* schema, bool isAttribute) {
  if (isAdopted()) return;
  setAdopted();
  m_constraint = ANY_NAMESPACE;
  // Without a schema there is nothing to check matched content against, so it is skipped. An XML
  // Schema is lax and a DTD strict.
  m_process = !schema ? SKIP : schema->isXmlSchema() ? LAX : STRICT;
  m_schema = schema;
  m_isAttribute = isAttribute;
}

void ZemSchWildcard::adoptContentSpecNode(ZemXmlSchema* schema, const XercesContentNode& node) {
  if (isAdopted()) return;
  setAdopted();
  m_schema = schema;
  // A namespace list arrives as a choice of one wildcard per namespace.
  const XercesContentNode* first = &node;
  // Goes down to the first wildcard of the list, since the choice node's own type says nothing
  // about processing: 20 is 0x14, whose bits would read as kind 4 and lax whatever the members
  // are.
  while (first->getType() == XercesContentNode::Any_NS_Choice && first->getFirst())
    first = first->getFirst();
  const int type = first->getType();
  const int kind =
      node.getType() == XercesContentNode::Any_NS_Choice ? XercesContentNode::Any_NS : type & 0x0F;
  m_constraint = kind == XercesContentNode::Any_Other ? NOT_NAMESPACE
                 : kind == XercesContentNode::Any_NS  ? NAMESPACE_LIST
                                                      : ANY_NAMESPACE;
  // Any_Lax, for example, is 22 or 0x16: the low digit 6 is Any and the 0x10 means lax. A type
  // with neither high bit is strict.
  m_process = (type & 0xF0) == 0x10 ? LAX : (type & 0xF0) == 0x20 ? SKIP : STRICT;
  if (m_constraint == ANY_NAMESPACE) return;
  // Collects the namespaces from the leaves with an explicit stack. A single wildcard is its own
  // leaf. Second children are pushed before first ones, so the first is popped first: ((a, b), c)
  // is recorded as a, b, c.
  std::vector<const XercesContentNode*> pending{&node};
  while (!pending.empty()) {
    const XercesContentNode* current = pending.back();
    pending.pop_back();
    if (!current->getFirst() && !current->getSecond()) {
      if (current->getElement())
        m_namespaces.push_back(schema->getNamespaceUri(current->getElement()->getURI()));
      continue;
    }
    if (current->getSecond()) pending.push_back(current->getSecond());
    if (current->getFirst()) pending.push_back(current->getFirst());
  }
}

void ZemSchWildcard::adoptSchemaAttDef(ZemXmlSchema* schema, const xercesc::SchemaAttDef& def) {
  if (isAdopted()) return;
  setAdopted();
  m_schema = schema;
  m_isAttribute = true;
  if (def.getType() == xercesc::XMLAttDef::Any_Other) {
    m_constraint = NOT_NAMESPACE;
    // For Any_Other the URI in the attribute's name is the excluded namespace, not that of a real
    // attribute.
    m_namespaces.push_back(schema->getNamespaceUri(def.getAttName()->getURI()));
  } else if (def.getType() == xercesc::XMLAttDef::Any_List) {
    m_constraint = NAMESPACE_LIST;
    // Without a list m_namespaces stays empty, and isMatched then accepts no namespace at all.
    if (const auto* list = def.getNamespaceList())
      for (XMLSize_t i = 0; i < list->size(); ++i)
        m_namespaces.push_back(schema->getNamespaceUri(list->elementAt(i)));
  } else {
    m_constraint = ANY_NAMESPACE;
  }
  const auto defaultType = def.getDefaultType();
  m_process = defaultType == xercesc::XMLAttDef::ProcessContents_Lax      ? LAX
              : defaultType == xercesc::XMLAttDef::ProcessContents_Strict ? STRICT
                                                                          : SKIP;
}

// A null URI counts as no namespace. With "urn:a" excluded, "urn:b" matches, while "urn:a" and the
// empty namespace do not. A NAMESPACE_LIST does accept the empty namespace if it has an empty or
// null entry.
bool ZemSchWildcard::isMatched(const XMLCh* uri) const {
  if (m_constraint == ANY_NAMESPACE) return true;
  const std::u16string_view wanted = uri ? uri : u"";
  if (m_constraint == NOT_NAMESPACE && wanted.empty()) return false;
  for (const XMLCh* entry : m_namespaces) {
    const bool equal = std::u16string_view(entry ? entry : u"") == wanted;
    if (m_constraint == NAMESPACE_LIST && equal) return true;
    if (m_constraint == NOT_NAMESPACE && !equal) return true;
  }
  return false;
}

bool ZemSchWildcard::isMatched(const VobSchDecl& decl) const {
  return isMatched(decl.getNamespaceUri());
}

// Computed once and then kept, so globals added to the schema later do not show up. The
// process-wide wildcards have no schema and return an empty list, although they match every
// namespace.
const std::vector<const VobSchDecl*>& ZemSchWildcard::getDeclarationsMatchingWildcard() const {
  if (!m_matchesComputed && m_schema) {
    ZemMutexLock lock(m_schema->getMutex());
    if (!m_matchesComputed) findDeclarationsMatchingWildcard();
  }
  return m_matching;
}

// Needs a non-null m_schema and, as called above, its mutex held. The flag is set last, when the
// list is complete.
void ZemSchWildcard::findDeclarationsMatchingWildcard() const {
  auto take = [this](const VobSchDecl* decl) {
    if (decl && (m_constraint == ANY_NAMESPACE || isMatched(*decl))) m_matching.push_back(decl);
  };
  if (m_isAttribute)
    for (const VobSchAttributeDecl* decl : m_schema->getGlobalAttributes()) take(decl);
  else
    for (const VobSchElementDecl* decl : m_schema->getGlobalElements()) take(decl);
  m_matchesComputed = true;
}

// ---- model groups

ZemSchModelGroup* ZemSchModelGroup::create(ZemXmlSchema* schema, const XercesContentNode* node,
                                           ZemSchTypeDef* type,
                                           const xercesc::ComplexTypeInfo* info) {
  if (!node) return nullptr;
  // Keyed by the parser node, so a node met twice gives the same group, built on the first visit
  // with that visit's type and info.
  ZemSchModelGroup* group = schema->addOrFindModelGroup(node);
  group->adoptContentSpecNode(schema, *node, type, info);
  return group;
}

void ZemSchModelGroup::adoptContentSpecNode(ZemXmlSchema* schema, const XercesContentNode& node,
                                            ZemSchTypeDef* type,
                                            const xercesc::ComplexTypeInfo* info) {
  if (isAdopted()) return;
  setAdopted();
  const int nodeType = node.getType();
  // Any node that is neither a choice nor All, even one that is no group, is treated as a
  // sequence.
  m_compositor = Kind::isChoice(nodeType)             ? CHOICE
                 : nodeType == XercesContentNode::All ? ALL
                                                      : SEQUENCE;
  if (schema->getSchemaType() == VobXmlSchema::DTD)
    processDtdTree(schema, node, type);
  else
    processSchemaTree(schema, node, type, info, 0);
}

// A DTD group is a right-leaning chain of binary nodes.
void ZemSchModelGroup::processDtdTree(ZemXmlSchema* schema, const XercesContentNode& node,
                                      ZemSchTypeDef* type) {
  // Flattens the chain into one list. For (a, b, c), stored as a with (b, c), a is added, the walk
  // moves to (b, c), b is added, and c, having no first child, goes in as the last particle.
  const XercesContentNode* current = &node;
  while (current) {
    const XercesContentNode* first = current->getFirst();
    // A leaf with an empty local part stands for no element and gets no particle.
    const bool unnamedLeaf = first && first->getType() == XercesContentNode::Leaf &&
                             first->getElement() && !*first->getElement()->getLocalPart();
    if (first && !unnamedLeaf)
      m_particles.push_back(ZemSchParticle::create(schema, first, type, nullptr));
    const XercesContentNode* next = current->getSecond();
    if (!next) return;
    const bool firstIsRepeatedGroup =
        first && Kind::isGroup(first->getType()) && !occursOnce(*first);
    // Only a tail of the same type is merged. A choice inside a sequence, or what follows a first
    // child that is a repeated group, becomes one particle with a nested group.
    if (next->getFirst() && next->getType() == current->getType() && !firstIsRepeatedGroup) {
      current = next;
      continue;
    }
    m_particles.push_back(ZemSchParticle::create(schema, next, type, nullptr));
    return;
  }
}

// An XML Schema group is a left-leaning chain; walked without recursion.
void ZemSchModelGroup::processSchemaTree(ZemXmlSchema* schema, const XercesContentNode& node,
                                         ZemSchTypeDef* type, const xercesc::ComplexTypeInfo* info,
                                         int) {
  // Nodes from named model groups count as the same kind as plain ones, so a ModelGroupSequence
  // can merge into a Sequence.
  auto sameGroup = [](const XercesContentNode& a, const XercesContentNode& b) {
    return (Kind::isChoice(a.getType()) && Kind::isChoice(b.getType())) ||
           (Kind::isSequence(a.getType()) && Kind::isSequence(b.getType())) ||
           (a.getType() == XercesContentNode::All && b.getType() == XercesContentNode::All);
  };
  std::vector<const XercesContentNode*> seconds;
  const XercesContentNode* current = &node;
  while (current) {
    // Second children are met from the outside in, and so are replayed backwards at the end. For
    // ((a, b), c) the stack holds c, b; a is added first, then b and c.
    if (current->getSecond()) seconds.push_back(current->getSecond());
    const XercesContentNode* left = current->getFirst();
    // A nested group is merged only if it occurs exactly once. An optional (a, b) inside a
    // sequence keeps its own particle, which carries its bounds of 0 and 1.
    if (left && left->getFirst() && sameGroup(*left, *current) &&
        (occursOnce(*left) || !Kind::isGroup(left->getType()))) {
      current = left;
      continue;
    }
    if (left) m_particles.push_back(ZemSchParticle::create(schema, left, type, info));
    current = nullptr;
  }
  for (auto it = seconds.rbegin(); it != seconds.rend(); ++it)
    m_particles.push_back(ZemSchParticle::create(schema, *it, type, info));
}

// ---- particles

ZemSchParticle* ZemSchParticle::create(ZemXmlSchema* schema, const XercesContentNode* node,
                                       ZemSchTypeDef* type, const xercesc::ComplexTypeInfo* info) {
  // Null means that nothing can appear here: maxOccurs is 0 or the leaf is #PCDATA. Groups store
  // these nulls among their particles, so code that walks the members must test for them.
  if (!node || node->getMaxOccurs() == 0) return nullptr;
  if (node->getType() == XercesContentNode::Leaf && node->getElement() &&
      node->getElement()->getURI() == xercesc::XMLElementDecl::fgPCDataElemId)
    return nullptr;
  ZemSchParticle* particle = schema->addOrFindParticle(node);
  particle->adoptContentSpecNode(schema, *node, type, info);
  return particle;
}

ZemSchParticle* ZemSchParticle::create(ZemXmlSchema* schema) {
  if (!schema) return &processContent().anyParticle;
  // The schema's own address is the key, so each schema has a single any particle, separate from
  // those keyed by nodes.
  ZemSchParticle* particle = schema->addOrFindParticle(schema);
  particle->adoptAny(schema);
  return particle;
}

void ZemSchParticle::adoptAny(ZemXmlSchema* schema) {
  if (!isAdopted()) adoptAny(ZemSchWildcard::create(schema, static_cast<ZemSchTypeDef*>(nullptr)));
}

void ZemSchParticle::adoptAny(const VobSchWildcard* wildcard) {
  if (isAdopted()) return;
  setAdopted();
  // Only the upper bound is set; m_min keeps its initial value.
  m_max = kUnbounded;
  m_wildcard = wildcard;
}

const XMLCh* ZemSchParticle::getQName() const { return m_element ? m_element->getQName() : u""; }

void ZemSchParticle::adoptContentSpecNode(ZemXmlSchema* schema, const XercesContentNode& node,
                                          ZemSchTypeDef* type,
                                          const xercesc::ComplexTypeInfo* info) {
  VOB_TRACE_ENTRY(<< "schema(" << static_cast<void*>(schema) << ") node(" << &node << ") ");
  if (isAdopted()) return;
  // Marked before the term is built, so that content leading back to this node finds it adopted
  // and does not recurse again.
  setAdopted();
  int32_t min = node.getMinOccurs();
  int32_t max = node.getMaxOccurs();
  const XercesContentNode* term = &node;
  // A repetition node only wraps the real term. In a DTD the operator gives the bounds: a? keeps
  // the node's upper bound of 1 and lowers the minimum to 0, and a* becomes 0 to unbounded. In an
  // XML Schema the bounds stand on the wrapped node and replace these.
  if (Kind::isRepetition(node.getType()) && node.getFirst()) {
    if (node.getType() != XercesContentNode::OneOrMore) min = 0;
    if (node.getType() != XercesContentNode::ZeroOrOne) max = kUnbounded;
    term = node.getFirst();
    if (schema->isXmlSchema()) {
      min = term->getMinOccurs();
      max = term->getMaxOccurs();
    }
  }
  m_min = min;
  m_max = max;
  if (schema->isXmlSchema()) {
    // Must come before the leaf test: a wildcard node is not of type Leaf and would otherwise
    // become a model group.
    if (const ZemSchWildcard* wildcard = ZemSchWildcard::create(schema, term)) {
      m_wildcard = wildcard;
      return;
    }
  }
  if (!term->getElement() || term->getType() != XercesContentNode::Leaf) {
    m_modelGroup = ZemSchModelGroup::create(schema, term, type, info);
    return;
  }
  adoptLeaf(schema, *term, type, info);
}

// Binds the particle to the declaration of its element. The lookup also fills in grammar, which is
// made current while the declaration is created and set back on both the normal and the exception
// path.
void ZemSchParticle::adoptLeaf(ZemXmlSchema* schema, const XercesContentNode& node,
                               ZemSchTypeDef* type, const xercesc::ComplexTypeInfo* info) {
  xercesc::Grammar* grammar = nullptr;
  const xercesc::XMLElementDecl* parserDecl =
      schema->findElementDecl(grammar, node.getElement(), info);
  // Raised before the current grammar is switched, so there is nothing to restore.
  if (!parserDecl) {
    const std::string detail =
        VobInsert::subst("Unknown element '%s'", VobUniInsert(node.getElement()->getRawName()));
    zemThrow(VOB_RC(VOBRC_INVALID_OBJECT), VOB_RC(ZEMOP_CORE), detail.c_str(), 0, 337,
             "ZemSchParticle::adoptContentSpecNode", "$Revision: 1.1 $", "zemdom/zemsprop",
             zemBuildDate(), nullptr, VobError::ERROR, 0, nullptr);
  }
  xercesc::Grammar* previous = schema->setCurrentGrammar(grammar);
  try {
    ZemSchElementDecl* decl = ZemSchElementDecl::create(schema, *parserDecl);
    // The cast holds only for XML Schema declarations, so the schema kind must be tested first.
    // Global declarations get no scope, since they belong to no single type.
    if (schema->isXmlSchema() &&
        !static_cast<const xercesc::SchemaElementDecl*>(parserDecl)->isGlobalDecl()) {
      // The local declaration already belongs to another type. Setting the scope on it would take
      // it away from that type, so this one gets a copy of its own, keyed by the content node
      // instead of the parser's declaration.
      if (decl->getZemScope() && decl->getZemScope() != type) {
        ZemSchElementDecl* own = ZemSchElementDecl::create(schema, node);
        own->copy(*decl);
        decl = own;
      }
      decl->setScope(type);
    }
    m_element = decl;
  } catch (...) {
    schema->setCurrentGrammar(previous);
    throw;
  }
  schema->setCurrentGrammar(previous);
}
