// ZemDcVariable: the conversion engine's slot for an intermediate value.
// It holds any data-core object itself (no copy, no conversion), accepts
// any object as a settable target, and works as an array: array operations
// on a variable that holds no array first replace what it holds with a new
// empty object array. A variable is shared, never copied, and used by one
// thread at a time.
#pragma once
#include "zemdata/array.h"
#include "zemdata/complex_type.h"
#include "zemdata/interfaces.h"

// The variable's complex type: type Variable, accepting any object; the
// rest follows the held object.
class ZEM_EXPORT ZemDcVariableComplexType : public ZemDcProxyComplexType {
 public:
  ZemDcTypeId getType() const override { return ZEMDC_VARIABLE; }
  // The one-entry list of Object, shared by every variable.
  const ZemDcTypeIdList& getCanSetTypes() const override;
};

class ZEM_EXPORT ZemDcVariable : public ZemDcSettable, public ZemDcArray {
 public:
  static constexpr ZemDcTypeId TYPE_ID = ZEMDC_VARIABLE;

  // Holds the object (one more reference); null for an empty variable.
  explicit ZemDcVariable(const ZemDcObjectRef& value);
  // Holds the same object as the other variable.
  ZemDcVariable(const ZemDcVariable& other);
  ~ZemDcVariable() override;

  // The held object, null when empty.
  ZemDcObjectRef getValue() const { return value_; }

  ZemDcTypeId getClassId() const override { return ZEMDC_VARIABLE; }
  // Follows the held object's complex type.
  const ZemDcComplexType& getComplexType() const override;
  // The held object has an actual value.
  bool hasActualValue() const override;
  // The variable itself: it is shared, never copied.
  ZemDcObjectRef clone(const VobFastHeapRef& heap, uint32_t options) const override;
  // 58 the variable, 38 its settable part, 4 its array part.
  void* cast(ZemDcTypeId id) override;
  // None: a variable has no heap of its own.
  VobFastHeapRef createDefaultHeap() const override { return VobFastHeapRef(); }

  // Drops the held object.
  void setNothing() override;

  uint32_t getLen() const override;
  void setLen(uint32_t length) override;
  ZemDcObjectRef getAt(VobRc& rc, uint32_t index, uint32_t options) override;
  void setAt(VobRc& rc, uint32_t index, const ZemDcObjectRef& value, uint32_t options) override;

 protected:
  // Holds the value itself instead of the previous object.
  void setValue(VobRc& rc, const ZemDcObjectRef& value, uint32_t options) override;
  // The held object as the type; null when empty or when it cannot be had.
  ZemDcObjectRef getSupportedType(VobRc& rc, ZemDcTypeId type) const override;

 private:
  // The held object as an array; a new empty object array replaces a held
  // object that is none.
  ZemDcRef<ZemDcArray> getArray() const;

  mutable ZemDcObjectRef value_;
  mutable ZemDcVariableComplexType ownType_;
};
