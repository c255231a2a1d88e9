// The item record that the extraction fills for one declaration, and the
// group context that a group hands down to its items.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "pictures/picture_string.h"
#include "pictures/value_image.h"
#include "vobcore/holder.h"
#include "vobmf/range.h"

// Clause codes of USAGE and SIGN as the parser stores them.
enum VobCblUsage : int32_t {
  USAGE_NONE = 0,
  USAGE_DISPLAY = 14,
  USAGE_BINARY = 66,
  USAGE_COMP = 67,
  USAGE_INDEX = 68,
  USAGE_PACKED_DECIMAL = 69,
  USAGE_COMP_0 = 70,
  USAGE_COMP_1 = 71,
  USAGE_COMP_2 = 72,
  USAGE_COMP_3 = 73,
  USAGE_COMP_4 = 74,
  USAGE_COMP_5 = 75,
  USAGE_COMP_X = 81,
  USAGE_POINTER = 82,
  USAGE_DISPLAY_1 = 83,
  USAGE_PROCEDURE_POINTER = 84,
  USAGE_OBJECT_REFERENCE = 85,
};

enum VobCblSign : int32_t {
  SIGN_NONE = 0,
  SIGN_LEADING = 86,
  SIGN_LEADING_SEPARATE = 87,
  SIGN_TRAILING = 88,
  SIGN_TRAILING_SEPARATE = 89,
  SIGN_SEPARATE = 90,
};

// Kind bits of an item; a group is 1, an elementary item its picture's TYPE.
constexpr uint32_t kVobCblGroupMask = 1;

struct VobCblObjCtx {
  int32_t sign = SIGN_NONE;
  int32_t usage = USAGE_NONE;
  std::unique_ptr<VobCblPicture> picture;
  std::unique_ptr<VobCblValue> value;
  std::string name;
  uint32_t typeMask = 0;
  VobTypeHolder<VobRange> cardinality{VobRange(1, 1), VOBHOLDER_DEFAULT};
  std::string dependingOn;
  std::string redefinesName;
  bool blankWhenZero = false;
  bool justified = false;
  std::string description;

  VobCblObjCtx() { description.reserve(80); }
  void setPicture(VobCblPicture* p) {
    if (p != picture.get()) picture.reset(p);
  }
  void setValue(VobCblValue* v) {
    if (v != value.get()) value.reset(v);
  }
  std::string getName() const { return name; }
  std::string getDependingOn() const { return dependingOn; }
  std::string getRedefinesName() const { return redefinesName; }
};

struct VobCblGrpCtx {
  int32_t sign = SIGN_NONE;
  int32_t usage = USAGE_NONE;
  std::string prefix;
  int32_t fillerCount = 0;

  // The context of the items of the group described by item.
  void inherit(const VobCblGrpCtx& parent, const VobCblObjCtx& item) {
    sign = item.sign ? item.sign : parent.sign;
    usage = item.usage ? item.usage : parent.usage;
    prefix = parent.prefix;
    if (!prefix.empty()) prefix += "_";
    prefix += item.name;
    fillerCount = 0;
  }
  std::string qualify(const std::string& name) const { return prefix + "_" + name; }
  std::string nextFillerNumber() { return std::to_string(++fillerCount); }
};

// The usage and sign that hold for an item: its own, else its groups'.
inline int32_t vobCblEffectiveUsage(const VobCblGrpCtx& group, const VobCblObjCtx& item) {
  return item.usage ? item.usage : group.usage;
}
inline int32_t vobCblEffectiveSign(const VobCblGrpCtx& group, const VobCblObjCtx& item) {
  return item.sign ? item.sign : group.sign;
}
