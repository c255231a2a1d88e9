// ZemWriter: the output end of a format run. Text goes through the raw
// context's converter into the record's code page; numbers of 2 to 8 bytes
// are written in the context's byte order; bytes go out as they are.
#pragma once
#include <cstdint>
#include <string>

#include "vobutil/uni_string.h"
#include "zemfmt/raw_buffer_helpers.h"
#include "zemmdr_export.h"

class ZemActor;
class ZemDataBuffer;

class ZEMMDR_EXPORT ZemWriter : public ZemRawBufferWriteHelper {
 public:
  // Writes from the first byte of the output for the actor, whose raw
  // context gives the converter and byte order. Both outlive the writer.
  ZemWriter(ZemActor& actor, ZemDataBuffer& output);

  // Conversion problems are not reported: what the converter made is
  // written (the value's own checks ran before).
  void writeString(const VobUniString& text);
  void writeBin(const void* bytes, uint32_t count);
  void writeBin(const std::string& bytes);
  void writeUInt8(uint8_t value);
  void writeUInt16(uint16_t value);
  void writeUInt32(uint32_t value);
  void writeUInt64(uint64_t value);

 private:
  void writeOrdered(void* value, int32_t size);

  ZemActor& actor_;
  std::string scratch_;
};
