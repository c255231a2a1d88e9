// The value-type sets of user function declarations: which sets a library
// may declare under its interface version, and what a set accepts as data
// types (in the fixed order conversions try them).
#pragma once
#include <cstdint>
#include <string>

#include "zemdata/type_id.h"

// Null when the set may be a result under the API version, else the text
// of the problem.
const char* zemUfCheckResultType(uint32_t set, uint32_t apiVersion);
// The same for an argument, which can never be ZEMVALTYPE_NONE.
const char* zemUfCheckArgType(uint32_t set, uint32_t apiVersion);

// What one argument (or the result) of a user function accepts.
struct ZemUfParam {
  enum Mode : int32_t { NOTHING_ONLY = 0, SINGLE = 1, ARRAY = 2, SINGLE_OR_ARRAY = 3, ANY = 4 };

  ZemUfParam(uint32_t set, std::string name);
  bool takesSingle() const { return (mode & SINGLE) != 0 && mode != ANY; }
  bool takesArray() const { return (mode & ARRAY) != 0 && mode != ANY; }
  // The name in messages: "UNNAMED" for an argument without one.
  const char* shownName() const { return name.empty() ? "UNNAMED" : name.c_str(); }
  // The result type a call of this result description has at compile time.
  ZemDcTypeId staticResultType() const;

  Mode mode;
  ZemDcTypeIdList types;
  std::string name;
};
