/*
 * Encodes numbers, bytes and strings for the RDF binary form, where a string is its length
 * followed by that many bytes of UTF-8. Reads pass through readExactly, which turns a short read
 * into an error, so callers never see partial data.
 */
#include "binary_io.h"

#include "vobutil/error.h"
#include "vobutil/text_conversion.h"

namespace {

constexpr const char* kFile = "vobrdf_binary";
constexpr const char* kRevision = "$Revision: 1.1 $";

void readExactly(VobDataInput& in, void* buffer, uint32_t count) {
  if (in.readSome(buffer, count) != count) rdfRaiseBadInput("input ends early");
}

}  // namespace

void rdfRaiseBadInput(const char* what) {
  vobRaise(VOB_RC(VOBRC_INVALID_VALUE), 0, VobError::ERROR,
           {"RdfBinary::read", __LINE__, kFile, kRevision},
           std::string("Invalid RDF binary form: ") + what);
}

void rdfWriteUInt32(VobDataOutput& out, uint32_t value) { out.writeUInt32(value); }

void rdfWriteString(VobDataOutput& out, const std::u16string& text) {
  std::string utf8;
  vobUtf16ToUtf8(text.data(), static_cast<uint32_t>(text.size()), utf8);
  // The length counts UTF-8 bytes, not UTF-16 units: a lone "é" is one unit but is stored with
  // length 2.
  out.writeUInt32(static_cast<uint32_t>(utf8.size()));
  if (!utf8.empty()) out.write(utf8.data(), static_cast<uint32_t>(utf8.size()));
}

uint32_t rdfReadUInt32(VobDataInput& in) {
  unsigned char bytes[4];
  readExactly(in, bytes, 4);
  // Lowest byte first: 2C 01 00 00 gives 44 + 256 = 300. The top byte is made unsigned before its
  // shift, which could otherwise reach the sign bit.
  return bytes[0] | (bytes[1] << 8) | (bytes[2] << 16) | (uint32_t{bytes[3]} << 24);
}

uint8_t rdfReadByte(VobDataInput& in) {
  uint8_t byte;
  readExactly(in, &byte, 1);
  return byte;
}

// The count is trusted only as far as bytes arrive.
std::u16string rdfReadString(VobDataInput& in) {
  uint32_t count = rdfReadUInt32(in);
  std::string utf8;
  char chunk[4096];
  while (count > 0) {
    const uint32_t want = count < sizeof chunk ? count : static_cast<uint32_t>(sizeof chunk);
    readExactly(in, chunk, want);
    utf8.append(chunk, want);
    count -= want;
  }
  std::u16string text;
  if (!vobUtf8ToUtf16(utf8.data(), static_cast<uint32_t>(utf8.size()), text))
    rdfRaiseBadInput("text is not UTF-8");
  return text;
}
