// Record definitions the format harnesses build in memory: each object is
// kept for the life of the process, which the cached formats made of them
// outlive nowhere.
#pragma once

#include <vector>

#include "vobmf/def_domains.h"
#include "vobmf/group_def.h"
#include "vobmf/number_def.h"
#include "vobmf/primitive_def.h"

// Builds definitions through one path: make allocates an object, records it in kept and names it,
// then text, date, binary, zoned or group sets its basic properties. Each hands back a reference,
// so a harness can add pads, signs or byte order. item then links a definition into a group, in
// call order.
inline VobSyntaxObject fuzzLiteral(const char16_t* text) {
  return VobSyntaxObject(VobSyntaxObjectImpl(text));
}

struct FuzzDefs {
  std::vector<VobCountRef<VobObjectImpl>> kept;

  // Growth of kept moves only the counted references, so an Impl& returned earlier stays valid
  // while later definitions are made.
  template <typename Impl>
  Impl& make(const char16_t* id) {
    kept.emplace_back(new Impl);
    auto& impl = static_cast<Impl&>(*kept.back());
    impl.setId(VobDataDefDomain::getInstance().parseId(id));
    return impl;
  }
  // With a counter, the named item gives the number of occurrences: range 0 to 3 with u"n" repeats
  // as often as n says.
  static void item(VobGroupDefImpl& group, VobDataDefImpl& def, const char16_t* name,
                   VobRange cardinality = VobRange(1), const char16_t* counter = nullptr) {
    VobGroupItemImpl entry{VobDataDefRef(&def)};
    entry.setName(name);
    if (counter)
      entry.setCardinality(cardinality, VobGroupItemRef(counter));
    else
      entry.setCardinality(cardinality);
    group.addItem(VobGroupItem(entry));
  }
  VobStringDefImpl& text(const char16_t* id, VobRange width) {
    auto& def = make<VobStringDefImpl>(id);
    def.setWidth(width);
    return def;
  }
  // Width is independent of the pattern: "YYYY-MM-DD" fills 10 characters, so width 12 leaves two
  // for a pad.
  VobDateTimeDefImpl& date(const char16_t* id, const char16_t* pattern, VobRange width) {
    auto& def = make<VobDateTimeDefImpl>(id);
    def.setTextPresentation(pattern);
    def.setWidth(width);
    return def;
  }
  // Sets no digits; a packed decimal's caller adds them.
  VobNumberDefImpl& binary(const char16_t* id, VobNumberDefScope::BinaryPresentation kind) {
    auto& def = make<VobNumberDefImpl>(id);
    def.setBinaryPresentation(VobTypeHolder<VobNumberDefScope::BinaryPresentation>(kind));
    return def;
  }
  VobNumberDefImpl& zoned(const char16_t* id, int digits) {
    auto& def = make<VobNumberDefImpl>(id);
    def.setTextPresentation(VobNumberDefScope::ZONED_DECIMAL);
    def.setNumberOfDigits(digits);
    return def;
  }
  VobGroupDefImpl& group(const char16_t* id, VobGroupDefScope::Type type,
                         VobGroupDefScope::Order order) {
    auto& def = make<VobGroupDefImpl>(id);
    def.setType(type);
    def.setOrder(order);
    return def;
  }
};
