// The rows of the attribute tables as constant data.
#pragma once

#include <cstdint>

namespace pylldci {

struct AttrRowData {
  uint32_t index;
  const char* name;
  int32_t release;
  bool required;
  bool multiValued;
  const char* defaultValue;  // null: no default
};

inline constexpr int kAttributeNameCount = 174;
// Slot 0 holds no name.
extern const char* const kAttributeNames[kAttributeNameCount + 1];

extern const AttrRowData kBSRows[4], kBCRows[5], kBERows[26], kBGRows[25], kMDRows[6], kCLRows[22],
    kSURows[3], kLCRows[3], kAURows[5], kSNRows[3], kEPRows[10], kPPRows[22], kGPRows[7],
    kDTRows[1], kFGCRows[9], kFTMRows[9], kFFMRows[8], kLSRows[3], kNodeRows[41], kDERows[3];

}  // namespace pylldci
