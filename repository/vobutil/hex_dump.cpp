#include "vobutil/hex_dump.h"

#include <cctype>
#include <cstdint>

#include "oslayer/ascii_text.h"
#include "vobutil/trace_stream.h"

RAS1_DEFINE_UNIT("VOBUTIL");

namespace {

constexpr char kHeader[] =
    "           0 1 2 3  4 5 6 7   8 9 A B  C D E F    0123456789ABCDEF\n"
    "          ------------------------------------    ----------------";
constexpr size_t kHeaderLength = sizeof kHeader - 1;
constexpr size_t kRowLength = 68;
constexpr char kHex[] = "0123456789ABCDEF";

void fillRow(char* row, uint32_t offset, const unsigned char* bytes, size_t count) {
  row[0] = '\n';
  for (int i = 0; i < 8; ++i) row[1 + i] = kHex[(offset >> (28 - 4 * i)) & 0xF];
  row[9] = ':';
  for (size_t i = 0; i < count; ++i) {
    const size_t at = 11 + 2 * i + (i > 3) + 2 * (i > 7) + (i > 11);
    row[at] = kHex[bytes[i] >> 4];
    row[at + 1] = kHex[bytes[i] & 0xF];
    row[51 + i] = osl::isAsciiPrint(bytes[i]) ? static_cast<char>(bytes[i]) : '.';
  }
}

}  // namespace

void vobDumpHex(std::string& out, const void* data, unsigned long size) {
  VOB_TRACE_ENTRY(<< "data(" << data << ") size(" << size << ") ");
  const auto count = static_cast<size_t>(static_cast<int32_t>(size) < 0 ? 0 : size);
  const size_t rows = (count + 15) / 16;
  out.assign(kHeaderLength + kRowLength * rows, ' ');
  out.replace(0, kHeaderLength, kHeader);
  const auto* bytes = static_cast<const unsigned char*>(data);
  for (size_t r = 0; r < rows; ++r) {
    const size_t first = 16 * r;
    fillRow(out.data() + kHeaderLength + kRowLength * r, static_cast<uint32_t>(first),
            bytes + first, count - first < 16 ? count - first : 16);
  }
}

void vobDumpHex(std::ostream& os, const void* data, unsigned long size) {
  VOB_TRACE_ENTRY(<< "data(" << data << ") size(" << size << ") ");
  std::string dump;
  vobDumpHex(dump, data, size);
  os << dump;
}
