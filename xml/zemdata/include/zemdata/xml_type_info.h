// ZemDcXmlTypeInfo: what the field layer knows of one XML Schema type
// definition: the complex type of each kind of field of the type, its
// value handler, the length ranges, the typed default value of a
// declaration, parsing without a field and sample texts. One object per
// type definition, made on first request under ZemSchUpdateLock and kept in
// the definition's user-data slot until the definition goes.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>

#include "vobutil/fast_heap.h"
#include "vobutil/rc.h"
#include "vobutil/uni_string.h"
#include "zem_export.h"
#include "zemdata/complex_type.h"
#include "zemdata/object.h"
#include "zemdata/xml_type_handler.h"
#include "zemdom/schema_util.h"

class ZemSchTypeDef;
class ZemSchDecl;
class ZemSchUpdateLock;

class ZEM_EXPORT ZemDcXmlTypeInfo : public ZemUtUserData {
 public:
  using FieldType = ZemDcXmlTypeHandler::FieldType;

  // The type information of the definition, made on first request.
  static ZemDcXmlTypeInfo& getTypeInfo(ZemSchTypeDef& type);

  ZemDcXmlTypeInfo(const ZemDcXmlTypeInfo&) = delete;
  ZemDcXmlTypeInfo& operator=(const ZemDcXmlTypeInfo&) = delete;
  ~ZemDcXmlTypeInfo() override;
  void release() override;

  // The value handler of a field of this type on the heap (the global heap
  // when the reference is empty).
  virtual ZemDcXmlTypeHandlerRef createTypeHandler(const VobFastHeapRef& heap) = 0;
  // True for unions, whose value type depends on the value.
  virtual bool isVariableType() const { return false; }
  virtual ZemUtRange getValueLenRange() const = 0;
  virtual ZemUtRange getArrayLenRange() const = 0;
  // A lexical text as a typed value, without any field; null with the
  // failure in rc.
  virtual ZemDcObjectRef parseValue(VobRc& rc, const VobUniString& text, uint32_t options) = 0;
  // A sample text for a declaration of the name; ID-typed samples read and
  // advance the counter.
  virtual VobUniString getSampleValue(const VobUniString& name, int32_t& counter) = 0;
  // The complex type of the value of a field of this type.
  virtual const ZemDcComplexType& getValueComplexType() const = 0;

  ZemSchTypeDef& getTypeDef() const { return typeDef_; }
  // The complex type of a field of the kind; a kind above 7 fails the check.
  const ZemDcComplexType& getComplexType(FieldType kind) const;
  const ZemDcComplexType& getComplexType(ZemSchUpdateLock& lock, FieldType kind) const;
  // The declaration's default or fixed value as a typed value, or null.
  // Option 0x10 keeps the binary options as given.
  ZemDcObjectRef getDefaultValue(VobRc& rc, const ZemSchDecl& decl, uint32_t options);

 protected:
  explicit ZemDcXmlTypeInfo(ZemSchTypeDef& type);
  // The form used while another type information is being made.
  static ZemDcXmlTypeInfo& getTypeInfo(ZemSchUpdateLock& lock, ZemSchTypeDef& type);

 private:
  static ZemDcXmlTypeInfo* createTypeInfo(ZemSchUpdateLock& lock, ZemSchTypeDef& type);
  ZemDcComplexTypeImpl* createComplexType(ZemSchUpdateLock& lock, FieldType kind) const;
  ZemDcComplexTypeImpl* createAttrComplexType() const;
  ZemDcComplexTypeImpl* createSingleElemComplexType() const;
  ZemDcComplexTypeImpl* createRepeatingElemComplexType(ZemSchUpdateLock& lock) const;
  ZemDcComplexTypeImpl* createUnknownElemComplexType(ZemSchUpdateLock& lock) const;
  ZemDcComplexTypeImpl* createUnionMember() const;
  ZemDcComplexTypeImpl* createListItem() const;
  ZemDcComplexTypeImpl* createList() const;
  ZemDcComplexTypeImpl* createArrayElem(ZemSchUpdateLock& lock) const;
  void updateCanSetTypes(ZemDcComplexTypeImpl& type, const ZemDcComplexType& valueType) const;

  ZemSchTypeDef& typeDef_;
  // Made on demand under the update lock and published with release order,
  // so that a reader of a made one takes no lock; deleted with the object.
  mutable std::atomic<ZemDcComplexTypeImpl*> complexTypes_[ZemDcXmlTypeHandler::FIELD_TYPE_COUNT]{};
};
