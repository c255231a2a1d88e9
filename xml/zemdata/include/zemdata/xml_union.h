// XML union values. The text of an element or attribute of a union type
// stays in the DOM; the union object (ZemDcXmlUnion) remembers which of its
// members (ZemDcXmlUnionMember, one per member type) reads that text, and
// offers a value to the members in schema order. The union's type
// information merges what the member types allow; its handler gives the
// element or attribute field its union object.
#pragma once
#include <cstdint>
#include <vector>

#include "zemdata/interfaces.h"
#include "zemdata/xml_name.h"
#include "zemdata/xml_type_handler.h"
#include "zemdata/xml_type_handler_field.h"
#include "zemdata/xml_type_infos.h"

class ZemDcXmlUnion;
class ZemDcXmlUnionMember;
class ZemDcDefinition;

class ZEM_EXPORT ZemDcXmlUnionTypeInfo : public ZemDcXmlSimpleTypeInfo {
 public:
  // The member types' information is found (or made) under the same lock.
  ZemDcXmlUnionTypeInfo(ZemSchUpdateLock& lock, ZemSchSimpleTypeDef& type);

  const std::vector<ZemDcXmlTypeInfo*>& getMemberTypeInfos() const { return members_; }

  ZemDcXmlTypeHandlerRef createTypeHandler(const VobFastHeapRef& heap) override;
  bool isVariableType() const override { return true; }
  ZemUtRange getValueLenRange() const override { return valueLen_; }
  ZemUtRange getArrayLenRange() const override { return arrayLen_; }
  // The value of the first member type that parses the text; 20005 when
  // none does.
  ZemDcObjectRef parseValue(VobRc& rc, const VobUniString& text, uint32_t options) override;
  const ZemDcComplexType& getValueComplexType() const override { return valueType_; }
  // The first member's sample; empty without members.
  VobUniString getDefaultSampleValue(const VobUniString& name, int32_t& counter) override;

 private:
  std::vector<ZemDcXmlTypeInfo*> members_;
  ZemDcComplexTypeImpl valueType_;
  ZemDcTypeIdList supported_;
  ZemDcTypeIdList canSet_;
  ZemUtRange valueLen_;
  ZemUtRange arrayLen_;
};

// The handler of a union-typed field: reaches the field's union object,
// made on first use and invalidated when the handler goes.
class ZEM_EXPORT ZemDcXmlUnionTypeHandler : public ZemDcXmlTypeHandler {
 public:
  ZemDcXmlUnionTypeHandler(ZemDcXmlUnionTypeInfo& info, const VobFastHeapRef& heap)
      : ZemDcXmlTypeHandler(info, heap) {}
  ~ZemDcXmlUnionTypeHandler() override;

  void setValue(VobRc& rc, ZemDcXmlTypeHandlerField* field, const ZemDcObjectRef& value,
                uint32_t options) override;
  // Type 0: the current member; another type: the union as that type.
  ZemDcObjectRef getValue(VobRc& rc, ZemDcXmlTypeHandlerField* field, ZemDcTypeId type,
                          uint32_t options) override;
  const ZemDcComplexType& getComplexType(const ZemDcXmlTypeHandlerField* field, FieldType kind,
                                         const ZemDcXmlComplexTypeInfo* complexInfo) override;
  // The field's text changed: the union parses again.
  void reset() override;

  // The union of the field, made on first use.
  ZemDcXmlUnion& getUnion(ZemDcXmlTypeHandlerField& field);

 private:
  ZemDcXmlUnion* union_ = nullptr;
};

// Reports the types of the union's current member.
class ZEM_EXPORT ZemDcXmlUnionComplexType : public ZemDcComplexType {
 public:
  explicit ZemDcXmlUnionComplexType(ZemDcXmlUnion& owner) : union_(owner) {}
  ZemDcTypeId getType() const override { return ZEMDC_XMLUNION; }
  ZemDcTypeId getValueType() const override;
  const ZemDcComplexType* getArrayElementType() const override;
  const ZemDcTypeIdList& getSupportedTypes() const override;
  const ZemDcTypeIdList& getConvertToTypes() const override;
  const ZemDcTypeIdList& getCanSetTypes() const override;

 private:
  const ZemDcComplexType& current() const;

  ZemDcXmlUnion& union_;
};

class ZEM_EXPORT ZemDcXmlUnion : public ZemDcUnion, public ZemDcSettable {
 public:
  static constexpr ZemDcTypeId TYPE_ID = ZEMDC_XMLUNION;

  ZemDcXmlUnion(ZemDcXmlUnionTypeInfo& info, ZemDcXmlTypeHandlerField& field);
  ~ZemDcXmlUnion() override;
  ZemDcXmlUnion(const ZemDcXmlUnion&) = delete;
  ZemDcXmlUnion& operator=(const ZemDcXmlUnion&) = delete;

  // The member that reads the field's text, or null (the parse failure in
  // rc, or dropped).
  ZemDcXmlUnionMember* getCurrentValue();
  ZemDcXmlUnionMember* getCurrentValue(VobRc& rc);
  // The member of the type that the qualified name names.
  ZemDcRef<ZemDcField> getXmlField(VobRc& rc, const ZemDcXmlName& name);
  // The complex type of the union-typed field of the kind.
  const ZemDcComplexType& getComplexType(ZemDcXmlTypeHandler::FieldType kind,
                                         const ZemDcXmlComplexTypeInfo* complexInfo);
  // The field's text changed.
  void setDirty();
  // The handler goes: the members go, and the union once unreferenced.
  void invalidate();
  bool isValid() const { return members_ != nullptr; }

  ZemDcXmlTypeHandlerField& getField() const { return field_; }
  ZemDcXmlUnionTypeInfo& getTypeInfo() const { return info_; }

  // ---- data-core object ----
  ZemDcTypeId getClassId() const override { return ZEMDC_XMLUNION; }
  void* cast(ZemDcTypeId id) override;
  const ZemDcComplexType& getComplexType() const override;
  bool hasActualValue() const override;
  // The current member's value, not a union.
  ZemDcObjectRef clone(const VobFastHeapRef& heap, uint32_t options) const override;

  // ---- group ----
  using ZemDcQueriable::getField;
  ZemDcRef<ZemDcField> getField(VobRc& rc, const ZemDcPathItem& step, uint32_t options) override;
  uint32_t getNumOfFields(uint32_t options) const override;
  ZemDcRef<ZemDcField> getFieldAt(VobRc& rc, uint32_t index, uint32_t options) override;

  // ---- settable ----
  void setNothing() override;

 protected:
  void setValue(VobRc& rc, const ZemDcObjectRef& value, uint32_t options) override;
  ZemDcObjectRef getSupportedType(VobRc& rc, ZemDcTypeId type) const override;
  ZemDcObjectRef convert(VobRc& rc, const VobFastHeapRef& heap, ZemDcTypeId type,
                         uint32_t options) const override;
  void referenced() override;
  void unreferenced() override;

 private:
  friend class ZemDcXmlUnionMember;

  void setCurrentMember(ZemDcXmlUnionMember* member) { current_ = member; }
  bool checkValid(VobRc& rc) const;
  void parse(VobRc& rc);
  // Offers the value to every member once; true when one took it.
  bool offer(const ZemDcObjectRef& value, uint32_t options);
  void releaseMembers();

  ZemDcXmlUnionTypeInfo& info_;
  ZemDcXmlTypeHandlerField& field_;
  ZemDcXmlUnionMember** members_ = nullptr;
  uint32_t count_ = 0;
  ZemDcXmlUnionMember* current_ = nullptr;
  mutable ZemDcXmlUnionComplexType type_;
  ZemDcComplexTypeImpl* fieldType_ = nullptr;
  ZemDcTypeIdList fieldSupported_;
  bool holdsField_ = false;
  bool releasing_ = false;
};

// One member type of a union field, seen as a field of its own over the
// same text.
class ZEM_EXPORT ZemDcXmlUnionMember : public ZemDcField {
 public:
  ZemDcXmlUnionMember(ZemDcXmlUnion& owner, ZemDcXmlTypeInfo& info);
  ~ZemDcXmlUnionMember() override;
  ZemDcXmlUnionMember(const ZemDcXmlUnionMember&) = delete;
  ZemDcXmlUnionMember& operator=(const ZemDcXmlUnionMember&) = delete;

  bool isValid() const { return !invalid_; }
  // 20300 "Union object is invalid." for an invalid member.
  bool checkValid(VobRc& rc) const;
  // The union is gone: deleted now when unreferenced, else on release.
  void invalidate();
  // Forgets what the handler read.
  void setDirty();

  ZemDcXmlTypeHandler* getTypeHandler() const { return handler_.get(); }
  ZemDcXmlTypeInfo& getTypeInfo() const { return info_; }
  ZemDcXmlUnion& getUnion() const { return union_; }

  // ---- data-core object ----
  ZemDcTypeId getClassId() const override { return ZEMDC_FIELD; }
  const ZemDcComplexType& getComplexType() const override;
  // The text reads under the member type.
  bool hasActualValue() const override;
  // The value read, as a value of its own.
  ZemDcObjectRef clone(const VobFastHeapRef& heap, uint32_t options) const override;
  // The record support gives member definitions.
  ZemRef<ZemDcDefinition> getDef() const override;

  // ---- field ----
  void setNothing() override;
  ZemDcRef<ZemDcField> getParent() const override;
  void getPathItem(ZemDcPathItem& item) const override;
  int32_t getArrayIndex() const override { return 0; }
  // A member has no XML of its own: 20006.
  void write(VobRc& rc, ZemDataBuffer& out, const ZemEncoding& encoding, uint32_t options) override;

 protected:
  void setValue(VobRc& rc, const ZemDcObjectRef& value, uint32_t options) override;
  ZemDcObjectRef getSupportedType(VobRc& rc, ZemDcTypeId type) const override;
  ZemDcObjectRef convert(VobRc& rc, const VobFastHeapRef& heap, ZemDcTypeId type,
                         uint32_t options) const override;
  void referenced() override;
  void unreferenced() override;

 private:
  bool invalid_ = false;
  ZemDcXmlUnion& union_;
  ZemDcXmlTypeInfo& info_;
  ZemDcXmlTypeHandlerRef handler_;
};
