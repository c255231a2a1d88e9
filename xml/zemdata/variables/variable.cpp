// A variable holds one object by reference and lends it out as value,
// settable target and array.
#include "zemdata/variable.h"

#include <new>

#include "vobutil/pool_ctrl.h"
#include "zemdata/type_id.h"
#include "zemutil/allocation.h"

namespace {

VobMutex g_lock;
VobPoolCtrl g_ctrl;
VobPoolCtrlList g_list;

}  // namespace

const ZemDcTypeIdList& ZemDcVariableComplexType::getCanSetTypes() const {
  return vobPoolGet<ZemDcTypeIdList>(g_ctrl, g_lock, g_list, [] {
    auto* list = new (zemOperatorNew(sizeof(ZemDcTypeIdList))) ZemDcTypeIdList();
    list->add(ZEMDC_OBJECT);
    return list;
  });
}

ZemDcVariable::ZemDcVariable(const ZemDcObjectRef& value) : value_(value) {}

ZemDcVariable::ZemDcVariable(const ZemDcVariable& other)
    : ZemDcObject(),
      ZemDcSettable(),
      ZemDcArray(),
      value_(other.value_),
      ownType_(other.ownType_) {}

ZemDcVariable::~ZemDcVariable() = default;

const ZemDcComplexType& ZemDcVariable::getComplexType() const {
  ownType_.setProxiedType(value_ ? &value_->getComplexType() : nullptr);
  return ownType_;
}

bool ZemDcVariable::hasActualValue() const { return value_ && value_->hasActualValue(); }

ZemDcObjectRef ZemDcVariable::clone(const VobFastHeapRef&, uint32_t) const {
  return ZemDcObjectRef(static_cast<ZemDcObject*>(const_cast<ZemDcVariable*>(this)));
}

void* ZemDcVariable::cast(ZemDcTypeId id) {
  switch (id) {
    case ZEMDC_VARIABLE:
      return this;
    case ZEMDC_SETTABLE:
      return static_cast<ZemDcSettable*>(this);
    case ZEMDC_ARRAY:
      return static_cast<ZemDcArray*>(this);
    default:
      return ZemDcObject::cast(id);
  }
}

void ZemDcVariable::setNothing() { value_.reset(); }

void ZemDcVariable::setValue(VobRc&, const ZemDcObjectRef& value, uint32_t) { value_ = value; }

ZemDcObjectRef ZemDcVariable::getSupportedType(VobRc&, ZemDcTypeId type) const {
  if (!value_) return ZemDcObjectRef();
  VobRc dropped;
  return value_->getObjectOfType(dropped, type, 0, VobFastHeapRef());
}

ZemDcRef<ZemDcArray> ZemDcVariable::getArray() const {
  VobNullRc rc;
  ZemDcRef<ZemDcArray> array(rc, value_, 0, VobFastHeapRef());
  if (array) return array;
  array = zemDcCreate<ZemDcObjectArray>(VobFastHeapRef());
  value_ = array;
  return array;
}

uint32_t ZemDcVariable::getLen() const { return getArray()->getLen(); }

void ZemDcVariable::setLen(uint32_t length) { getArray()->setLen(length); }

ZemDcObjectRef ZemDcVariable::getAt(VobRc& rc, uint32_t index, uint32_t options) {
  return getArray()->getAt(rc, index, options);
}

void ZemDcVariable::setAt(VobRc& rc, uint32_t index, const ZemDcObjectRef& value,
                          uint32_t options) {
  getArray()->setAt(rc, index, value, options);
}
