/*
 * Generates COBOL programs that store known values in a record, builds and runs them, and decodes
 * the bytes they write. The field table drives the copybook, the MOVE statements and the DISPLAY
 * statements alike, so its order is also the order of the bytes in the record and of the printed
 * lengths. Layout tests walk both by that index.
 */
#include "tests/cobol_fixture.h"

#include <sys/wait.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>

namespace cobol_test {

// Multi-byte values are chosen so that a wrong byte order shows: 16909060 is 0x01020304. A null
// picture leaves out the PIC clause, as COMP-2 takes none.
const Field kFields[12] = {
    {"F-TEXT", "X(5)", USAGE_NONE, SIGN_NONE, "'ABCDE'", NAN},
    {"F-ZONED", "S9(3)V9", USAGE_NONE, SIGN_NONE, "-12.5", -12.5},
    {"F-UNSIGNED", "9(4)", USAGE_DISPLAY, SIGN_NONE, "42", 42},
    {"F-LEAD", "S9(3)", USAGE_NONE, SIGN_LEADING_SEPARATE, "-7", -7},
    {"F-TRAIL", "S9(2)V9", USAGE_NONE, SIGN_TRAILING_SEPARATE, "3.5", 3.5},
    {"F-PACKED", "S9(5)V99", USAGE_COMP_3, SIGN_NONE, "-123.45", -123.45},
    {"F-PACKED-U", "9(4)", USAGE_PACKED_DECIMAL, SIGN_NONE, "77", 77},
    {"F-BIN2", "S9(4)", USAGE_COMP, SIGN_NONE, "-259", -259},
    {"F-BIN4", "9(9)", USAGE_BINARY, SIGN_NONE, "16909060", 16909060},
    {"F-BIN8", "S9(18)", USAGE_COMP_4, SIGN_NONE, "-72623859790382856", -72623859790382856.0},
    {"F-NATIVE", "S9(9)", USAGE_COMP_5, SIGN_NONE, "-16909060", -16909060},
    {"F-FLOAT", nullptr, USAGE_COMP_2, SIGN_NONE, "2.5", 2.5},
};

// A usage not listed, such as USAGE_NONE, yields no words, so the clause is left out.
const char* usageWord(int32_t usage) {
  switch (usage) {
    case USAGE_DISPLAY:
      return " DISPLAY";
    case USAGE_COMP_3:
      return " COMP-3";
    case USAGE_PACKED_DECIMAL:
      return " PACKED-DECIMAL";
    case USAGE_COMP:
      return " COMP";
    case USAGE_BINARY:
      return " BINARY";
    case USAGE_COMP_4:
      return " COMP-4";
    case USAGE_COMP_5:
      return " COMP-5";
    case USAGE_COMP_2:
      return " COMP-2";
    default:
      return "";
  }
}

const char* signWords(int32_t sign) {
  switch (sign) {
    case SIGN_LEADING_SEPARATE:
      return " SIGN LEADING SEPARATE";
    case SIGN_TRAILING_SEPARATE:
      return " SIGN TRAILING SEPARATE";
    default:
      return "";
  }
}

// Both arguments must be whole source lines ending in a newline, since they are spliced between
// fixed lines. MOVE pads OUT-REC with blanks to 1000 bytes, so the file is longer than REC and a
// longer REC would be cut.
std::string writerProgram(const std::string& recordText, const std::string& statements) {
  return "       IDENTIFICATION DIVISION.\n"
         "       PROGRAM-ID. RECW.\n"
         "       ENVIRONMENT DIVISION.\n"
         "       INPUT-OUTPUT SECTION.\n"
         "       FILE-CONTROL.\n"
         "           SELECT OUT-FILE ASSIGN TO OUT-NAME\n"
         "               ORGANIZATION IS SEQUENTIAL.\n"
         "       DATA DIVISION.\n"
         "       FILE SECTION.\n"
         "       FD OUT-FILE.\n"
         "       01 OUT-REC PIC X(1000).\n"
         "       WORKING-STORAGE SECTION.\n"
         "       01 OUT-NAME PIC X(200).\n" +
         recordText +
         "       PROCEDURE DIVISION.\n"
         "           ACCEPT OUT-NAME FROM COMMAND-LINE.\n" +
         statements +
         "           OPEN OUTPUT OUT-FILE.\n"
         "           MOVE REC TO OUT-REC.\n"
         "           WRITE OUT-REC.\n"
         "           CLOSE OUT-FILE.\n"
         "           STOP RUN.\n";
}

int run(const std::string& command) {
  const int status = std::system(command.c_str());
  // A process that did not exit normally gives -1, which no exit code equals.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A file that cannot be opened reads as an empty string.
std::string readAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Binary formats are told apart by presentation; the rest is read as zoned digits. Needs at least
// one digit in the bytes.
double decodeNumber(const VobNumberDefImpl& number, const std::string& bytes) {
  const auto scaled = [&](double value) {
    // Without a point location the value is whole; with location 2, 12345 becomes 123.45.
    const int point = number.pointLocation().hasValue() ? number.pointLocation().value() : 0;
    return value / std::pow(10.0, point);
  };
  if (number.isBinaryFormat()) {
    const auto presentation = number.binaryPresentation().value();
    if (presentation == VobNumberDefScope::PACKED_DECIMAL) {
      // Each byte holds two digits except the last, whose low half is the sign. -123.45 in
      // S9(5)V99 is 00 12 34 5D: the digits give 12345, D negates it and the scale makes -123.45.
      double value = 0;
      for (size_t i = 0; i < bytes.size(); ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        value = value * 10 + (b >> 4);
        if (i + 1 < bytes.size())
          value = value * 10 + (b & 0x0F);
        else if ((b & 0x0F) == 0x0D)
          value = -value;
      }
      return scaled(value);
    }
    const bool big = number.byteOrder().value().get() == VobByteOrder::BIG_ENDIAN_ORDER;
    uint64_t raw = 0;
    // Takes the most significant byte first in either order, so raw is the same number on any
    // host.
    for (size_t i = 0; i < bytes.size(); ++i)
      raw = raw << 8 | static_cast<unsigned char>(bytes[big ? i : bytes.size() - 1 - i]);
    if (presentation == VobNumberDefScope::DOUBLE) {
      double d;
      std::memcpy(&d, &raw, sizeof d);
      return d;
    }
    // Odd presentation values are taken as signed.
    const bool isSigned = presentation % 2 == 1;
    const unsigned bits = 8 * static_cast<unsigned>(bytes.size());
    // Extends the sign of short fields: FE FD is 65277, less 65536 gives -259. Eight bytes skip
    // this, as a shift by 64 is undefined, and the cast alone gives the sign.
    if (isSigned && bits < 64 && (raw >> (bits - 1)) != 0)
      return static_cast<double>(static_cast<int64_t>(raw) - (int64_t{1} << bits));
    return isSigned ? static_cast<double>(static_cast<int64_t>(raw)) : static_cast<double>(raw);
  }
  // Zoned: ASCII digits; the sign as the definition places it.
  const int32_t sign = number.signPosition().hasValue() ? number.signPosition().value() : 0;
  std::string digits = bytes;
  bool negative = false;
  // Signs 3 and 4 are separate characters, first or last, and are removed before the digits are
  // read: "-007" leaves "007".
  if (sign == 3) negative = digits[0] == '-', digits.erase(0, 1);
  if (sign == 4) negative = digits.back() == '-', digits.pop_back();
  // Bound only after the removals above, which would invalidate the reference. Signs 1 and 2 sit
  // in the first or last digit: "012u" ends in 0x75, so it is negative with last digit 5, and one
  // decimal makes it -12.5.
  char& embedded = sign == 1 ? digits.front() : digits.back();
  if ((sign == 1 || sign == 2) && (static_cast<unsigned char>(embedded) & 0xF0) == 0x70) {
    negative = true;
    embedded = static_cast<char>('0' + (embedded & 0x0F));
  }
  double value = 0;
  for (const char d : digits) value = value * 10 + (d - '0');
  return scaled(negative ? -value : value);
}

const char* const kCodes[kEntries] = {"A1", "B2", "C3"};
const int kQuantities[kEntries] = {-11, 22, -333};

std::string layoutCopybook() {
  std::ostringstream text;
  text << "      * The record of the layout test.\n"
          "       01 REC.\n";
  for (const Field& f : kFields) {
    text << "          05 " << f.name;
    if (f.picture) text << " PIC " << f.picture;
    text << usageWord(f.usage) << signWords(f.sign) << ".\n";
  }
  // A table entry takes 4 bytes, two for the code and two for three packed digits with their sign.
  text << "          05 F-STATUS PIC X.\n"
          "             88 F-ACTIVE VALUE 'A'.\n"
          "             88 F-CLOSED VALUE 'C'.\n"
          "          05 F-TABLE OCCURS 3 TIMES.\n"
          "             10 F-CODE PIC X(2).\n"
          "             10 F-QTY PIC S9(3) COMP-3.\n";
  return text.str();
}

namespace {

// Stores the values, prints LENGTH OF every field (of the first table
// entry for the table's fields) and of the record.
std::string layoutStatements() {
  std::ostringstream text;
  for (const Field& f : kFields) text << "           MOVE " << f.value << " TO " << f.name << ".\n";
  text << "           SET F-ACTIVE TO TRUE.\n";
  // COBOL subscripts start at 1, hence i + 1.
  for (int i = 0; i < kEntries; ++i)
    text << "           MOVE '" << kCodes[i] << "' TO F-CODE(" << i + 1 << ").\n"
         << "           MOVE " << kQuantities[i] << " TO F-QTY(" << i + 1 << ").\n";
  // The order printed here is the index order of LayoutRecord::lengths: the fields, then status,
  // code, quantity and the whole record.
  for (const Field& f : kFields) text << "           DISPLAY LENGTH OF " << f.name << ".\n";
  text << "           DISPLAY LENGTH OF F-STATUS.\n"
          "           DISPLAY LENGTH OF F-CODE(1).\n"
          "           DISPLAY LENGTH OF F-QTY(1).\n"
          "           DISPLAY LENGTH OF REC.\n";
  return text.str();
}

}  // namespace

LayoutRecord writeLayoutRecord(const std::string& dir) {
  LayoutRecord out;
  // The temporary stream closes at the end of the statement, so the compiler finds the whole file.
  std::ofstream(dir + "/CUSTREC.cpy") << layoutCopybook();
  std::ofstream(dir + "/recw.cbl")
      << writerProgram("           COPY CUSTREC.\n", layoutStatements());
  if (run(std::string(VOBFCBL_COBC) + " -x -I " + dir + " -o " + dir + "/recw " + dir +
          "/recw.cbl") != 0)
    out.error = "the COBOL program did not compile";
  else if (run(dir + "/recw " + dir + "/rec.bin > " + dir + "/lengths.txt") != 0)
    out.error = "the COBOL program failed";
  std::ifstream in(dir + "/lengths.txt");
  for (long n; in >> n;) out.lengths.push_back(n);
  // 12 fields and 4 further lengths make 16. Checked only without an earlier error, so that the
  // first cause is the one reported.
  if (out.error.empty() && out.lengths.size() != std::size(kFields) + 4)
    out.error = "the program printed " + std::to_string(out.lengths.size()) + " lengths";
  out.record = readAll(dir + "/rec.bin");
  return out;
}

}  // namespace cobol_test
