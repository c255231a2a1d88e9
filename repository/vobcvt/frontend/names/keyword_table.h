// The keyword table: every reserved word of the copybook grammar with its
// terminal and dialect mask, indexed by identifier number. Words entered
// first get the lowest identifiers, so a keyword test is one array access.
#pragma once

#include <cstdint>

#include "support/position.h"

namespace vobcbl {

constexpr uint32_t kDialectAll = 0x19d7ffff;
constexpr uint32_t kDialectCopyStatement = 0x80000000;
// The dialects whose RMS-STS, RMS-STV and RMS-FILENAME need no qualifier.
constexpr uint32_t kDialectRmsFields = 0x800000 | 0x1000000;

// Enters every keyword spelling; call right after begin_idents().
void build_keyword_table();
// The highest identifier that is a keyword spelling.
tIdent last_keyword();
// The active dialect set (kDialectAll, or kDialectCopyStatement in the
// operands of COPY and REPLACE).
uint32_t dialect_set();
void set_dialect_set(uint32_t set);
// The terminal of the word with normalised identifier id in the active
// set, or 0 when the word is a name there.
int keyword_token(tIdent id);
// Whether a word matched by pattern (NOTE, EJECT, COPY, ...) acts specially
// in the active set: its mask shares a bit with it.
bool keyword_active(tIdent id);

}  // namespace vobcbl
