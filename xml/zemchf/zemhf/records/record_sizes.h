// The bytes a caller's record has by its version: what a trace dump may
// read of it.
#pragma once

#include <cstddef>

#include "zemhf/zem_records.h"

namespace zemhf {

// The result depends on Version alone and no version is refused: 0 is sized like 1, and 4 or 99
// like 3. A record whose version is wrong therefore still gets a size, which tells nothing about
// whether the record is valid.
inline size_t recordSize(const ZEMFLDOPT& r) {
  return r.Version <= 1   ? ZEMFLDOPT_SIZE_V1
         : r.Version == 2 ? ZEMFLDOPT_SIZE_V2
                          : ZEMFLDOPT_SIZE_V3;
}
inline size_t recordSize(const ZEMMSGOPT& r) {
  return r.Version <= 1   ? ZEMMSGOPT_SIZE_V1
         : r.Version == 2 ? ZEMMSGOPT_SIZE_V2
                          : ZEMMSGOPT_SIZE_V3;
}
inline size_t recordSize(const ZEMEXTOPT& r) {
  return r.Version <= 1 ? ZEMEXTOPT_SIZE_V1 : ZEMEXTOPT_SIZE_V2;
}
// The parameter has no name because it only selects the overload. The size is fixed, so Version is
// not read, as in the other one-line overloads below.
inline size_t recordSize(const ZEMINITOPT&) { return ZEMINITOPT_SIZE_V1; }
inline size_t recordSize(const ZEMBUFFER& r) {
  return r.Version <= 1 ? ZEMBUFFER_SIZE_V1 : ZEMBUFFER_SIZE_V2;
}
inline size_t recordSize(const ZEMFIELDINFO& r) {
  return r.Version <= 1   ? ZEMFIELDINFO_SIZE_V1
         : r.Version == 2 ? ZEMFIELDINFO_SIZE_V2
                          : ZEMFIELDINFO_SIZE_V3;
}
inline size_t recordSize(const ZEMMSGINFO&) { return ZEMMSGINFO_SIZE_V1; }
inline size_t recordSize(const ZEMDATE&) { return ZEMDATE_SIZE_V2; }
inline size_t recordSize(const ZEMQNAME&) { return ZEMQNAME_SIZE_V1; }
inline size_t recordSize(const ZEMDURATION&) { return ZEMDURATION_SIZE_V1; }
inline size_t recordSize(const ZEMARRAYVALUE&) { return ZEMARRAYVALUE_SIZE_V1; }

}  // namespace zemhf
