// ZemSchSimpleTypeDef: a simple type of the model, adopted from an XML
// Schema datatype validator, a DTD attribute definition or DTD text, with
// the built-in datatypes it derives from as a 64-bit code.
#pragma once

#include <xercesc/util/RefArrayVectorOf.hpp>
#include <xercesc/validators/DTD/DTDAttDef.hpp>
#include <xercesc/validators/datatype/DatatypeValidator.hpp>

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "zem_export.h"
#include "zemdom/schema_type.h"

class ZEM_EXPORT ZemSchSimpleTypeDef : public VobSchSimpleTypeDef, public ZemSchTypeDef {
 public:
  enum Variety : int32_t { LIST = 8, UNION = 16, ATOMIC = 64, ANY_SIMPLE = 128 };
  static constexpr uint32_t kNoDigitsLimit = 2147483647u;

  explicit ZemSchSimpleTypeDef(ZemXmlSchema* schema);
  // A built-in type without schema (the special attributes' types).
  explicit ZemSchSimpleTypeDef(uint64_t builtinCode);
  ~ZemSchSimpleTypeDef() override;

  // The schema's type for a validator (null: anySimpleType); the schema
  // itself as key gives the plain text type.
  static ZemSchSimpleTypeDef* create(ZemXmlSchema* schema, const void* key);
  static ZemSchSimpleTypeDef* create(ZemXmlSchema* schema);
  static ZemSchSimpleTypeDef* create(ZemXmlSchema* schema, const xercesc::DTDAttDef& def);
  static ZemSchSimpleTypeDef* getAnyType();
  // The name of a code with exactly one built-in bit, else empty.
  static const XMLCh* getBuiltinDatatypeName(uint64_t code);

  int32_t getVariety() const override { return m_variety; }
  const std::vector<const VobSchSimpleTypeDef*>& getItemType() const override {
    return m_itemTypes;
  }
  const std::vector<std::pair<const XMLCh*, const XMLCh*>>& getFacets() const override {
    return m_facets;
  }
  const std::vector<const XMLCh*>& getEnumeration() const override { return m_enumeration; }
  int32_t getFinal() const override { return m_final; }
  uint64_t getBuiltinDatatype() const override { return m_builtinSet; }
  const XMLCh* getBuiltinDatatypeName() const override {
    return getBuiltinDatatypeName(m_builtinCode);
  }
  uint64_t getBuiltinDatatypeCode() const { return m_builtinCode; }

  TypeDef getTypeDefType() const override { return SIMPLE_TYPE; }
  const VobSchSimpleTypeDef* castToSimpleTypeDef() const override { return this; }
  ZemSchSimpleTypeDef* toSimpleTypeDef() override { return this; }
  ZemSchSimpleTypeDef* getSimpleTypeDef() override { return this; }
  // Simple types have no child declarations.
  ZemSchDeclUse* findDeclUseImpl(bool, const VobUniString&, const VobUniString&, bool) override {
    return nullptr;
  }

  void setVariety(int32_t variety) { m_variety = variety; }
  void setFinal(int32_t final) { m_final = final; }
  bool isXsiType() const { return m_isXsiType; }
  void setIsXsiType(bool isXsiType) { m_isXsiType = isXsiType; }

  ZemUtRange getLength() const;
  uint32_t getTotalDigits() const;
  uint32_t getFractionDigits() const;
  const XMLCh* getPattern() const;

 private:
  void adoptDatatypeValidator(ZemXmlSchema* schema, const xercesc::DatatypeValidator* validator);
  void adoptDTDAttDef(ZemXmlSchema* schema, const xercesc::DTDAttDef& def);
  void adoptDTDElementDecl();
  void adoptAny();
  void setBuiltinDataType(const xercesc::DatatypeValidator& validator);
  void setBuiltinByAncestorName();
  void setBuiltin(uint64_t code);
  const XMLCh* getFacet(const XMLCh* name) const;
  uint32_t getFacetUInt(const XMLCh* name, uint32_t absent) const;

  int32_t m_variety = 0;
  int32_t m_final = 0;
  std::vector<const VobSchSimpleTypeDef*> m_itemTypes;
  std::vector<std::pair<const XMLCh*, const XMLCh*>> m_facets;
  std::vector<const XMLCh*> m_enumeration;
  std::unique_ptr<xercesc::BaseRefVectorOf<XMLCh>> m_tokens;
  uint64_t m_builtinSet = 0;
  uint64_t m_builtinCode = 0;
  bool m_isXsiType = false;
};
