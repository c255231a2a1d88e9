// The abstract model of the XML Schema (or DTD) behind an XML document
// definition of the repository. Implementations live in the XML core and in
// the record-format library zemmdr; this library only declares them and
// finds zemmdr's factory. All texts, lists and model objects returned
// belong to the model.
#pragma once

#include <xercesc/util/XercesDefs.hpp>

#include <cstdint>
#include <utility>
#include <vector>

#include "vobdom_export.h"

// Describes a schema through abstract interfaces that a reader walks from VobXmlSchema: element
// declarations lead to their types, complex types to attributes and content particles, and a
// particle to an element, a wildcard or a nested group. Declarations and types are often handed
// out as their base interface, and the castTo methods lead from there to the derived one. The
// interfaces hold no data of their own, so all state lives in the implementing classes.
class VobXmlDocDef;
class VobSchElementDecl;
class VobSchAttributeDecl;
class VobSchComplexTypeDef;
class VobSchSimpleTypeDef;
class VobSchValueConstraint;
class VobSchParticle;
class VobSchModelGroup;
class VobSchWildcard;
class VobSchDecl;

// Protected construction and copying that copy nothing, a public virtual
// destructor: the shape every model interface has. A derived interface
// copies its base (no variadic macro: C++17 users build -pedantic too).
#define VOB_SCHEMA_INTERFACE_SHAPE(Class, copyBase)   \
 protected:                                           \
  Class() = default;                                  \
  Class(const Class& other) copyBase { (void)other; } \
  Class& operator=(const Class&) { return *this; }    \
                                                      \
 public:                                              \
  virtual ~Class() {}
// The empty second argument leaves the copy constructor without an initialiser list, as a root
// interface has no base to copy.
#define VOB_SCHEMA_INTERFACE(Class) VOB_SCHEMA_INTERFACE_SHAPE(Class, )
// The word other in the initialiser is pasted as text and binds to the copy constructor's
// parameter of that name, so the two must be renamed together.
#define VOB_SCHEMA_DERIVED_INTERFACE(Class, Base) VOB_SCHEMA_INTERFACE_SHAPE(Class, : Base(other))

class VOBDOM_EXPORT VobXmlSchema {
  // The macro ends with "public:", so what follows it is public although the class opens as
  // private. Moving members above it would hide them.
  VOB_SCHEMA_INTERFACE(VobXmlSchema)
  enum SchemaType { NO_SCHEMA = 0, DTD = 1, XML_SCHEMA = 2 };
  enum SchemaUpdateStatus { DOC_NAME_CHANGED = 0, SCHEMA_REBUILT = 1, UNCHANGED = 2 };

  // A new model of the definition, made by zemmdr's zemCreateVobXmlSchema;
  // the caller owns it. zemmdr is loaded once per process; a failed load
  // (VOBRC_SHLIB_ERROR) is raised again by every later call.
  static VobXmlSchema* getXmlSchema(const VobXmlDocDef& definition);

  // Works on the existing model, unlike getXmlSchema, which makes a new one. The interface does
  // not promise that pointers taken earlier outlive a SCHEMA_REBUILT result, so read them again
  // after it.
  virtual SchemaUpdateStatus update(const VobXmlDocDef& definition) = 0;
  virtual SchemaType getSchemaType() const = 0;
  virtual const VobSchElementDecl* getRootElementDecl() const = 0;
  virtual const std::vector<const VobSchElementDecl*>& getGlobalElements() const = 0;
  virtual const std::vector<const XMLCh*>& getGlobalElementNames() const = 0;
  virtual bool getHandleNamespaces() const = 0;
};

class VOBDOM_EXPORT VobSchTypeDef {
  VOB_SCHEMA_INTERFACE(VobSchTypeDef)
  enum TypeDef { SIMPLE_TYPE = 0, COMPLEX_TYPE = 1 };

  virtual const XMLCh* getName() const = 0;
  virtual const XMLCh* getQName() const = 0;
  virtual const XMLCh* getNamespaceUri() const = 0;
  virtual const VobSchTypeDef* getBaseType() const = 0;
  virtual const XMLCh* getDocumentation() const = 0;
  virtual TypeDef getTypeDefType() const = 0;
  // Use this or its sibling to go down to the derived interface: the derived ones inherit
  // virtually, and C++ does not allow static_cast from a virtual base.
  virtual const VobSchComplexTypeDef* castToComplexTypeDef() const = 0;
  virtual const VobSchSimpleTypeDef* castToSimpleTypeDef() const = 0;
};

class VOBDOM_EXPORT VobSchDecl {
  VOB_SCHEMA_INTERFACE(VobSchDecl)
  enum DeclType { ELEMENT_DECL = 0, ATTRIBUTE_DECL = 1 };

  virtual const XMLCh* getName() const = 0;
  virtual const XMLCh* getNamespaceUri() const = 0;
  virtual const VobSchTypeDef* getType() const = 0;
  virtual const VobSchComplexTypeDef* getScope() const = 0;
  // Returns the constraint object; the method of the same name on that object returns the enum
  // telling default from fixed.
  virtual const VobSchValueConstraint* getValueConstraint() const = 0;
  virtual const XMLCh* getDocumentation() const = 0;
  virtual const XMLCh* getQName() const = 0;
  virtual DeclType getDeclType() const = 0;
  virtual const VobSchAttributeDecl* castToAttributeDecl() const = 0;
  virtual const VobSchElementDecl* castToElementDecl() const = 0;
};

// Virtual inheritance lets an implementing class combine this interface with a shared
// implementation of VobSchDecl and still hold a single VobSchDecl. The most derived class
// constructs that base, so the base initialiser in this abstract class's copy constructor does not
// run.
class VOBDOM_EXPORT VobSchAttributeDecl : public virtual VobSchDecl {
  VOB_SCHEMA_DERIVED_INTERFACE(VobSchAttributeDecl, VobSchDecl)
  virtual bool getRequired() const = 0;
};

class VOBDOM_EXPORT VobSchElementDecl : public virtual VobSchDecl {
  VOB_SCHEMA_DERIVED_INTERFACE(VobSchElementDecl, VobSchDecl)
  virtual bool getNillable() const = 0;
  virtual const VobSchElementDecl* getSubstitutionGroup() const = 0;
  virtual int32_t getSubstitutionGroupExclusion() const = 0;
  virtual int32_t getDisallowedSubstitution() const = 0;
  virtual bool getAbstract() const = 0;
  virtual const std::vector<const VobSchElementDecl*>& getSubstitutionElements() const = 0;
};

class VOBDOM_EXPORT VobSchComplexTypeDef : public virtual VobSchTypeDef {
  VOB_SCHEMA_DERIVED_INTERFACE(VobSchComplexTypeDef, VobSchTypeDef)
  enum ContentType { EMPTY = 0, SIMPLE = 1, MIXED = 2, ELEMENT_ONLY = 3 };

  virtual int32_t getDerivationMethod() const = 0;
  virtual int32_t getFinal() const = 0;
  virtual bool getAbstract() const = 0;
  virtual const std::vector<const VobSchAttributeDecl*>& getAttributes() const = 0;
  virtual const VobSchWildcard* getAttributeWildcard() const = 0;
  // Tells which content getter applies: in XML Schema, SIMPLE content has a simple type, MIXED and
  // ELEMENT_ONLY content has a particle, and EMPTY has neither.
  virtual ContentType getContentType() const = 0;
  virtual const VobSchSimpleTypeDef* getContentSimpleType() const = 0;
  virtual const VobSchParticle* getContent() const = 0;
  virtual int32_t getProhibitedSubstitutions() const = 0;
};

class VOBDOM_EXPORT VobSchSimpleTypeDef : public virtual VobSchTypeDef {
  VOB_SCHEMA_DERIVED_INTERFACE(VobSchSimpleTypeDef, VobSchTypeDef)
  // Built-in datatype flags: bit n stands for 2 to the power n.
  enum BuiltinDatatype : uint64_t {
    // Flags combine with |, which yields a uint64_t rather than this enum: DT_STRING | DT_TOKEN is
    // 4 + 16 = 20. Bit 0 belongs to no datatype.
    DT_ANY_SIMPLE_TYPE = 1ull << 1,
    DT_STRING = 1ull << 2,
    DT_NORMALIZED_STRING = 1ull << 3,
    DT_TOKEN = 1ull << 4,
    DT_LANGUAGE = 1ull << 5,
    DT_NAME = 1ull << 6,
    DT_NCNAME = 1ull << 7,
    DT_ID = 1ull << 8,
    DT_IDREF = 1ull << 9,
    DT_ENTITY = 1ull << 10,
    DT_NMTOKEN = 1ull << 11,
    DT_BOOLEAN = 1ull << 12,
    DT_BASE64_BINARY = 1ull << 13,
    DT_HEX_BINARY = 1ull << 14,
    DT_FLOAT = 1ull << 15,
    DT_DECIMAL = 1ull << 16,
    DT_INTEGER = 1ull << 17,
    DT_NON_POSITIVE_INTEGER = 1ull << 18,
    DT_NEGATIVE_INTEGER = 1ull << 19,
    DT_LONG = 1ull << 20,
    DT_INT = 1ull << 21,
    DT_SHORT = 1ull << 22,
    DT_BYTE = 1ull << 23,
    DT_NON_NEGATIVE_INTEGER = 1ull << 24,
    DT_UNSIGNED_LONG = 1ull << 25,
    DT_UNSIGNED_INT = 1ull << 26,
    DT_UNSIGNED_SHORT = 1ull << 27,
    DT_UNSIGNED_BYTE = 1ull << 28,
    DT_POSITIVE_INTEGER = 1ull << 29,
    DT_DOUBLE = 1ull << 30,
    DT_ANY_URI = 1ull << 31,
    // From here on the flags need more than 32 bits: 1ull << 32 is 4294967296, which turns into 0
    // in a uint32_t, so masks must stay uint64_t.
    DT_QNAME = 1ull << 32,
    DT_NOTATION = 1ull << 33,
    DT_DURATION = 1ull << 34,
    DT_DATE_TIME = 1ull << 35,
    DT_TIME = 1ull << 36,
    DT_DATE = 1ull << 37,
    DT_G_YEAR_MONTH = 1ull << 38,
    DT_G_YEAR = 1ull << 39,
    DT_G_MONTH_DAY = 1ull << 40,
    DT_G_DAY = 1ull << 41,
    DT_G_MONTH = 1ull << 42
  };

  virtual int32_t getVariety() const = 0;
  // A list despite the singular name: in XML Schema a list type has one item type, but a union has
  // several member types.
  virtual const std::vector<const VobSchSimpleTypeDef*>& getItemType() const = 0;
  // A vector of pairs keeps order and allows repeats, which a map would not; XML Schema lets a
  // type carry several pattern facets. The texts are pointers, so compare their contents, not the
  // pointers.
  virtual const std::vector<std::pair<const XMLCh*, const XMLCh*>>& getFacets() const = 0;
  virtual const std::vector<const XMLCh*>& getEnumeration() const = 0;
  virtual int32_t getFinal() const = 0;
  // isEqualOrDerivedFrom only intersects this value with the flags asked for and does not walk
  // getBaseType. A value of just DT_INT matches DT_INT | DT_LONG, but matches DT_INTEGER alone
  // only if bit 17 is set here too. Flags of 0 match nothing.
  virtual uint64_t getBuiltinDatatype() const = 0;
  virtual const XMLCh* getBuiltinDatatypeName() const = 0;

  // The type is one of the flagged datatypes or derived from one.
  bool isEqualOrDerivedFrom(uint64_t flags) const { return (getBuiltinDatatype() & flags) != 0; }
};

class VOBDOM_EXPORT VobSchParticle {
  VOB_SCHEMA_INTERFACE(VobSchParticle)
  virtual int32_t getMinOccurs() const = 0;
  virtual int32_t getMaxOccurs() const = 0;
  // In XML Schema a particle stands for exactly one of an element, a wildcard or a model group.
  // There is no enum for the case, so a reader has to ask these three getters.
  virtual const VobSchElementDecl* getElement() const = 0;
  virtual const VobSchWildcard* getWildcard() const = 0;
  virtual const VobSchModelGroup* getModelGroup() const = 0;
  virtual const XMLCh* getQName() const = 0;
};

class VOBDOM_EXPORT VobSchModelGroup {
  VOB_SCHEMA_INTERFACE(VobSchModelGroup)
  enum Compositor { CHOICE = 0, SEQUENCE = 1, ALL = 2 };

  virtual Compositor getCompositor() const = 0;
  // Groups nest through their particles: for a sequence of a and a choice of b or c, the second
  // particle leads to another group. A walk that also follows elements into their types needs its
  // own stop, since a schema type may contain itself.
  virtual const std::vector<const VobSchParticle*>& getParticles() const = 0;
};

class VOBDOM_EXPORT VobSchWildcard {
  VOB_SCHEMA_INTERFACE(VobSchWildcard)
  enum ConstraintType { ANY_NAMESPACE = 0, NOT_NAMESPACE = 1, NAMESPACE_LIST = 2 };
  enum ProcessContents { SKIP = 0, LAX = 1, STRICT = 2 };

  virtual ConstraintType getConstraintType() const = 0;
  virtual ProcessContents getProcessContents() const = 0;
  // Read it together with getConstraintType: NOT_NAMESPACE turns the set into namespaces to
  // exclude, NAMESPACE_LIST into namespaces to admit.
  virtual const std::vector<const XMLCh*>& getNamespaceSet() const = 0;
  // Given as the base interface, which fits both elements and attributes; ask getDeclType before
  // casting.
  virtual const std::vector<const VobSchDecl*>& getDeclarationsMatchingWildcard() const = 0;
};

class VOBDOM_EXPORT VobSchValueConstraint {
  VOB_SCHEMA_INTERFACE(VobSchValueConstraint)
  enum ValueConstraint { DEFAULT_VALUE = 0, FIXED_VALUE = 1 };

  virtual ValueConstraint getValueConstraint() const = 0;
  // The interface's only text getter, so a FIXED_VALUE constraint has its text here too. Check
  // getValueConstraint before letting a document's value replace it.
  virtual const XMLCh* getDefaultValue() const = 0;
};

#undef VOB_SCHEMA_INTERFACE
#undef VOB_SCHEMA_DERIVED_INTERFACE
#undef VOB_SCHEMA_INTERFACE_SHAPE

// The factory zemmdr exports by name (extern "C").
using VobCreateXmlSchemaFunction = VobXmlSchema* (*)(const VobXmlDocDef& definition);
