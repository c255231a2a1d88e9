// Complex types: what a field or value is, the value it holds, its array
// element type and the ordered lists of types it supports, converts to and
// accepts. The shared instances of values and record fields come from
// ZemDcComplexTypeHelper.
#pragma once
#include "zem_export.h"
#include "zemdata/type_id.h"

class ZemDcObject;

class ZEM_EXPORT ZemDcComplexType {
 public:
  ZemDcComplexType() = default;
  ZemDcComplexType(const ZemDcComplexType&) = default;
  ZemDcComplexType& operator=(const ZemDcComplexType&) = default;
  virtual ~ZemDcComplexType();
  virtual ZemDcTypeId getType() const = 0;
  virtual ZemDcTypeId getValueType() const = 0;
  virtual const ZemDcComplexType* getArrayElementType() const = 0;
  virtual const ZemDcTypeIdList& getSupportedTypes() const = 0;
  virtual const ZemDcTypeIdList& getConvertToTypes() const = 0;
  virtual const ZemDcTypeIdList& getCanSetTypes() const = 0;

  // The id is this type, one of its bases, or reached by a supported type.
  bool isSupportedType(ZemDcTypeId id) const;
  // Whether a value of the id can be had from an object of this type.
  bool canGet(ZemDcTypeId id, uint32_t options) const;
  bool canGet(const ZemDcTypeIdList& ids, uint32_t options) const;
  // The can-set list holds the id or one of its bases.
  bool canSet(ZemDcTypeId id) const;
};

// A list pointer that either owns its list or borrows it.
struct ZemDcOwnedList {
  bool owned = false;
  ZemDcTypeIdList* list = nullptr;
};

class ZEM_EXPORT ZemDcComplexTypeImpl : public ZemDcComplexType {
 public:
  ZemDcComplexTypeImpl();
  ZemDcComplexTypeImpl(ZemDcTypeId type, ZemDcTypeId valueType,
                       const ZemDcComplexType* elementType);
  // Borrows the three lists, which must outlive this type.
  ZemDcComplexTypeImpl(ZemDcTypeId type, ZemDcTypeId valueType, const ZemDcComplexType* elementType,
                       const ZemDcTypeIdList& supported, const ZemDcTypeIdList& canSet,
                       const ZemDcTypeIdList& convertTo);
  // Takes the source's lists over; the source is left with none.
  ZemDcComplexTypeImpl(ZemDcComplexTypeImpl& other);
  ZemDcComplexTypeImpl& operator=(ZemDcComplexTypeImpl& other);
  ~ZemDcComplexTypeImpl() override;

  void set(ZemDcTypeId type, ZemDcTypeId valueType, const ZemDcComplexType* elementType,
           const ZemDcTypeIdList* supported, const ZemDcTypeIdList* canSet);
  void setValueType(ZemDcTypeId valueType) { valueType_ = valueType; }
  void setSupportedTypes(const ZemDcTypeIdList& list) { borrow(supported_, &list); }
  void setConvertToTypes(const ZemDcTypeIdList& list) { borrow(convertTo_, &list); }
  void setCanSetTypes(const ZemDcTypeIdList& list) { borrow(canSet_, &list); }
  // The list made owned (a borrowed one copied first) for changing.
  ZemDcTypeIdList& getSupportedTypesToChange() { return toChange(supported_, true); }
  ZemDcTypeIdList& getCanSetTypesToChange() { return toChange(canSet_, true); }
  // A borrowed convert-to list is replaced by a new empty one.
  ZemDcTypeIdList& getConvertToTypesToChange() { return toChange(convertTo_, false); }

  ZemDcTypeId getType() const override { return type_; }
  ZemDcTypeId getValueType() const override { return valueType_; }
  const ZemDcComplexType* getArrayElementType() const override { return elementType_; }
  const ZemDcTypeIdList& getSupportedTypes() const override { return read(supported_); }
  const ZemDcTypeIdList& getConvertToTypes() const override { return read(convertTo_); }
  const ZemDcTypeIdList& getCanSetTypes() const override { return read(canSet_); }

 private:
  static const ZemDcTypeIdList& read(const ZemDcOwnedList& list);
  static void borrow(ZemDcOwnedList& target, const ZemDcTypeIdList* list);
  static void release(ZemDcOwnedList& target);
  static void takeOver(ZemDcOwnedList& target, ZemDcOwnedList& source);
  static ZemDcTypeIdList& toChange(ZemDcOwnedList& target, bool keepIds);

  ZemDcTypeId type_ = ZEMDC_NONE;
  ZemDcTypeId valueType_ = ZEMDC_NONE;
  const ZemDcComplexType* elementType_ = nullptr;
  ZemDcOwnedList supported_;
  ZemDcOwnedList canSet_;
  ZemDcOwnedList convertTo_;
};

// Forwards to another complex type; its supported list is the proxied
// type's id followed by the proxied type's supported ids.
class ZEM_EXPORT ZemDcProxyComplexType : public ZemDcComplexType {
 public:
  ZemDcProxyComplexType() = default;
  virtual void setProxiedType(const ZemDcComplexType* type);
  const ZemDcComplexType* getProxiedType() const { return proxied_; }
  ZemDcTypeId getValueType() const override;
  const ZemDcComplexType* getArrayElementType() const override;
  const ZemDcTypeIdList& getSupportedTypes() const override { return supported_; }
  const ZemDcTypeIdList& getConvertToTypes() const override;
  const ZemDcTypeIdList& getCanSetTypes() const override;

 private:
  const ZemDcComplexType* proxied_ = nullptr;
  ZemDcTypeIdList supported_;
};

// The complex type of an array element view: type ArrayElement, accepts any
// object, the rest follows the element's current value.
class ZEM_EXPORT ZemDcArrayElementComplexType : public ZemDcProxyComplexType {
 public:
  explicit ZemDcArrayElementComplexType(const ZemDcComplexType& unused);
  ZemDcTypeId getType() const override { return ZEMDC_ARRAYELEMENT; }
  const ZemDcTypeIdList& getCanSetTypes() const override { return canSet_; }

 private:
  ZemDcTypeIdList canSet_;
};

// The complex type of an object array with the given element type.
class ZEM_EXPORT ZemDcObjectArrayType : public ZemDcComplexType {
 public:
  explicit ZemDcObjectArrayType(const ZemDcComplexType* elementType) : element_(elementType) {}
  ZemDcTypeId getType() const override { return ZEMDC_OBJECTARRAY; }
  ZemDcTypeId getValueType() const override { return ZEMDC_OBJECTARRAY; }
  const ZemDcComplexType* getArrayElementType() const override { return element_; }
  const ZemDcTypeIdList& getSupportedTypes() const override;
  const ZemDcTypeIdList& getConvertToTypes() const override;
  const ZemDcTypeIdList& getCanSetTypes() const override;

 private:
  const ZemDcComplexType* element_;
};

// The shared complex types, built once and kept until the process ends.
class ZEM_EXPORT ZemDcComplexTypeHelper {
 public:
  static const ZemDcComplexType& getNone();
  static const ZemDcComplexType& getNothing();
  static const ZemDcComplexType& getValue(ZemDcTypeId id);
  static const ZemDcComplexType& getRawPrimitive(ZemDcTypeId id);
  static const ZemDcComplexType& getRawArray(ZemDcTypeId id);
  static const ZemDcComplexType& getRawGroup();
  static const ZemDcComplexType& getArray();
  static const ZemDcComplexType& getObjectArray();
};

// The repetition kind of a field definition and how two kinds assign.
class ZEM_EXPORT ZemDcRepeatingType {
 public:
  enum Kind { SCALAR = 0, UNKNOWN = 1, REPEATING = 2, LIST = 3 };
  enum AssignType {
    ASSIGN_NONE = 0,
    ASSIGN_SCALAR = 1,
    ASSIGN_ARRAY = 2,
    ASSIGN_LIST_FROM_ARRAY = 6,
    ASSIGN_ARRAY_FROM_LIST = 14
  };
  explicit ZemDcRepeatingType(Kind kind) : kind_(kind) {}
  // The kind of a definition (or any complex type), and of an object by its
  // class and complex type.
  explicit ZemDcRepeatingType(const ZemDcComplexType& definition);
  explicit ZemDcRepeatingType(const ZemDcObject& object);
  Kind getKind() const { return kind_; }
  bool isScalar() const { return kind_ == SCALAR; }
  bool isUnknown() const { return kind_ == UNKNOWN; }
  bool isRepeating() const { return kind_ == REPEATING; }
  bool isList() const { return kind_ == LIST; }
  bool canBeScalar() const { return kind_ != REPEATING; }
  bool canBeRepeating() const { return kind_ != SCALAR; }
  bool isRepeatingOrUnknown() const { return kind_ == UNKNOWN || kind_ == REPEATING; }
  AssignType getAssignType(const ZemDcRepeatingType& other) const;

 private:
  Kind kind_;
};
