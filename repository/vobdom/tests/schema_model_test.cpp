/*
 * Gives the abstract element and simple type interfaces of the schema model minimal concrete
 * classes, then checks behaviour through them. The stubs return fixed values, apart from the type
 * flags, which each test object receives in its constructor. No schema is read, so a failure
 * points at the interfaces themselves.
 */
#include <gtest/gtest.h>

#include <vector>

#include "vobdom/xml_schema.h"

namespace {

// The model interfaces themselves.
class Decl : public VobSchElementDecl {
 public:
  const XMLCh* getName() const override { return u"e"; }
  const XMLCh* getNamespaceUri() const override { return u""; }
  const VobSchTypeDef* getType() const override { return nullptr; }
  const VobSchComplexTypeDef* getScope() const override { return nullptr; }
  const VobSchValueConstraint* getValueConstraint() const override { return nullptr; }
  const XMLCh* getDocumentation() const override { return u""; }
  const XMLCh* getQName() const override { return u"e"; }
  DeclType getDeclType() const override { return ELEMENT_DECL; }
  // The two casts go together with getDeclType: the one that matches the kind returns the object
  // itself, the other null.
  const VobSchAttributeDecl* castToAttributeDecl() const override { return nullptr; }
  const VobSchElementDecl* castToElementDecl() const override { return this; }
  bool getNillable() const override { return false; }
  const VobSchElementDecl* getSubstitutionGroup() const override { return nullptr; }
  int32_t getSubstitutionGroupExclusion() const override { return 0; }
  int32_t getDisallowedSubstitution() const override { return 0; }
  bool getAbstract() const override { return false; }
  // The interface returns a reference, so the empty list has to be a member that lives as long as
  // the object; a local one would dangle.
  const std::vector<const VobSchElementDecl*>& getSubstitutionElements() const override {
    return none_;
  }

 private:
  std::vector<const VobSchElementDecl*> none_;
};

TEST(SchemaModel, CastsOfAnElementDeclaration) {
  const Decl decl;
  // The casts are called through the base class, as a caller would who does not yet know the kind
  // of declaration.
  const VobSchDecl& asDecl = decl;
  EXPECT_EQ(asDecl.castToAttributeDecl(), nullptr);
  EXPECT_EQ(asDecl.castToElementDecl(), &decl);
}

// The flags hold the bit of the type itself together with the bits of the types it derives from.
class SimpleType : public VobSchSimpleTypeDef {
 public:
  explicit SimpleType(uint64_t flags) : flags_(flags) {}
  const XMLCh* getName() const override { return u"t"; }
  const XMLCh* getQName() const override { return u"t"; }
  const XMLCh* getNamespaceUri() const override { return u""; }
  const VobSchTypeDef* getBaseType() const override { return nullptr; }
  const XMLCh* getDocumentation() const override { return u""; }
  TypeDef getTypeDefType() const override { return SIMPLE_TYPE; }
  const VobSchComplexTypeDef* castToComplexTypeDef() const override { return nullptr; }
  const VobSchSimpleTypeDef* castToSimpleTypeDef() const override { return this; }
  int32_t getVariety() const override { return 0; }
  const std::vector<const VobSchSimpleTypeDef*>& getItemType() const override { return items_; }
  const std::vector<std::pair<const XMLCh*, const XMLCh*>>& getFacets() const override {
    return facets_;
  }
  const std::vector<const XMLCh*>& getEnumeration() const override { return enums_; }
  int32_t getFinal() const override { return 0; }
  uint64_t getBuiltinDatatype() const override { return flags_; }
  const XMLCh* getBuiltinDatatypeName() const override { return u""; }

 private:
  uint64_t flags_;
  std::vector<const VobSchSimpleTypeDef*> items_;
  std::vector<std::pair<const XMLCh*, const XMLCh*>> facets_;
  std::vector<const XMLCh*> enums_;
};

TEST(SchemaModel, EqualOrDerivedFrom) {
  // A token is also a normalized string and a string, so its three bits are set together and
  // asking for DT_STRING finds one of them. The decimal lacks that bit, and a question with no bit
  // at all is answered with false.
  const SimpleType token(VobSchSimpleTypeDef::DT_TOKEN | VobSchSimpleTypeDef::DT_NORMALIZED_STRING |
                         VobSchSimpleTypeDef::DT_STRING);
  const SimpleType decimal(VobSchSimpleTypeDef::DT_DECIMAL);
  EXPECT_TRUE(token.isEqualOrDerivedFrom(VobSchSimpleTypeDef::DT_STRING));
  EXPECT_FALSE(decimal.isEqualOrDerivedFrom(VobSchSimpleTypeDef::DT_STRING));
  EXPECT_FALSE(token.isEqualOrDerivedFrom(0));
  // Bit 42 does not fit into 32 bits, so the flags must stay 64 bits wide wherever they are stored
  // or passed.
  EXPECT_EQ(VobSchSimpleTypeDef::DT_G_MONTH, uint64_t{1} << 42);
}

}  // namespace
