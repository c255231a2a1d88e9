/*
 * Builds one process-wide table of 64 type descriptions and answers cast, conversion and
 * membership questions from 64-bit masks in which bit n stands for type n. The declared rows give
 * only direct bases and convert-to sets; the build closes the bases, then turns them round into
 * derived types, then turns the convert-to sets into convert-from sets, and each step needs the
 * one before. The table appears on first use through a pool control and is shared from then on.
 * The id lists keep insertion order beside a mask, and the set queries that follow inheritance go
 * through the table.
 */
#include "zemdata/type_table.h"

#include <cstring>
#include <initializer_list>
#include <new>

#include "vobutil/pool_ctrl.h"
#include "zemutil/allocation.h"
#include "zemutil/error_raise.h"

namespace {

constexpr const char* kUnit = "zemdata/zemdctp";

// Ids must lie in 0 to 63. The 64-bit one matters: shifting a plain int could not reach ids such
// as 45.
constexpr uint64_t ids(std::initializer_list<int> list) {
  uint64_t mask = 0;
  for (int id : list) mask |= uint64_t{1} << id;
  return mask;
}

// Both ends are included, so range(12, 20) sets nine bits.
constexpr uint64_t range(int first, int last) {
  uint64_t mask = 0;
  for (int id = first; id <= last; ++id) mask |= uint64_t{1} << id;
  return mask;
}

// In the convertToMhApi column this value is a marker meaning the same set as convertTo, not a
// conversion to all types; setCommon tests for it.
constexpr uint64_t kAll = ~uint64_t{0};

// One declared row: direct bases, interface, text form, convert-to sets.
struct RowDecl {
  const char* className;
  // Direct bases only; buildTable adds the indirect ones.
  uint64_t bases;
  bool isInterface;
  bool hasToString;
  uint64_t convertTo;
  // The set used when option bit 1 is given. Only Decimal, Double and Float declare one that
  // differs from convertTo.
  uint64_t convertToMhApi;
};

// Rows 51, 53 and 54 are declared through the flags form with flags 0.
bool usesFlagsForm(int id) { return id == 51 || id == 53 || id == 54; }

// The position in this array is the type id, and the numbers in the masks are such positions:
// Int32 is row 14 and its bases 6 and 11 are Value and Integer. Inserting or moving a row
// therefore means renumbering the masks. Each declared base stands at a lower position than its
// row, which rules out a cycle in closedBases.
const RowDecl kRows[ZEMDC_TYPEID_MAX] = {
    {"NONE", 0, true, false, 0, kAll},
    {"ZemDcObject", 0, true, false, 0, kAll},
    {"ZemDcNothing", ids({1}), true, false, 0, kAll},
    {"ZemDcComparable", ids({1}), true, false, 0, kAll},
    {"ZemDcArray", ids({1}), true, false, 0, kAll},
    {"ZemDcCharData", ids({1}), true, false, 0, kAll},
    {"ZemDcValue", ids({1}), true, false, 0, kAll},
    {"ZemDcString", ids({3, 6}), false, true, ids({8, 9, 45}) | range(12, 23) | range(25, 34),
     kAll},
    {"ZemDcBinary", ids({3, 6}), false, true, 0, kAll},
    {"ZemDcBool", ids({3, 6}), false, true, 0, kAll},
    {"ZemDcNumber", ids({3, 6}), true, true, range(12, 23), kAll},
    {"ZemDcInteger", ids({6, 10}), true, true, 0, kAll},
    {"ZemDcInt64", ids({6, 11}), false, true, range(13, 23), kAll},
    {"ZemDcUInt64", ids({6, 11}), false, true, ids({12}) | range(14, 23), kAll},
    {"ZemDcInt32", ids({6, 11}), false, true, range(12, 13) | range(15, 23), kAll},
    {"ZemDcUInt32", ids({6, 11}), false, true, range(12, 14) | range(16, 23), kAll},
    {"ZemDcInt16", ids({6, 11}), false, true, range(12, 15) | range(17, 23), kAll},
    {"ZemDcUInt16", ids({6, 11}), false, true, range(12, 16) | range(18, 23), kAll},
    {"ZemDcInt8", ids({6, 11}), false, true, range(12, 17) | range(19, 23), kAll},
    {"ZemDcUInt8", ids({6, 11}), false, true, range(12, 18) | range(20, 23), kAll},
    {"ZemDcBigInteger", ids({6, 11}), false, true, range(12, 19) | range(21, 23), kAll},
    {"ZemDcDecimal", ids({6, 10}), false, true, range(12, 20) | ids({22, 23}), ids({22, 23})},
    {"ZemDcDouble", ids({6, 10}), false, true, range(12, 21) | ids({23}), ids({21, 23})},
    {"ZemDcFloat", ids({6, 10}), false, true, range(12, 22), ids({21, 22})},
    {"ZemDcGBase", ids({3, 6}), true, true, 0, kAll},
    {"ZemDcDate", ids({6, 24}), false, true, range(28, 32), kAll},
    {"ZemDcTime", ids({6, 24}), false, true, 0, kAll},
    {"ZemDcDateTime", ids({6, 24}), false, true, ids({25, 26}) | range(28, 32), kAll},
    {"ZemDcGYear", ids({6, 24}), false, true, 0, kAll},
    {"ZemDcGYearMonth", ids({6, 24}), false, true, ids({28, 30}), kAll},
    {"ZemDcGMonth", ids({6, 24}), false, true, 0, kAll},
    {"ZemDcGDay", ids({6, 24}), false, true, 0, kAll},
    {"ZemDcGMonthDay", ids({6, 24}), false, true, ids({30, 31}), kAll},
    {"ZemDcDuration", ids({3, 6}), false, true, 0, kAll},
    {"ZemDcTimeZone", ids({33}), false, true, 0, kAll},
    {"ZemDcObjectArray", ids({4, 6}), false, false, 0, kAll},
    {"ZemDcQueriable", ids({1}), true, false, 0, kAll},
    {"ZemDcGroup", ids({36}), true, false, 0, kAll},
    {"ZemDcSettable", ids({1}), true, false, 0, kAll},
    {"ZemDcField", ids({38}), true, false, 0, kAll},
    {"ZemDcRawField", ids({39}), true, false, 0, kAll},
    {"ZemDcRawParent", ids({40}), true, false, 0, kAll},
    {"ZemDcRawGroup", ids({37, 41}), false, false, 0, kAll},
    {"ZemDcRawArray", ids({4, 41}), false, false, 0, kAll},
    {"ZemDcRawPrimitive", ids({39, 40}), false, false, 0, kAll},
    {"ZemDcXmlQName", ids({3, 6}), false, true, 0, kAll},
    {"ZemDcXmlField", ids({36, 39}), true, false, 0, kAll},
    {"ZemDcXmlDoc", ids({37, 46}), false, false, 0, kAll},
    {"ZemDcXmlTypedField", ids({46}), true, false, 0, kAll},
    {"ZemDcXmlElemBase", ids({48}), true, false, 0, kAll},
    {"ZemDcXmlElem", ids({5, 37, 49}), true, false, 0, kAll},
    {"ZemDcXmlElemScalar", ids({50}), false, false, 0, kAll},
    {"ZemDcXmlElemArray", ids({4, 49}), true, false, 0, kAll},
    {"ZemDcXmlElemArrayChild", ids({52}), false, false, 0, kAll},
    {"ZemDcXmlElemArrayRoot", ids({52}), false, false, 0, kAll},
    {"ZemDcXmlAttr", ids({5, 48}), true, false, 0, kAll},
    {"ZemDcXmlPiSingle", ids({5, 46}), true, false, 0, kAll},
    {"ZemDcArrayElement", ids({38}), true, false, 0, kAll},
    {"ZemDcVariable", ids({4, 38}), true, false, 0, kAll},
    {"ZemDcUnion", ids({37}), true, false, 0, kAll},
    {"ZemDcXmlElemUnknown", ids({51}), true, false, 0, kAll},
    {"ZemDcXmlUnion", ids({38, 59}), true, false, 0, kAll},
    {"ZemDcXmlList", ids({4}), true, false, 0, kAll},
    {"ANY", 0, true, false, 0, kAll},
};

struct TypeTable {
  ZemDcType* rows;
  // Kept in the table so that getEmptyList can hand out one shared list by reference.
  ZemDcTypeIdList emptyList;
};

VobMutex g_tableLock;
VobPoolCtrl g_tableCtrl;
VobPoolCtrlList g_poolList;

// All bases of a row, followed down every level from the rows as they stand.
uint64_t closedBases(const ZemDcType* rows, ZemDcTypeId id) {
  uint64_t closed = 0;
  ZemDcTypeIdList direct(rows[id].getBaseTypes());
  for (uint32_t i = 0; i < direct.size(); ++i) {
    ZemDcTypeId base = direct.at(i);
    closed |= ZemDcTypeIdSet::getMask(base) | closedBases(rows, base);
  }
  return closed;
}

TypeTable* buildTable() {
  // Raw storage for all rows in one block, so each row has to be constructed in place before set()
  // may touch it.
  void* block = zemOperatorNew(sizeof(ZemDcType) * ZEMDC_TYPEID_MAX);
  ZemDcType* rows = static_cast<ZemDcType*>(block);
  for (uint32_t i = 0; i < ZEMDC_TYPEID_MAX; ++i) new (&rows[i]) ZemDcType();
  for (uint32_t i = 0; i < ZEMDC_TYPEID_MAX; ++i) {
    const RowDecl& row = kRows[i];
    auto id = static_cast<ZemDcTypeId>(i);
    if (usesFlagsForm(static_cast<int>(i)))
      rows[i].set(id, row.className, row.bases, row.convertTo, row.convertToMhApi, 0);
    else
      rows[i].set(id, row.className, row.bases, row.isInterface, row.hasToString, row.convertTo,
                  row.convertToMhApi);
  }
  // Row i is overwritten with its closed set while later rows still hold direct bases. For
  // TimeZone (34), base 33 leads to 3 and 6 and those to 1, giving 1, 3, 6 and 33.
  for (uint32_t i = 0; i < ZEMDC_TYPEID_MAX; ++i)
    rows[i].setBaseTypes(ZemDcTypeIdSet(closedBases(rows, static_cast<ZemDcTypeId>(i))));
  // Turns the closed bases round: j is derived from i when i is among j's bases. With direct bases
  // only, Int32 would be missing below Number.
  for (uint32_t i = 0; i < ZEMDC_TYPEID_MAX; ++i) {
    ZemDcTypeIdSet derived;
    for (uint32_t j = 0; j < ZEMDC_TYPEID_MAX; ++j)
      if (rows[j].getBaseTypes().isMember(static_cast<ZemDcTypeId>(i)))
        derived.add(static_cast<ZemDcTypeId>(j));
    rows[i].setDerivedTypes(derived);
  }
  // Gathered as plain masks first, because one target collects sources from many rows.
  uint64_t convertFrom[ZEMDC_TYPEID_MAX] = {};
  for (uint32_t i = 0; i < ZEMDC_TYPEID_MAX; ++i) {
    // A conversion declared on a row also counts for the types derived from it. Number lists 12 to
    // 23, so types 10 to 23 all become sources of Int32, even Int32 itself.
    uint64_t from =
        ZemDcTypeIdSet::getMask(static_cast<ZemDcTypeId>(i)) | rows[i].getDerivedTypes().getMask();
    // Only the sets for options 0 are read, so the narrower sets of Decimal, Double and Float
    // leave no trace in the convert-from side.
    uint64_t targets = rows[i].getCanConvertToTypes(0).getMask();
    for (uint32_t t = 0; t < ZEMDC_TYPEID_MAX; ++t)
      if (targets & (uint64_t{1} << t)) convertFrom[t] |= from;
  }
  // Both option slots get the same set.
  for (uint32_t i = 0; i < ZEMDC_TYPEID_MAX; ++i)
    rows[i].setCanConvertFromTypes(ZemDcTypeIdSet(convertFrom[i]), ZemDcTypeIdSet(convertFrom[i]));
  auto* table = new (zemOperatorNew(sizeof(TypeTable))) TypeTable{rows, ZemDcTypeIdList()};
  return table;
}

// The single way to the shared table; buildTable supplies it when none exists yet.
TypeTable& table() {
  return vobPoolGet<TypeTable>(g_tableCtrl, g_tableLock, g_poolList, buildTable);
}

}  // namespace

// Both set() forms end here. The row's own bit is cleared from the bases and the convert-to sets,
// so a declared range may cover the row itself without harm.
void ZemDcType::setCommon(ZemDcTypeId id, const char* className, uint64_t baseMask,
                          uint64_t convertTo, uint64_t convertToMhApi, uint32_t flags) {
  id_ = id;
  // Drops the five-character prefix where there is one; NONE and ANY have none and stay whole.
  const char* name = std::strncmp(className, "ZemDc", 5) == 0 ? className + 5 : className;
  name_ = std::strcmp(name, "Bool") == 0 ? "Boolean" : name;
  const uint64_t own = ZemDcTypeIdSet::getMaskNot(id);
  baseTypes_ = ZemDcTypeIdSet(baseMask & own);
  flags_ = flags;
  convertTo_[0] = ZemDcTypeIdSet(convertTo & own);
  // The marker is tested before the own bit is removed; afterwards it would no longer equal kAll.
  // Int32 thus reuses its first set, while Decimal keeps 22 and 23.
  convertTo_[1] = convertToMhApi == kAll ? convertTo_[0] : ZemDcTypeIdSet(convertToMhApi & own);
}

void ZemDcType::set(ZemDcTypeId id, const char* className, uint64_t baseMask, bool isInterface,
                    bool hasToString, uint64_t convertTo, uint64_t convertToMhApi) {
  setCommon(id, className, baseMask, convertTo, convertToMhApi,
            (isInterface ? INTERFACE : 0u) | (hasToString ? SUPPORTS_TO_STRING : 0u));
}

void ZemDcType::set(ZemDcTypeId id, const char* className, uint64_t baseMask, uint64_t convertTo,
                    uint64_t convertToMhApi, uint32_t flags) {
  setCommon(id, className, baseMask, convertTo, convertToMhApi, flags);
}

// Once the table is built this reads the row straight from the control and skips the pool call.
// The id is used as an index without a check, so it must be below ZEMDC_TYPEID_MAX.
const ZemDcType& ZemDcType::getType(ZemDcTypeId id) {
  if (g_tableCtrl.state() == VobPoolCtrl::BUILT)
    return static_cast<TypeTable*>(g_tableCtrl.m_data)->rows[id];
  return table().rows[id];
}

const ZemDcType* ZemDcType::getAllTypes() { return table().rows; }

// The base set leaves out the type itself, so equality is tested first. Int32 to Number holds
// because 10 is in the closed bases of 14; the reverse does not.
bool ZemDcType::canCast(ZemDcTypeId from, ZemDcTypeId to) {
  return from == to || getType(from).getBaseTypes().isMember(to);
}

const ZemDcTypeIdList& ZemDcTypeIdList::getEmptyList() { return table().emptyList; }

// ---- sets and lists ----

bool ZemDcTypeIdSet::isMemberOrBase(ZemDcTypeId id) const {
  return ((getMask(id) | ZemDcType::getType(id).getDerivedTypes().getMask()) & mask_) != 0;
}

// The opposite direction: true when id is in the set or derives from a member, as Int32 does for
// {10}.
bool ZemDcTypeIdSet::isMemberOrDerived(ZemDcTypeId id) const {
  return ((getMask(id) | ZemDcType::getType(id).getBaseTypes().getMask()) & mask_) != 0;
}

ZemDcTypeIdList::ZemDcTypeIdList(const ZemDcTypeIdSet& set) { addAscending(set.getMask()); }

// Keeps the order and the duplicates of the data: {14, 7, 14} gives three entries but a set of two
// ids. A count of 64 is still accepted. The check comes before the copy, which would otherwise run
// past the array.
ZemDcTypeIdList::ZemDcTypeIdList(const ZemDcTypeIdListData& data) {
  if (data.count > ZEMDC_TYPEID_MAX) zemThrowCheck("size() < ZEMDC_TYPEID_MAX", 302, kUnit);
  count_ = data.count;
  for (uint32_t i = 0; i < count_; ++i) {
    ids_[i] = data.ids[i];
    set_.add(static_cast<ZemDcTypeId>(data.ids[i]));
  }
}

// Appends without looking for duplicates, so size() can exceed the number of ids in the set. The
// limit is on entries: the 65th add raises even for an id already present.
void ZemDcTypeIdList::add(ZemDcTypeId id) {
  if (!(size() < ZEMDC_TYPEID_MAX)) zemThrowCheck("size() < ZEMDC_TYPEID_MAX", 302, kUnit);
  ids_[count_++] = static_cast<uint8_t>(id);
  set_.add(id);
}

// Shifts the mask down one id at a time and stops as soon as no bits are left, so an empty mask
// adds nothing.
void ZemDcTypeIdList::addAscending(uint64_t bits) {
  for (uint32_t id = 0; bits != 0 && id < ZEMDC_TYPEID_MAX; ++id, bits >>= 1)
    if (bits & 1) add(static_cast<ZemDcTypeId>(id));
}

// Ids already held are masked out first, so they keep their place: {20, 3} plus the set {3, 5, 9}
// gives 20, 3, 5, 9.
void ZemDcTypeIdList::addSet(const ZemDcTypeIdSet& set) {
  addAscending(set.getMask() & set_.getMaskNot());
}

void ZemDcTypeIdList::add(const ZemDcTypeIdList& other) {
  // Worked out once, before anything is appended. An id that is new to this list but repeated in
  // the other is therefore appended each time, in the other's order; {9} plus {12, 9, 4, 12} gives
  // 9, 12, 4, 12. Adding a list to itself adds nothing.
  const uint64_t missing = other.getMask() & getMaskNot();
  for (uint32_t i = 0; i < other.size(); ++i) {
    ZemDcTypeId id = other.at(i);
    if (missing & ZemDcTypeIdSet::getMask(id)) add(id);
  }
}

// Replaces the content, and the earlier order is lost: entries come out ascending.
void ZemDcTypeIdList::set(const ZemDcTypeIdSet& set) {
  erase();
  addAscending(set.getMask());
}

// The mask and the count must be cleared together; the old entries remain in the array but lie
// beyond size().
void ZemDcTypeIdList::erase() {
  set_.erase();
  count_ = 0;
}

ZemDcTypeId ZemDcTypeIdList::at(uint32_t ind) const {
  if (!(ind < size())) zemThrowCheck("ind < size()", 401, kUnit);
  return static_cast<ZemDcTypeId>(ids_[ind]);
}
