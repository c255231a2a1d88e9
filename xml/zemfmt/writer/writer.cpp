#include "zemfmt/writer.h"

#include <cstdio>
#include <string>

#include "zemfmt/actor.h"
#include "zemfmt/byte_order.h"
#include "zemfmt/nls.h"
#include "zemfmt/raw_error.h"
#include "zemutil/error_code.h"

namespace {

bool highSurrogate(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool lowSurrogate(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

// The first character of the text the converter has no byte for, with the
// offset in the message where it would have been written: a character
// beyond U+FFFF (two UTF-16 units) is named whole and takes one byte's
// place, as each character does in the single-byte pages of records.
std::string unwritableCharacter(const ZemNls& nls, const VobUniString& text, uint32_t at) {
  std::string bytes;
  uint32_t units = 1;
  for (uint32_t i = 0, offset = at; i < text.length(); i += units, ++offset) {
    const bool pair = highSurrogate(text[i]) && i + 1 < text.length() && lowSurrogate(text[i + 1]);
    units = pair ? 2 : 1;
    if (!nls.fromUnicode(bytes, text.data() + i, static_cast<int32_t>(units)).isError()) continue;
    const unsigned code =
        pair ? 0x10000u + ((text[i] - 0xD800u) << 10) + (text[i + 1] - 0xDC00u) : text[i];
    char line[112];
    std::snprintf(line, sizeof line,
                  "The character U+%04X at offset %u of the message has no byte in this codepage.",
                  code, offset);
    return line;
  }
  return std::string();
}

}  // namespace

ZemWriter::ZemWriter(ZemActor& actor, ZemDataBuffer& output)
    : ZemRawBufferWriteHelper(output), actor_(actor) {}

void ZemWriter::writeString(const VobUniString& text) {
  scratch_.clear();
  // A character the code page cannot hold is refused, never written as a
  // substitute byte.
  const ZemNls& nls = actor_.getRawContext().getNls();
  const ZemErrorCode result = nls.fromUnicode(scratch_, text);
  if (result.isError())
    zemRawCodePageFailure(actor_, result, 0, unwritableCharacter(nls, text, getPosition()));
  writeBin(scratch_);
}

void ZemWriter::writeBin(const void* bytes, uint32_t count) {
  if (count != 0) write(bytes, count);
}

void ZemWriter::writeBin(const std::string& bytes) {
  writeBin(bytes.data(), static_cast<uint32_t>(bytes.size()));
}

void ZemWriter::writeOrdered(void* value, int32_t size) {
  zemSwapBytes(value, size, VobByteOrder::getNative(), actor_.getRawContext().getByteOrder());
  writeBin(value, static_cast<uint32_t>(size));
}

void ZemWriter::writeUInt8(uint8_t value) { writeBin(&value, 1); }
void ZemWriter::writeUInt16(uint16_t value) { writeOrdered(&value, sizeof value); }
void ZemWriter::writeUInt32(uint32_t value) { writeOrdered(&value, sizeof value); }
void ZemWriter::writeUInt64(uint64_t value) { writeOrdered(&value, sizeof value); }
