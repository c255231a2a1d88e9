// What the tests against real COBOL programs share: the fields a program
// writes (picture, usage, sign, the value it moves in), running a command,
// and reading a field's bytes the way a number definition describes them.
#pragma once

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "items/item_record.h"
#include "vobmf/number_def.h"

namespace cobol_test {

struct Field {
  const char* name;
  const char* picture;
  int32_t usage;
  int32_t sign;
  const char* value;  // as COBOL literal
  double expected;    // the numeric value, or NAN for text
};

// One field of every kind the mapping knows.
extern const Field kFields[12];

// The clause words of a usage and of a sign, with a leading blank.
const char* usageWord(int32_t usage);
const char* signWords(int32_t sign);
// A program that runs the statements, then writes the record REC (declared
// by recordText, "01 REC" included) to the file its command line names.
std::string writerProgram(const std::string& recordText, const std::string& statements);
// The exit code of a shell command.
int run(const std::string& command);
std::string readAll(const std::string& path);
// The field's bytes read as the definition describes them.
double decodeNumber(const VobNumberDefImpl& number, const std::string& bytes);

// The layout record REC: every field of kFields, a status byte with two
// condition names (F-ACTIVE 'A' set, F-CLOSED 'C') and a table F-TABLE of
// kEntries entries of a code and a packed quantity.
constexpr int kEntries = 3;
extern const char* const kCodes[kEntries];
extern const int kQuantities[kEntries];
std::string layoutCopybook();

// The layout copybook written as CUSTREC.cpy into the folder, and the record
// a GnuCOBOL program that copies it wrote: its bytes and the LENGTH OF each
// field (of the first table entry for the table's fields) and of the record.
struct LayoutRecord {
  std::string error;  // empty when the program was built and ran
  std::string record;
  std::vector<long> lengths;
};
LayoutRecord writeLayoutRecord(const std::string& dir);

}  // namespace cobol_test
