/*
 * Maps the fields of an exception record to their places in the trailer and gives typed access to
 * them by byte offset. The writer and the reader both loop over the same two tables, so a change
 * of an entry moves the field on both sides at once. One table holds numbers, the other texts
 * whose lengths stand in the header and whose characters follow it in table order. Two further
 * functions decide how many characters of a text or of the user data a trailer carries, and the
 * writer uses them for sizing as well as for writing.
 */
#include "exceptions/ems_trailer_layout.h"

#include <cstring>

namespace pyl::ems {
namespace {

#define PYL_EXC_AT(member) offsetof(PYLEXCEPTION, member)

// Offsets count header characters, widths count hexadecimal digits: the seconds take characters 8
// to 15, so the milliseconds start at 16. These entries, the text lengths below and the four
// offsets 0, 4, 156 and 164 fill all 172 characters without gap or overlap.
constexpr NumberField kNumbers[] = {
    {8, kLongWidth, PYL_EXC_AT(TimeStamp.Seconds)},
    {16, kShortWidth, PYL_EXC_AT(TimeStamp.Millisecs)},
    {40, kShortWidth, PYL_EXC_AT(VelaConfData.ElementType)},
    {44, kLongWidth, PYL_EXC_AT(SystemConfData.ProcessId)},
    {52, kLongWidth, PYL_EXC_AT(SystemConfData.ThreadId)},
    {72, kLongWidth, PYL_EXC_AT(SystemConfData.EnvironmentType)},
    {80, kShortWidth, PYL_EXC_AT(ErrorData.Error.Status)},
    {88, kShortWidth, PYL_EXC_AT(ErrorData.Error.Main.ErrorType)},
    {92, kShortWidth, PYL_EXC_AT(ErrorData.Error.Main.Position)},
    {96, kLongWidth, PYL_EXC_AT(ErrorData.Error.Main.Reason)},
    {104, kShortWidth, PYL_EXC_AT(ErrorData.Error.Main.OpType)},
    {108, kShortWidth, PYL_EXC_AT(ErrorData.Error.Main.ReturnCode)},
    {112, kShortWidth, PYL_EXC_AT(ErrorData.Error.Main.CompCode)},
    {120, kShortWidth, PYL_EXC_AT(ErrorData.Error.Sub.ErrorType)},
    {124, kShortWidth, PYL_EXC_AT(ErrorData.Error.Sub.Position)},
    {128, kLongWidth, PYL_EXC_AT(ErrorData.Error.Sub.Reason)},
    {136, kShortWidth, PYL_EXC_AT(ErrorData.Error.Sub.OpType)},
    {140, kShortWidth, PYL_EXC_AT(ErrorData.Error.Sub.ReturnCode)},
    {144, kShortWidth, PYL_EXC_AT(ErrorData.Error.Sub.CompCode)},
    {148, kShortWidth, PYL_EXC_AT(ErrorData.CallType)},
};

constexpr uint32_t kDataSize = PYL_ERROR_DATA_SIZE;

// In the order of the texts behind the header.
constexpr TextField kTexts[] = {
    {20, PYL_EXC_AT(VelaConfData.NodeName), PYLEXC_NODE_NAME_SIZE, PYLEXC_VELA_CONFIG, 0},
    {24, PYL_EXC_AT(VelaConfData.ServiceName), PYLEXC_NAME_SIZE, PYLEXC_VELA_CONFIG, 0},
    {28, PYL_EXC_AT(VelaConfData.ComponentName), PYLEXC_NAME_SIZE, PYLEXC_VELA_CONFIG, 0},
    {32, PYL_EXC_AT(VelaConfData.QueueName), PYLEXC_NAME_SIZE, PYLEXC_VELA_CONFIG, 0},
    {36, PYL_EXC_AT(VelaConfData.ElementName), PYLEXC_NAME_SIZE, PYLEXC_VELA_CONFIG, 0},
    {60, PYL_EXC_AT(SystemConfData.ProgramName), PYLEXC_NAME_SIZE, PYLEXC_SYSTEM_CONFIG, 0},
    {64, PYL_EXC_AT(SystemConfData.UserId), PYLEXC_NAME_SIZE, PYLEXC_SYSTEM_CONFIG, 0},
    {68, PYL_EXC_AT(SystemConfData.DomainName), PYLEXC_NAME_SIZE, PYLEXC_SYSTEM_CONFIG, 0},
    {84, PYL_EXC_AT(ErrorData.Error.Main.Data), kDataSize, PYLEXC_ERROR_DATA, 0},
    {116, PYL_EXC_AT(ErrorData.Error.Sub.Data), kDataSize, PYLEXC_ERROR_DATA, PYLERRSTAT_SUB},
    {152, PYL_EXC_AT(ErrorData.QueueName), PYLEXC_NAME_SIZE, PYLEXC_ERROR_DATA, 0},
};

#undef PYL_EXC_AT

}  // namespace

// The spans have a fixed extent, so a table whose entry count differs from kNumberCount or
// kTextCount does not compile.
std::span<const NumberField, kNumberCount> numberFields() { return kNumbers; }
std::span<const TextField, kTextCount> textFields() { return kTexts; }

// Every number of the table is a 32-bit word of the record.
uint32_t readNumber(const PYLEXCEPTION& exception, const NumberField& field) {
  uint32_t value;
  // Copying bytes avoids reading the member through a pointer of another type; a signed member
  // travels as its bit pattern.
  std::memcpy(&value, reinterpret_cast<const char*>(&exception) + field.recordOffset, sizeof value);
  return value;
}

void storeNumber(PYLEXCEPTION& exception, const NumberField& field, uint32_t value) {
  std::memcpy(reinterpret_cast<char*>(&exception) + field.recordOffset, &value, sizeof value);
}

const char* textOf(const PYLEXCEPTION& exception, const TextField& field) {
  return reinterpret_cast<const char*>(&exception) + field.recordOffset;
}

char* textOf(PYLEXCEPTION& exception, const TextField& field) {
  return reinterpret_cast<char*>(&exception) + field.recordOffset;
}

// A field filled to its last byte without a NUL gives size - 1, the longest length the reader
// accepts for it.
uint32_t textLength(const PYLEXCEPTION& exception, const TextField& field) {
  if (!(exception.ExceptionFlags & field.part)) return 0;
  if (field.statusBit && !(exception.ErrorData.Error.Status & field.statusBit)) return 0;
  return static_cast<uint32_t>(strnlen(textOf(exception, field), field.size - 1));
}

uint32_t userDataLength(const PYLEXCEPTION& exception) {
  const PYLUSERDATA& user = exception.UserData;
  // The sign is tested before the cast, as a negative length would turn into a huge unsigned one.
  if (!(exception.ExceptionFlags & PYLEXC_USER_DATA) || user.UserBufLen <= 0 ||
      !user.UserBuf.pBuffer || static_cast<uint32_t>(user.UserBufLen) > user.UserBuf.BufLen)
    return 0;
  return static_cast<uint32_t>(user.UserBufLen);
}

}  // namespace pyl::ems
