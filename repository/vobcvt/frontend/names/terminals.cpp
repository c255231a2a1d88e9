/*
 * Translates terminal codes into text, for keywords alone or for the whole numbering. A keyword's
 * place in kKeywords fixes its code, 14 for the first word and one more for each that follows. The
 * keyword table finds its terminals by searching these spellings, so moving a word changes what
 * the scanner gets for it, and the constants in KeywordTerminal must move with it. A surplus word
 * does not compile, but a missing one leaves an empty spelling at the end.
 */
#include "names/terminals.h"

#include <array>

namespace vobcbl {
namespace {

// Keyword terminals 14 to 281, in code order.
constexpr std::array<std::string_view, tLastKeyword - tFirstKeyword + 1> kKeywords = {
    "ACCESS", "ACCESSIBILITY", "ADDRESS", "ALL", "ALPHABETIC", "ALSO", "ALTERNATE", "AND",
    "ARE", "ASCENDING", "AT", "AUTO", "AUTO-SKIP", "BACKGROUND-COLOR", "BEEP", "BELL",
    "BINARY", "BLANK", "BLINK", "BLOCK", "BOTTOM", "BY", "CD", "CF", "CH", "CHARACTER",
    "CHARACTERS", "CODE", "CODE-SET", "COL", "COLUMN", "COMMUNICATION", "COMPUTATIONAL",
    "COMPUTATIONAL-0", "COMPUTATIONAL-1", "COMPUTATIONAL-11", "COMPUTATIONAL-12", "COMPUTATIONAL-2",
    "COMPUTATIONAL-3", "COMPUTATIONAL-4", "COMPUTATIONAL-5", "COMPUTATIONAL-6", "COMPUTATIONAL-7",
    "COMPUTATIONAL-8", "COMPUTATIONAL-X", "CONTAIN", "CONTAINS", "CONTROL", "CONTROLS",
    "COPY", "COUNT", "CURRENT", "CURSOR", "DATA", "DATA-SENSITIVE", "DATE", "DB", "DB-DESCRIPTIONS",
    "DB-KEY", "DBCS", "DELIMITER", "DEPENDING", "DESCENDING", "DESTINATION", "DETAIL",
    "DICTIONARY", "DISPLAY", "DISPLAY-1", "DIVISION", "DUPLICATES", "DYNAMIC", "EMPTY",
    "EMPTY-CHECK", "END", "EOL", "EOS", "EQUAL", "EQUALS", "ERASE", "ERROR", "EXCEEDS",
    "EXPIRATION", "EXTERNAL", "FAILURE", "FALSE", "FD", "FEEDBACK", "FIELD", "FIELDS",
    "FILE", "FILE-ID", "FILLER", "FINAL", "FIRST", "FIXED", "FOOTING", "FOR", "FOREGROUND-COLOR",
    "FROM", "FULL", "FUNCTION", "GENERATION", "GLOBAL", "GREATER", "GRID", "GROUP", "HEADER",
    "HEADING", "HIGH-VALUE", "HIGHLIGHT", "I-O", "ID", "IN", "INDEX", "INDEXED", "INDICATE",
    "INITIAL", "INPUT", "IS", "JUSTIFIED", "KEY", "LABEL", "LABELS", "LAST", "LD", "LEADING",
    "LEFT", "LEFTLINE", "LENGTH", "LENGTH-CHECK", "LESS", "LIMIT", "LIMITS", "LINAGE",
    "LINE", "LINES", "LINKAGE", "LOCAL-STORAGE", "LOW-VALUE", "LOWLIGHT", "MATCH", "MATCHES",
    "MEMBER", "MERIT", "MESSAGE", "METACLASS", "MODE", "MULTIPLE", "NATIVE", "NEGATIVE",
    "NEXT", "NO-ECHO", "NODE", "NOT", "NULL", "NULLS", "NUMBER", "NUMERIC", "OBJECT", "OCCURRENCE",
    "OCCURS", "OF", "OFF", "OFFSET", "OMITTED", "ON", "OR", "OUTPUT", "OVERLINE", "OWNER",
    "PACKED-DECIMAL", "PAD", "PAGE", "PARTIAL", "PASSWORD", "PF", "PH", "PICTURE", "PLUS",
    "POINTER", "POSITIVE", "PRIVACY", "PROCEDURE-POINTER", "PROCEDURES", "PROMPT", "QUEUE",
    "QUOTE", "RANDOM", "RD", "REALMS", "RECORD", "RECORDING", "RECORDS", "REDEFINES", "REFERENCE",
    "RELATIVE", "RENAMES", "REPLACE", "REPLACING", "REPORT", "REPORTS", "REQUIRED", "RESET",
    "REVERSE-VIDEO", "RF", "RH", "RIGHT", "SCREEN", "SD", "SECTION", "SECURE", "SELF",
    "SEPARATE", "SEQUENCE", "SEQUENTIAL", "SET", "SIGN", "SIZE", "SOURCE", "SPACE", "STANDARD",
    "STANDARD-1", "START", "STATUS", "SUB-QUEUE-1", "SUB-QUEUE-2", "SUB-QUEUE-3", "SUB-SCHEMA",
    "SUBSCHEMA", "SUCCESS", "SUM", "SUPPRESS", "SYMBOLIC", "SYNCHRONIZED", "TABLE", "TENANT",
    "TERMINAL", "TEXT", "THAN", "THROUGH", "TIME", "TIMES", "TO", "TOP", "TRAILER", "TRAILING",
    "TYPE", "UNDEFINED", "UNDERLINE", "UNEQUAL", "UPON", "USAGE", "USER", "USING", "VALUE",
    "VALUES", "VARIABLE", "VARYING", "VIRTUAL", "VIRTUAL-STORAGE", "VOLUME", "WHEN", "WITH",
    "WITHIN", "WORKING-STORAGE", "ZERO", "ZERO-FILL", "ZEROS",
};

}  // namespace

// An out-of-range code gives an empty view, so callers may probe any number. Inside the range the
// offset is the code less 14: 17 reads index 3, which is ALL.
std::string_view keyword_spelling(int code) {
  if (code < tFirstKeyword || code > tLastKeyword) return {};
  return kKeywords[code - tFirstKeyword];
}

// Picks one of three tables by range. Unlike keyword_spelling, it returns printable text for every
// number.
std::string_view TokenName(int code) {
  // Indexed by the code itself, so it needs one name for each code below tFirstKeyword, in enum
  // order.
  static constexpr std::string_view kLow[] = {
      "_EOF_", "name", "paragraph_name", "unsigned_integer", "plus_integer", "minus_integer",
      "level_number", "real", "string", "pseudo_text", "EXECUTE", "illegal_character", ".", "INCLURE"};
  // Indexed from tEqual: t88 is 294, and 294 - 282 = 12 reads "88". The length is deduced from the
  // list, so the compiler does not notice a name left out, and the highest codes would then read
  // past the end.
  static constexpr std::string_view kHigh[] = {
      "=", "<", ">", "(", ")", "+", "<>", ">=", "<=", "66", "77", "78", "88", "-", ":", "&",
      "**", "*", "/", "==", ",", "LOW", "name in area A", "picture_dot", "end_of_picture", "PREC_HIGH"};
  if (code >= 0 && code < tFirstKeyword) return kLow[code];
  if (code <= tLastKeyword && code >= tFirstKeyword) return kKeywords[code - tFirstKeyword];
  // The three ranges adjoin, at 13 and 14 and at 281 and 282, so only negative codes and those
  // above 307 reach the last return.
  if (code >= tEqual && code <= tLastTerminal) return kHigh[code - tEqual];
  return "_unknown_";
}

}  // namespace vobcbl
