// Content-model objects of the XML Schema model: particles, model groups,
// wildcards and value constraints, each adopted once from the parser's
// content-model tree or definitions.
#pragma once

#include <xercesc/framework/XMLAttDef.hpp>
#include <xercesc/validators/common/ContentSpecNode.hpp>
#include <xercesc/validators/schema/SchemaAttDef.hpp>
#include <xercesc/validators/schema/SchemaElementDecl.hpp>

#include <cstdint>
#include <vector>

#include "vobdom/xml_schema.h"
#include "zem_export.h"
#include "zemdom/schema_util.h"

// Models what an element may contain as a tree: a particle carries an occurrence range and points
// to an element, a wildcard or a model group, and a group holds further particles. The static
// create functions take the parser's nodes or definitions, and the private adopt functions fill
// the objects from them. Links between the objects and texts are raw pointers that nothing here
// frees, so whatever they point to must outlive the object holding them. Readers use the const
// interface getters, while the setters allow an object to be filled by hand.
class ZemXmlSchema;
class ZemSchTypeDef;

// A default-constructed object reports DEFAULT_VALUE with empty text, so the absence of a
// constraint has to be expressed by a null pointer to this object, not by an unset one.
class ZEM_EXPORT ZemSchValueConstraint : public VobSchValueConstraint, public ZemSchAdoptable {
 public:
  ZemSchValueConstraint() = default;

  // Null when the definition has no value.
  static ZemSchValueConstraint* create(ZemXmlSchema* schema, const xercesc::XMLAttDef& def);
  static ZemSchValueConstraint* create(ZemXmlSchema* schema,
                                       const xercesc::SchemaElementDecl& decl);

  ValueConstraint getValueConstraint() const override { return m_kind; }
  // Null becomes an empty string, so callers can read the text without a check but cannot tell an
  // unset value from an empty one.
  const XMLCh* getDefaultValue() const override { return m_value ? m_value : u""; }
  void setValueConstraint(ValueConstraint kind) { m_kind = kind; }
  // Keeps the pointer, not a copy; the text must stay alive and unchanged as long as this object
  // is read.
  void setDefaultValue(const XMLCh* value) { m_value = value; }
  ZemUtUserDataContainer& getUserDataContainer() { return m_userData; }

 private:
  ZemUtUserDataContainer m_userData;
  ValueConstraint m_kind = DEFAULT_VALUE;
  const XMLCh* m_value = nullptr;
};

class ZEM_EXPORT ZemSchWildcard : public VobSchWildcard, public ZemSchAdoptable {
 public:
  explicit ZemSchWildcard(bool isAttribute) : m_isAttribute(isAttribute) {}

  // The any wildcard: of attributes with a type, of elements without.
  static ZemSchWildcard* create(ZemXmlSchema* schema, ZemSchTypeDef* type);
  // The three overloads differ only in the pointer type of the second argument, so a bare nullptr
  // is ambiguous; a caller without a type has to pass a null typed as ZemSchTypeDef*.
  static ZemSchWildcard* create(ZemXmlSchema* schema, const xercesc::SchemaAttDef* def);
  // Null unless the node is a wildcard node.
  static ZemSchWildcard* create(ZemXmlSchema* schema, const xercesc::ContentSpecNode* node);

  ConstraintType getConstraintType() const override { return m_constraint; }
  ProcessContents getProcessContents() const override { return m_process; }
  const std::vector<const XMLCh*>& getNamespaceSet() const override { return m_namespaces; }
  // Computed on first request, under the schema's mutex.
  const std::vector<const VobSchDecl*>& getDeclarationsMatchingWildcard() const override;

  bool isMatched(const XMLCh* uri) const;
  bool isMatched(const VobSchDecl& decl) const;
  bool isAttributeWildcard() const { return m_isAttribute; }
  void setConstraintType(ConstraintType constraint) { m_constraint = constraint; }
  void setProcessContents(ProcessContents process) { m_process = process; }

  void adoptAny(ZemXmlSchema* schema, bool isAttribute);

 private:
  void adoptContentSpecNode(ZemXmlSchema* schema, const xercesc::ContentSpecNode& node);
  void adoptSchemaAttDef(ZemXmlSchema* schema, const xercesc::SchemaAttDef& def);
  void findDeclarationsMatchingWildcard() const;

  ConstraintType m_constraint = ANY_NAMESPACE;
  ProcessContents m_process = SKIP;
  std::vector<const XMLCh*> m_namespaces;
  // Mutable because the const getter fills it on demand; callers receive a reference to this very
  // vector, not a copy.
  mutable std::vector<const VobSchDecl*> m_matching;
  // Kept apart from the vector because an empty result is valid: without the flag, a wildcard that
  // matches nothing would look as if it had never been computed.
  mutable bool m_matchesComputed = false;
  bool m_isAttribute;
  ZemXmlSchema* m_schema = nullptr;
};

class ZEM_EXPORT ZemSchModelGroup : public VobSchModelGroup, public ZemSchAdoptable {
 public:
  ZemSchModelGroup() = default;

  static ZemSchModelGroup* create(ZemXmlSchema* schema, const xercesc::ContentSpecNode* node,
                                  ZemSchTypeDef* type, const xercesc::ComplexTypeInfo* info);

  Compositor getCompositor() const override { return m_compositor; }
  // May hold null entries for nodes that give no particle.
  const std::vector<const VobSchParticle*>& getParticles() const override { return m_particles; }
  // Gives direct access for filling the group; code that walks the list must allow for null
  // entries here too.
  std::vector<const VobSchParticle*>& getParticles() { return m_particles; }
  void setCompositor(Compositor compositor) { m_compositor = compositor; }

 private:
  void adoptContentSpecNode(ZemXmlSchema* schema, const xercesc::ContentSpecNode& node,
                            ZemSchTypeDef* type, const xercesc::ComplexTypeInfo* info);
  void processDtdTree(ZemXmlSchema* schema, const xercesc::ContentSpecNode& node,
                      ZemSchTypeDef* type);
  void processSchemaTree(ZemXmlSchema* schema, const xercesc::ContentSpecNode& node,
                         ZemSchTypeDef* type, const xercesc::ComplexTypeInfo* info, int depth);

  // Holds a cast -1 until a compositor is set, so it should not be read as a real compositor
  // before that.
  Compositor m_compositor = static_cast<Compositor>(-1);
  std::vector<const VobSchParticle*> m_particles;
};

class ZEM_EXPORT ZemSchParticle : public VobSchParticle, public ZemSchAdoptable {
 public:
  ZemSchParticle() = default;
  // The range applies to the whole term: (0, 5) lets it be absent or occur up to five times. The
  // values are stored unchecked.
  ZemSchParticle(int32_t minOccurs, int32_t maxOccurs) : m_min(minOccurs), m_max(maxOccurs) {}

  // Null for a null node, a node that may occur 0 times and #PCDATA.
  static ZemSchParticle* create(ZemXmlSchema* schema, const xercesc::ContentSpecNode* node,
                                ZemSchTypeDef* type, const xercesc::ComplexTypeInfo* info);
  // The any particle of the schema (the process-wide one without schema).
  static ZemSchParticle* create(ZemXmlSchema* schema);

  int32_t getMinOccurs() const override { return m_min; }
  int32_t getMaxOccurs() const override { return m_max; }
  const VobSchElementDecl* getElement() const override { return m_element; }
  const VobSchWildcard* getWildcard() const override { return m_wildcard; }
  const VobSchModelGroup* getModelGroup() const override { return m_modelGroup; }
  const XMLCh* getQName() const override;

  void setMinOccurs(int32_t minOccurs) { m_min = minOccurs; }
  void setMaxOccurs(int32_t maxOccurs) { m_max = maxOccurs; }
  // Sets only this pointer. Changing a particle from one kind of term to another also means
  // clearing the old pointer, as the other setters leave it in place too.
  void setElement(const VobSchElementDecl* element) { m_element = element; }
  void setWildcard(const VobSchWildcard* wildcard) { m_wildcard = wildcard; }
  void setModelGroup(const VobSchModelGroup* group) { m_modelGroup = group; }

  void adoptAny(ZemXmlSchema* schema);
  // The any particle over a given element wildcard.
  void adoptAny(const VobSchWildcard* wildcard);

 private:
  void adoptContentSpecNode(ZemXmlSchema* schema, const xercesc::ContentSpecNode& node,
                            ZemSchTypeDef* type, const xercesc::ComplexTypeInfo* info);
  void adoptLeaf(ZemXmlSchema* schema, const xercesc::ContentSpecNode& node, ZemSchTypeDef* type,
                 const xercesc::ComplexTypeInfo* info);

  // An untouched particle means exactly one occurrence, 1..1.
  int32_t m_min = 1;
  int32_t m_max = 1;
  const VobSchElementDecl* m_element = nullptr;
  const VobSchWildcard* m_wildcard = nullptr;
  const VobSchModelGroup* m_modelGroup = nullptr;
};

// The content-model node kinds of Xerces-C 3.2 seen as the model sees them.
struct ZEM_EXPORT ZemContentSpecKind {
  // Choice and sequence, including the 3.2 model-group variants.
  static bool isChoice(int type);
  static bool isSequence(int type);
  // An all node is a group yet neither choice nor sequence, so a group that fails isChoice is not
  // necessarily a sequence.
  static bool isGroup(int type);  // choice, sequence or all
  static bool isWildcard(int type);
  static bool isRepetition(int type);  // ?, *, +
};
