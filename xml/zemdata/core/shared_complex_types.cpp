// The shared complex types of values, record primitives, record arrays and
// groups, arrays and object arrays: one block built on first use.
#include <new>

#include "vobutil/pool_ctrl.h"
#include "zemdata/complex_type.h"
#include "zemdata/type_table.h"
#include "zemutil/allocation.h"

namespace {

// One block indexed by type id. Its complex types are given pointers to the lists and to each
// other inside the same block, so it has to stay where it was built: a copied or moved block would
// still point into the old one.
struct SharedTypes {
  ZemDcTypeIdList single[ZEMDC_TYPEID_MAX];
  ZemDcTypeIdList groupCanSet;
  ZemDcTypeIdList stringCanSet;
  ZemDcTypeIdList stringConvertTo;
  ZemDcTypeIdList arrayCanSet;
  ZemDcComplexTypeImpl none;
  ZemDcComplexTypeImpl nothing;
  ZemDcComplexTypeImpl any;
  ZemDcComplexTypeImpl value[ZEMDC_TYPEID_MAX];
  ZemDcComplexTypeImpl rawPrimitive[ZEMDC_TYPEID_MAX];
  ZemDcComplexTypeImpl rawArray[ZEMDC_TYPEID_MAX];
  ZemDcComplexTypeImpl rawGroup;
  ZemDcComplexTypeImpl array;
  ZemDcComplexTypeImpl objectArray;
};

VobMutex g_lock;
VobPoolCtrl g_ctrl;
VobPoolCtrlList g_list;

SharedTypes* build() {
  auto* t = new (zemOperatorNew(sizeof(SharedTypes))) SharedTypes();
  t->nothing.set(ZEMDC_NOTHING, ZEMDC_NONE, nullptr, nullptr, nullptr);
  t->any.set(ZEMDC_ANY, ZEMDC_NONE, nullptr, nullptr, nullptr);
  for (uint32_t i = 0; i < ZEMDC_TYPEID_MAX; ++i) t->single[i].add(static_cast<ZemDcTypeId>(i));
  t->groupCanSet.add(ZEMDC_RAWGROUP);
  t->groupCanSet.add(ZEMDC_XMLELEM);
  t->arrayCanSet.add(ZEMDC_ARRAY);
  // String is the one value type whose can-set list goes beyond itself: String first, then its
  // conversion targets in table order, which puts Binary at index 1.
  const ZemDcTypeIdSet& stringTargets = ZemDcType::getType(ZEMDC_STRING).getCanConvertToTypes(0);
  t->stringCanSet.add(ZEMDC_STRING);
  t->stringCanSet.addSet(stringTargets);
  t->stringConvertTo.set(stringTargets);
  for (uint32_t i = 0; i < ZEMDC_TYPEID_MAX; ++i) {
    auto v = static_cast<ZemDcTypeId>(i);
    // Ids that are no values keep their default entries, so getValue(ZEMDC_QUERIABLE) answers with
    // a type of ZEMDC_NONE.
    if (!ZemDcType::canCast(v, ZEMDC_VALUE)) continue;
    t->value[i].set(v, ZEMDC_NONE, nullptr, nullptr, nullptr);
    // For Int32 both lists are the one-entry single[14]; for String the last one is the wider
    // stringCanSet.
    t->rawPrimitive[i].set(ZEMDC_RAWPRIMITIVE, v, nullptr, &t->single[i],
                           v == ZEMDC_STRING ? &t->stringCanSet : &t->single[i]);
    if (v == ZEMDC_STRING) t->rawPrimitive[i].setConvertToTypes(t->stringConvertTo);
    // The element type is the rawPrimitive entry itself, so callers may compare element types by
    // address.
    t->rawArray[i].set(ZEMDC_RAWARRAY, ZEMDC_RAWARRAY, &t->rawPrimitive[i], nullptr,
                       &t->arrayCanSet);
  }
  t->value[ZEMDC_ANY].set(ZEMDC_ANY, ZEMDC_NONE, nullptr, nullptr, nullptr);
  t->array.set(ZEMDC_ARRAY, ZEMDC_ARRAY, &t->any, nullptr, nullptr);
  t->objectArray.set(ZEMDC_OBJECTARRAY, ZEMDC_OBJECTARRAY, &t->any, nullptr, nullptr);
  t->rawGroup.set(ZEMDC_RAWGROUP, ZEMDC_RAWGROUP, nullptr, nullptr, &t->groupCanSet);
  // Filled after the loop, so this entry ends up with the group as its element type whatever the
  // loop did at that index.
  t->rawArray[ZEMDC_RAWGROUP].set(ZEMDC_RAWARRAY, ZEMDC_RAWARRAY, &t->rawGroup, nullptr,
                                  &t->arrayCanSet);
  return t;
}

SharedTypes& shared() { return vobPoolGet<SharedTypes>(g_ctrl, g_lock, g_list, build); }

}  // namespace

const ZemDcComplexType& ZemDcComplexTypeHelper::getNone() { return shared().none; }
const ZemDcComplexType& ZemDcComplexTypeHelper::getNothing() { return shared().nothing; }
// The id is used directly as an index here and in the two getters below, so it must be less than
// ZEMDC_TYPEID_MAX.
const ZemDcComplexType& ZemDcComplexTypeHelper::getValue(ZemDcTypeId id) {
  return shared().value[id];
}
const ZemDcComplexType& ZemDcComplexTypeHelper::getRawPrimitive(ZemDcTypeId id) {
  return shared().rawPrimitive[id];
}
const ZemDcComplexType& ZemDcComplexTypeHelper::getRawArray(ZemDcTypeId id) {
  return shared().rawArray[id];
}
const ZemDcComplexType& ZemDcComplexTypeHelper::getRawGroup() { return shared().rawGroup; }
const ZemDcComplexType& ZemDcComplexTypeHelper::getArray() { return shared().array; }
const ZemDcComplexType& ZemDcComplexTypeHelper::getObjectArray() { return shared().objectArray; }
