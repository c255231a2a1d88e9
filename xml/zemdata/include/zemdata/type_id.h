// Type ids of the data core, and the set and ordered list of them.
#pragma once
#include <cstdint>

#include "zem_export.h"

enum ZemDcTypeId : uint32_t {
  ZEMDC_NONE = 0,
  ZEMDC_OBJECT = 1,
  ZEMDC_NOTHING = 2,
  ZEMDC_COMPARABLE = 3,
  ZEMDC_ARRAY = 4,
  ZEMDC_CHARDATA = 5,
  ZEMDC_VALUE = 6,
  ZEMDC_STRING = 7,
  ZEMDC_BINARY = 8,
  ZEMDC_BOOLEAN = 9,
  ZEMDC_NUMBER = 10,
  ZEMDC_INTEGER = 11,
  ZEMDC_INT64 = 12,
  ZEMDC_UINT64 = 13,
  ZEMDC_INT32 = 14,
  ZEMDC_UINT32 = 15,
  ZEMDC_INT16 = 16,
  ZEMDC_UINT16 = 17,
  ZEMDC_INT8 = 18,
  ZEMDC_UINT8 = 19,
  ZEMDC_BIGINTEGER = 20,
  ZEMDC_DECIMAL = 21,
  ZEMDC_DOUBLE = 22,
  ZEMDC_FLOAT = 23,
  ZEMDC_GBASE = 24,
  ZEMDC_DATE = 25,
  ZEMDC_TIME = 26,
  ZEMDC_DATETIME = 27,
  ZEMDC_GYEAR = 28,
  ZEMDC_GYEARMONTH = 29,
  ZEMDC_GMONTH = 30,
  ZEMDC_GDAY = 31,
  ZEMDC_GMONTHDAY = 32,
  ZEMDC_DURATION = 33,
  ZEMDC_TIMEZONE = 34,
  ZEMDC_OBJECTARRAY = 35,
  ZEMDC_QUERIABLE = 36,
  ZEMDC_GROUP = 37,
  ZEMDC_SETTABLE = 38,
  ZEMDC_FIELD = 39,
  ZEMDC_RAWFIELD = 40,
  ZEMDC_RAWPARENT = 41,
  ZEMDC_RAWGROUP = 42,
  ZEMDC_RAWARRAY = 43,
  ZEMDC_RAWPRIMITIVE = 44,
  ZEMDC_XMLQNAME = 45,
  ZEMDC_XMLFIELD = 46,
  ZEMDC_XMLDOC = 47,
  ZEMDC_XMLTYPEDFIELD = 48,
  ZEMDC_XMLELEMBASE = 49,
  ZEMDC_XMLELEM = 50,
  ZEMDC_XMLELEMSCALAR = 51,
  ZEMDC_XMLELEMARRAY = 52,
  ZEMDC_XMLELEMARRAYCHILD = 53,
  ZEMDC_XMLELEMARRAYROOT = 54,
  ZEMDC_XMLATTR = 55,
  ZEMDC_XMLPISINGLE = 56,
  ZEMDC_ARRAYELEMENT = 57,
  ZEMDC_VARIABLE = 58,
  ZEMDC_UNION = 59,
  ZEMDC_XMLELEMUNKNOWN = 60,
  ZEMDC_XMLUNION = 61,
  ZEMDC_XMLLIST = 62,
  ZEMDC_ANY = 63,
};

inline constexpr uint32_t ZEMDC_TYPEID_MAX = 64;

// A set of type ids: bit n stands for id n.
class ZEM_EXPORT ZemDcTypeIdSet {
 public:
  constexpr ZemDcTypeIdSet() = default;
  constexpr explicit ZemDcTypeIdSet(ZemDcTypeId id) : mask_(getMask(id)) {}
  constexpr explicit ZemDcTypeIdSet(uint64_t mask) : mask_(mask) {}

  static constexpr uint64_t getMask(ZemDcTypeId id) { return uint64_t{1} << id; }
  static constexpr uint64_t getMaskNot(ZemDcTypeId id) { return ~getMask(id); }
  constexpr uint64_t getMask() const { return mask_; }
  constexpr uint64_t getMaskNot() const { return ~mask_; }

  constexpr bool isEmpty() const { return mask_ == 0; }
  constexpr bool isMember(ZemDcTypeId id) const { return (mask_ & getMask(id)) != 0; }
  // The id, or a type derived from it, is a member.
  bool isMemberOrBase(ZemDcTypeId id) const;
  // The id, or one of its base types, is a member.
  bool isMemberOrDerived(ZemDcTypeId id) const;

  void add(ZemDcTypeId id) { mask_ |= getMask(id); }
  void add(const ZemDcTypeIdSet& other) { mask_ |= other.mask_; }
  void erase() { mask_ = 0; }
  constexpr ZemDcTypeIdSet operator&(const ZemDcTypeIdSet& other) const {
    return ZemDcTypeIdSet(mask_ & other.mask_);
  }
  constexpr bool operator==(const ZemDcTypeIdSet& other) const { return mask_ == other.mask_; }

 private:
  uint64_t mask_ = 0;
};

// Constant initialiser of a list.
struct ZemDcTypeIdListData {
  uint32_t count;
  uint8_t ids[ZEMDC_TYPEID_MAX];
};

// Type ids in the order they were added, with their set. An id may be held
// twice (add does not look), at most 64 ids in all.
class ZEM_EXPORT ZemDcTypeIdList {
 public:
  ZemDcTypeIdList() = default;
  explicit ZemDcTypeIdList(const ZemDcTypeIdSet& set);
  explicit ZemDcTypeIdList(const ZemDcTypeIdListData& data);

  void add(ZemDcTypeId id);
  void push_back(ZemDcTypeId id) { add(id); }
  // Appends, in ascending order, the members not yet held.
  void addSet(const ZemDcTypeIdSet& set);
  // Appends, in the other's order, its ids this list lacked before the call.
  void add(const ZemDcTypeIdList& other);
  void set(const ZemDcTypeIdSet& set);
  void erase();

  ZemDcTypeId at(uint32_t ind) const;
  uint32_t size() const { return count_; }

  bool isEmpty() const { return set_.isEmpty(); }
  bool isMember(ZemDcTypeId id) const { return set_.isMember(id); }
  bool isMemberOrBase(ZemDcTypeId id) const { return set_.isMemberOrBase(id); }
  bool isMemberOrDerived(ZemDcTypeId id) const { return set_.isMemberOrDerived(id); }
  uint64_t getMask() const { return set_.getMask(); }
  uint64_t getMaskNot() const { return set_.getMaskNot(); }
  operator const ZemDcTypeIdSet&() const { return set_; }  // NOLINT: a list is its set
  const ZemDcTypeIdSet& getSet() const { return set_; }

  // The one shared empty list.
  static const ZemDcTypeIdList& getEmptyList();

 private:
  void addAscending(uint64_t bits);

  ZemDcTypeIdSet set_;
  uint32_t count_ = 0;
  uint8_t ids_[ZEMDC_TYPEID_MAX] = {};
};
