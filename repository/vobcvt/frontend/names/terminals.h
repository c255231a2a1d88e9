// Terminal codes of the copybook grammar: one numbering shared by the
// scanner, both parsers and the keyword table.
#pragma once

#include <cstdint>
#include <string_view>

namespace vobcbl {

enum Terminal : int {
  tEOF = 0,
  tName = 1,
  tParagraphName = 2,
  tUnsignedInteger = 3,
  tPlusInteger = 4,
  tMinusInteger = 5,
  tLevelNumber = 6,
  tReal = 7,
  tString = 8,
  tPseudoText = 9,
  tExecute = 10,
  tIllegalCharacter = 11,
  tPeriod = 12,
  tInclure = 13,
  tFirstKeyword = 14,
  tLastKeyword = 281,
  tEqual = 282,
  tLess = 283,
  tGreater = 284,
  tLeftParen = 285,
  tRightParen = 286,
  tPlus = 287,
  tNotEqual = 288,
  tGreaterEqual = 289,
  tLessEqual = 290,
  t66 = 291,
  t77 = 292,
  t78 = 293,
  t88 = 294,
  tMinus = 295,
  tColon = 296,
  tAmpersand = 297,
  tPower = 298,
  tStar = 299,
  tSlash = 300,
  tPseudoDelimiter = 301,
  tComma = 302,
  tLow = 303,  // the semicolon separator inside a REPLACING pass
  tNameInAreaA = 304,
  tPictureDot = 305,
  tEndOfPicture = 306,
  tPrecHigh = 307,
  tLastTerminal = 307,
};

// Keyword terminals the scanner and the parsers name directly.
enum KeywordTerminal : int {
  kwALL = 17,
  kwBY = 35,
  kwCOPY = 63,
  kwDICTIONARY = 79,
  kwFILLER = 105,
  kwFROM = 112,
  kwFUNCTION = 114,
  kwIN = 126,
  kwIS = 132,
  kwLEADING = 139,
  kwLENGTH = 142,
  kwOF = 175,
  kwPICTURE = 191,
  kwRANDOM = 201,
  kwREDEFINES = 207,
  kwREPLACE = 211,
  kwREPLACING = 212,
  kwSUPPRESS = 245,
  kwTRAILING = 259,
  kwVALUE = 268,
};

// The keyword of a keyword terminal (14 to 281) in its upper-case spelling.
std::string_view keyword_spelling(int code);
// The name of a terminal for messages; "_unknown_" for codes without one.
std::string_view TokenName(int code);

}  // namespace vobcbl
