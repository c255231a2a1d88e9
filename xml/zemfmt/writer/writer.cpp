#include "zemfmt/writer.h"

#include "zemfmt/actor.h"
#include "zemfmt/byte_order.h"
#include "zemfmt/raw_error.h"
#include "zemutil/error_code.h"

ZemWriter::ZemWriter(ZemActor& actor, ZemDataBuffer& output)
    : ZemRawBufferWriteHelper(output), actor_(actor) {}

void ZemWriter::writeString(const VobUniString& text) {
  scratch_.clear();
  // A character the code page cannot hold is refused, never written as a
  // substitute byte.
  const ZemErrorCode result = actor_.getRawContext().getNls().fromUnicode(scratch_, text);
  if (result.isError()) zemRawCodePageFailure(actor_, result, 0);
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
