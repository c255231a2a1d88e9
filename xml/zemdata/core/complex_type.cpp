/*
 * Answers which types a described object can be read as, converted to or set from, by joining the
 * type table's row for its type with the description's own type lists. ZemDcComplexTypeImpl stores
 * those lists as records that either borrow a list or own it, and a few helpers keep the owned
 * mark right whenever a list is replaced, moved or changed. A borrowed list must outlive the
 * description that points to it. The proxy answers from another description, and the repetition
 * kinds use a fixed table to choose how one is assigned to another.
 */
#include "zemdata/complex_type.h"

#include <new>

#include "zemdata/options.h"
#include "zemdata/type_table.h"
#include "zemutil/allocation.h"
#include "zemutil/auto_ptr.h"

ZemDcComplexType::~ZemDcComplexType() = default;

// True for the type itself, for a base of it, and for a supported type or a base of one. No
// conversion is considered here.
bool ZemDcComplexType::isSupportedType(ZemDcTypeId id) const {
  const ZemDcTypeId own = getType();
  if (id == own || ZemDcType::getType(own).getBaseTypes().isMember(id)) return true;
  return getSupportedTypes().isMemberOrBase(id);
}

namespace {

// The set holds the id or a type derived from it.
bool reaches(const ZemDcTypeIdSet& set, ZemDcTypeId id) { return set.isMemberOrBase(id); }

// What an interface row or a supported row contributes to canGet.
bool interfaceReaches(const ZemDcType& row, ZemDcTypeId id, bool convert) {
  // Behind an interface there may be an object of a derived type, so one derived type that reaches
  // the id is enough. The answer therefore means that the read can succeed, not that it will for a
  // given object.
  if (reaches(row.getDerivedTypes(), id)) return true;
  return convert &&
         !(ZemDcType::getType(id).getCanConvertFromTypes(0) & row.getDerivedTypes()).isEmpty();
}

}  // namespace

bool ZemDcComplexType::canGet(ZemDcTypeId id, uint32_t options) const {
  const ZemDcTypeId type = getType();
  // These two types say nothing about the actual value, so no request can be ruled out.
  if (type == ZEMDC_NOTHING || type == ZEMDC_ANY) return true;
  if (isSupportedType(id)) return true;
  const bool convert = (options & ZemDcOptions::NO_CONVERT) == 0;
  // The text form counts just for a request for a string; for other ids NO_TO_STRING makes no
  // difference.
  const bool toString = id == ZEMDC_STRING && (options & ZemDcOptions::NO_TO_STRING) == 0;
  const ZemDcType& own = ZemDcType::getType(type);
  if (own.isInterface() && interfaceReaches(own, id, convert)) return true;
  if (convert && reaches(own.getCanConvertToTypes(0), id)) return true;
  if (toString && own.supportsToString()) return true;
  if (!toString && !convert) return false;
  const ZemDcTypeIdList& supported = getSupportedTypes();
  for (uint32_t i = 0; i < supported.size(); ++i) {
    const ZemDcType& row = ZemDcType::getType(supported.at(i));
    if (row.isInterface() && interfaceReaches(row, id, convert)) return true;
    if (toString && row.supportsToString()) return true;
    if (convert && reaches(row.getCanConvertToTypes(0), id)) return true;
  }
  return false;
}

// One type that can be got is enough; an empty list gives false.
bool ZemDcComplexType::canGet(const ZemDcTypeIdList& ids, uint32_t options) const {
  for (uint32_t i = 0; i < ids.size(); ++i)
    if (canGet(ids.at(i), options)) return true;
  return false;
}

// The test runs the other way round from canGet: an id derived from a listed type is accepted, so
// a list holding a base type admits its derived types.
bool ZemDcComplexType::canSet(ZemDcTypeId id) const {
  return getCanSetTypes().isMemberOrDerived(id);
}

// ---- ZemDcComplexTypeImpl ----

ZemDcComplexTypeImpl::ZemDcComplexTypeImpl()
    : ZemDcComplexTypeImpl(ZEMDC_NONE, ZEMDC_NONE, nullptr) {}

ZemDcComplexTypeImpl::ZemDcComplexTypeImpl(ZemDcTypeId type, ZemDcTypeId valueType,
                                           const ZemDcComplexType* elementType)
    : type_(type), valueType_(valueType), elementType_(elementType) {
  // The shared empty list stands in for no list, so the readers have something to return without a
  // test for null.
  const ZemDcTypeIdList& empty = ZemDcTypeIdList::getEmptyList();
  borrow(supported_, &empty);
  borrow(canSet_, &empty);
  borrow(convertTo_, &empty);
}

ZemDcComplexTypeImpl::ZemDcComplexTypeImpl(ZemDcTypeId type, ZemDcTypeId valueType,
                                           const ZemDcComplexType* elementType,
                                           const ZemDcTypeIdList& supported,
                                           const ZemDcTypeIdList& canSet,
                                           const ZemDcTypeIdList& convertTo)
    : type_(type), valueType_(valueType), elementType_(elementType) {
  // The caller's lists are pointed to, not copied, and have to stay alive as long as this object
  // uses them.
  borrow(supported_, &supported);
  borrow(canSet_, &canSet);
  borrow(convertTo_, &convertTo);
}

// Copying moves the lists: the source is not const and is left without them, so an owned list has
// a single owner. The type, value type and element type are plain copies and stay valid in the
// source.
ZemDcComplexTypeImpl::ZemDcComplexTypeImpl(ZemDcComplexTypeImpl& other)
    : ZemDcComplexType(other),
      type_(other.type_),
      valueType_(other.valueType_),
      elementType_(other.elementType_),
      supported_(std::exchange(other.supported_, ZemDcOwnedList())),
      canSet_(std::exchange(other.canSet_, ZemDcOwnedList())),
      convertTo_(std::exchange(other.convertTo_, ZemDcOwnedList())) {}

ZemDcComplexTypeImpl& ZemDcComplexTypeImpl::operator=(ZemDcComplexTypeImpl& other) {
  type_ = other.type_;
  valueType_ = other.valueType_;
  elementType_ = other.elementType_;
  takeOver(supported_, other.supported_);
  takeOver(canSet_, other.canSet_);
  takeOver(convertTo_, other.convertTo_);
  return *this;
}

ZemDcComplexTypeImpl::~ZemDcComplexTypeImpl() {
  release(convertTo_);
  release(canSet_);
  release(supported_);
}

// A null list means an empty one. The convert-to list is not a parameter and stays as it was.
void ZemDcComplexTypeImpl::set(ZemDcTypeId type, ZemDcTypeId valueType,
                               const ZemDcComplexType* elementType,
                               const ZemDcTypeIdList* supported, const ZemDcTypeIdList* canSet) {
  type_ = type;
  valueType_ = valueType;
  elementType_ = elementType;
  const ZemDcTypeIdList& empty = ZemDcTypeIdList::getEmptyList();
  borrow(supported_, supported ? supported : &empty);
  borrow(canSet_, canSet ? canSet : &empty);
}

const ZemDcTypeIdList& ZemDcComplexTypeImpl::read(const ZemDcOwnedList& list) {
  // The pointer can be null after a copy or assignment took the list away, so that case goes to
  // the check before the dereference.
  if (!list.list) zemCheckAutoPtr(&list, '*');
  return *list.list;
}

void ZemDcComplexTypeImpl::release(ZemDcOwnedList& target) {
  if (target.owned && target.list) {
    // toChange builds owned lists by placement new in a block from zemOperatorNew, so they need an
    // explicit destructor call and the matching zemOperatorDelete. A borrowed list is merely
    // forgotten.
    target.list->~ZemDcTypeIdList();
    zemOperatorDelete(target.list);
  }
  target = ZemDcOwnedList();
}

void ZemDcComplexTypeImpl::borrow(ZemDcOwnedList& target, const ZemDcTypeIdList* list) {
  if (target.list == list && !target.owned) return;
  release(target);
  // One pointer type serves borrowed and owned lists, hence the cast. Nothing may be written
  // through a borrowed pointer; toChange makes an own copy first.
  target.list = const_cast<ZemDcTypeIdList*>(list);
}

void ZemDcComplexTypeImpl::takeOver(ZemDcOwnedList& target, ZemDcOwnedList& source) {
  if (target.list != source.list) {
    // The target's own list has to go before its pointer is overwritten, or it would leak. The
    // source is then reset, so that two records do not free the same list.
    release(target);
    target = std::exchange(source, ZemDcOwnedList());
  } else if (source.owned) {
    // Both records point to the same list, so releasing it would destroy what is to be kept. Just
    // the duty to free it changes hands.
    target.owned = true;
    source.owned = false;
  }
}

ZemDcTypeIdList& ZemDcComplexTypeImpl::toChange(ZemDcOwnedList& target, bool keepIds) {
  // Copy on first change: a borrowed list is replaced by an owned one, and later calls return that
  // same list. keepIds matters on the first call alone, where it chooses between a copy of the ids
  // and an empty list.
  if (target.owned) return *target.list;
  void* block = zemOperatorNew(sizeof(ZemDcTypeIdList));
  auto* list = keepIds && target.list ? new (block) ZemDcTypeIdList(*target.list)
                                      : new (block) ZemDcTypeIdList();
  target.list = list;
  target.owned = true;
  return *list;
}

// ---- proxies ----

void ZemDcProxyComplexType::setProxiedType(const ZemDcComplexType* type) {
  // The pointer is kept without ownership. The supported types are copied at this moment, so later
  // changes to the other description's list do not show here, while the getters below ask it anew
  // on each call.
  proxied_ = type;
  supported_.erase();
  if (!type) return;
  supported_.add(type->getType());
  const ZemDcTypeIdList& theirs = type->getSupportedTypes();
  for (uint32_t i = 0; i < theirs.size(); ++i)
    if (!supported_.isMember(theirs.at(i))) supported_.add(theirs.at(i));
}

// Without a proxied type the getters answer neutrally: no value type, no element type and empty
// lists.
ZemDcTypeId ZemDcProxyComplexType::getValueType() const {
  return proxied_ ? proxied_->getValueType() : ZEMDC_NONE;
}

const ZemDcComplexType* ZemDcProxyComplexType::getArrayElementType() const {
  return proxied_ ? proxied_->getArrayElementType() : nullptr;
}

const ZemDcTypeIdList& ZemDcProxyComplexType::getConvertToTypes() const {
  return proxied_ ? proxied_->getConvertToTypes() : ZemDcTypeIdList::getEmptyList();
}

const ZemDcTypeIdList& ZemDcProxyComplexType::getCanSetTypes() const {
  return proxied_ ? proxied_->getCanSetTypes() : ZemDcTypeIdList::getEmptyList();
}

ZemDcArrayElementComplexType::ZemDcArrayElementComplexType(const ZemDcComplexType&) {
  // canSet accepts types derived from a listed one, so this single entry admits all types derived
  // from ZEMDC_OBJECT. The element type passed in has no influence.
  canSet_.add(ZEMDC_OBJECT);
}

const ZemDcTypeIdList& ZemDcObjectArrayType::getSupportedTypes() const {
  return ZemDcTypeIdList::getEmptyList();
}
const ZemDcTypeIdList& ZemDcObjectArrayType::getConvertToTypes() const {
  return ZemDcTypeIdList::getEmptyList();
}
const ZemDcTypeIdList& ZemDcObjectArrayType::getCanSetTypes() const {
  return ZemDcTypeIdList::getEmptyList();
}

// ---- repetition kinds ----

ZemDcRepeatingType::AssignType ZemDcRepeatingType::getAssignType(
    const ZemDcRepeatingType& other) const {
  // The row is this kind, the target, and the column the other kind, the source: [2][3] makes an
  // array from a list and [3][2] a list from an array. Kinds 0 and 2 cannot be assigned to each
  // other. The kinds index the table unchecked, so their values must stay 0 to 3 and in this
  // order.
  static const AssignType kTable[4][4] = {
      {ASSIGN_SCALAR, ASSIGN_SCALAR, ASSIGN_NONE, ASSIGN_SCALAR},
      {ASSIGN_SCALAR, ASSIGN_ARRAY, ASSIGN_ARRAY, ASSIGN_SCALAR},
      {ASSIGN_NONE, ASSIGN_ARRAY, ASSIGN_ARRAY, ASSIGN_ARRAY_FROM_LIST},
      {ASSIGN_SCALAR, ASSIGN_SCALAR, ASSIGN_LIST_FROM_ARRAY, ASSIGN_SCALAR},
  };
  return kTable[kind_][other.kind_];
}
