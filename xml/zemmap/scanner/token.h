// The tokens the map language scanners hand to the parsers.
#pragma once
#include <cstdint>

#include "vobutil/uni_string.h"
#include "zemdata/object.h"

// Token kinds beyond the single punctuation characters, which are their own
// character codes. 0 ends the text; -2 follows a recorded error.
enum ZemMpTokKind : int {
  ZEMMP_TOK_END = 0,
  ZEMMP_TOK_ERROR = -2,
  ZEMMP_TOK_ID = 256,
  ZEMMP_TOK_QUOTED,
  ZEMMP_TOK_INTEGER,
  ZEMMP_TOK_HEX,
  ZEMMP_TOK_OCTAL,
  ZEMMP_TOK_DECIMAL,
  ZEMMP_TOK_FLOAT,
  ZEMMP_TOK_STRING,
  ZEMMP_TOK_GLOBAL,
  ZEMMP_TOK_LOCAL,
  ZEMMP_TOK_IF,
  ZEMMP_TOK_SOURCE,
  ZEMMP_TOK_TARGET,
  ZEMMP_TOK_NOTHING,
  ZEMMP_TOK_TRUE,
  ZEMMP_TOK_FALSE,
  ZEMMP_TOK_LE,
  ZEMMP_TOK_GE,
  ZEMMP_TOK_EQ,
  ZEMMP_TOK_NE,
  ZEMMP_TOK_AND,
  ZEMMP_TOK_OR,
  ZEMMP_TOK_COND_ASSIGN,
};

// One token: its kind, its text (identifier or number as written, quoted
// name without apostrophes, string value after escapes; empty otherwise),
// its inclusive UTF-16 offsets and, for number literals, the value.
struct ZemMpToken {
  int kind = ZEMMP_TOK_END;
  VobUniString text;
  int32_t start = -1;
  int32_t end = -1;
  ZemDcObjectRef value;
  bool inUse = false;
};
