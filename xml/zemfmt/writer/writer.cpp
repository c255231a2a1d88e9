#include "zemfmt/writer.h"

#include <cstdio>
#include <string>

#include "zemfmt/actor.h"
#include "zemfmt/byte_order.h"
#include "zemfmt/nls.h"
#include "zemfmt/raw_error.h"
#include "zemutil/error_code.h"

namespace {

// The first character of the text the converter has no byte for, with the
// offset in the message where it would have been written.
std::string unwritableCharacter(const ZemNls& nls, const VobUniString& text, uint32_t at) {
  std::string bytes;
  for (uint32_t i = 0; i < text.length(); ++i) {
    if (!nls.fromUnicode(bytes, text.data() + i, 1).isError()) continue;
    char line[112];
    std::snprintf(line, sizeof line,
                  "The character U+%04X at offset %u of the message has no byte in this codepage.",
                  static_cast<unsigned>(text[i]), at + i);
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
