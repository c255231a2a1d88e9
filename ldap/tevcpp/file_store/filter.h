// Search filters of the LDIF file store: a recursive-descent parser whose
// state lives in one call, and their evaluation on an entry. Assertion
// values have their RFC 4515 hex escapes decoded and are matched word-wise
// by the core (ldapcore/).
#pragma once

#include <memory>
#include <string>
#include <vector>

class FFRecord;

enum FFFilterKind : int { FF_AND = 1, FF_OR = 2, FF_NOT = 3, FF_TERM = 4 };
enum FFFilterOperator : int {
  FF_EQUAL = 1,
  FF_GREATER_EQUAL = 2,
  FF_LESS_EQUAL = 3,
  FF_APPROX = 4
};

struct FFFilterTerm {
  int op = FF_EQUAL;
  std::string attributeName;
  std::string pattern;    // with its backslashes
  bool holdsNul = false;  // an escaped zero byte: no text value can match
};

struct FFFilterNode {
  int kind = FF_TERM;
  std::vector<std::unique_ptr<FFFilterNode>> operands;  // and, or: one or more; not: one
  FFFilterTerm term;
};

class FFSearchFilter {
 public:
  // The parsed filter, or null when the text is not a valid filter.
  static std::unique_ptr<FFFilterNode> parseFilter(const std::string& text);
  static bool evaluateFilter(const FFFilterNode& node, const FFRecord& entry);
  // Whether value matches pattern: whole words ignoring case, '*' any
  // characters, '?' one character that is not a blank, '\' escapes.
  static bool matchPattern(const char* value, const char* pattern);

 private:
  static bool matchTerm(const FFFilterTerm& term, const FFRecord& entry);
};
