// Value classes of the definition model: a range of whole numbers whose
// upper bound kUnbounded means open (cardinalities, widths, argument
// counts), and the ordered restrictions of a primitive or group item.
#pragma once

#include <cstdint>
#include <list>
#include <ostream>
#include <string>

#include "vobmf_export.h"

class VOBMF_EXPORT VobRange {
 public:
  static constexpr int32_t kUnbounded = 2147483647;

  // 1 to 1.
  VobRange() = default;
  explicit VobRange(int32_t count) : m_lbound(count), m_ubound(count) {}
  // The bounds as given: nothing keeps the lower below the upper.
  VobRange(int32_t lbound, int32_t ubound) : m_lbound(lbound), m_ubound(ubound) {}

  int32_t lbound() const { return m_lbound; }
  int32_t ubound() const { return m_ubound; }
  bool isOrdinary() const { return m_lbound == m_ubound; }
  bool isBounded() const { return m_ubound != kUnbounded; }
  bool isUnbounded() const { return m_ubound == kUnbounded; }
  bool includes(int32_t n) const { return m_lbound <= n && (isUnbounded() || n <= m_ubound); }
  bool operator==(const VobRange& other) const {
    return m_lbound == other.m_lbound && m_ubound == other.m_ubound;
  }
  bool operator!=(const VobRange& other) const { return !(*this == other); }

  void setOrdinary(int32_t count) { m_lbound = m_ubound = count; }
  void setBounded(int32_t lbound, int32_t ubound) {
    m_lbound = lbound;
    m_ubound = ubound;
  }
  void setUnbounded(int32_t lbound) {
    m_lbound = lbound;
    m_ubound = kUnbounded;
  }
  // "m_impl.lbound()(<l>) m_impl.ubound()(<u>) ".
  std::string print() const;

 private:
  int32_t m_lbound = 1;
  int32_t m_ubound = 1;
};

class VOBMF_EXPORT VobRestrictionItem {
 public:
  enum Type : int32_t { NONE = 0, VALUE = 1, PREDICATE = 2 };

  VobRestrictionItem() = default;
  VobRestrictionItem(Type type, std::u16string data) : m_type(type), m_data(std::move(data)) {}

  Type type() const { return m_type; }
  const std::u16string& data() const { return m_data; }
  bool operator==(const VobRestrictionItem& other) const {
    return m_type == other.m_type && m_data == other.m_data;
  }

 private:
  Type m_type = NONE;
  std::u16string m_data;
};

class VOBMF_EXPORT VobRestriction {
 public:
  using List = std::list<VobRestrictionItem>;

  // Appending never merges: a value added twice is listed twice.
  void addValue(const std::u16string& value) {
    m_list.emplace_back(VobRestrictionItem::VALUE, value);
  }
  void addPredicate(const std::u16string& predicate) {
    m_list.emplace_back(VobRestrictionItem::PREDICATE, predicate);
  }
  // The items in the order they were added.
  const List& list() const { return m_list; }
  bool operator==(const VobRestriction& other) const { return m_list == other.m_list; }

 private:
  List m_list;
};

// Holders print their values through these.
VOBMF_EXPORT std::ostream& operator<<(std::ostream& os, const VobRange& range);
