// Source positions and identifier numbers shared by the whole front end.
#pragma once

#include <cstdint>

namespace vobcbl {

// Identifier number: equal spellings have equal numbers; 1 is the empty name.
using tIdent = uint32_t;
constexpr tIdent no_ident = 1;

struct tPosition {
  uint32_t Line = 0;    // from 1 in every file; 0 stands for no place
  uint16_t Column = 0;  // from 1; tabs advance to 8k+1
  tIdent File = no_ident;
};

constexpr tPosition no_position{0, 0, no_ident};

inline bool operator==(const tPosition& a, const tPosition& b) {
  return a.Line == b.Line && a.Column == b.Column && a.File == b.File;
}

}  // namespace vobcbl
