// The record reader on arbitrary bytes. The first four bytes choose the
// record's byte order, a stopper byte, light-error mode and a sequence of
// reads; the rest is the record. Every read either stays inside the record
// or reports; the position never passes the end, and the dumps of the
// debug stream read only the record.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

#include "vobutil/error.h"
#include "zemfmt/parser.h"
#include "zemfmt/raw_error.h"
#include "zemutil/data_buffer.h"

namespace {

// A delimiter of one byte.
class ByteStopper : public ZemRawStopper {
 public:
  ByteStopper(ZemReader& reader, uint8_t byte) : reader_(reader), byte_(byte) {
    reader_.addStopper(this);
    reader_.countFirstByte(byte_);
  }
  ~ByteStopper() override {
    reader_.uncountFirstByte(byte_);
    reader_.removeStopper(this);
  }
  bool detect(ZemActor&) override {
    if (reader_.available() == 0) return false;
    const bool match = static_cast<uint8_t>(reader_.getData()[reader_.getPosition()]) == byte_;
    reader_.setPosition(reader_.getPosition() + 1);
    return match;
  }

 private:
  ZemReader& reader_;
  uint8_t byte_;
};

void readOne(ZemParser& parser, uint8_t op) {
  ZemReader& reader = parser.getReader();
  const uint32_t width = op >> 3;
  VobUniString text;
  ZemDataBuffer bytes;
  switch (op & 7) {
    case 0:
      reader.readString(text, width, width, op & 1, u' ');
      break;
    case 1:
      reader.readString(text, 0, width == 0 ? ZemReader::NO_MAXIMUM : width, 2, std::nullopt);
      break;
    case 2:
      reader.readBin(bytes, width / 2, width);
      break;
    case 3:
      reader.readUInt16();
      reader.readUInt32();
      break;
    case 4:
      reader.readUInt64();
      reader.readDouble();
      break;
    case 5:
      reader.readUInt8();
      reader.readFloat();
      break;
    case 6:
      parser.describeRead(static_cast<int32_t>(width) - 8);
      break;
    default:
      parser.logPosition(reader.getPosition() - width % (reader.getPosition() + 1),
                         reader.getPosition() + width);
      break;
  }
  if (reader.getPosition() > reader.getDataLen()) abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 4) return 0;
  std::string record(reinterpret_cast<const char*>(data) + 4, size - 4);
  ZemDataBuffer input(record.data(), static_cast<uint32_t>(record.size()));
  std::ostringstream debug;
  ZemParser parser(input, &debug, VobFastHeapRef(), VobFastHeapRef());
  parser.getRawContext().setByteOrder((data[0] & 1) ? VobByteOrder::BIG_ENDIAN_ORDER
                                                    : VobByteOrder::LITTLE_ENDIAN_ORDER);
  parser.setLightErrorMode((data[0] & 2) != 0);
  ByteStopper stopper(parser.getReader(), data[1]);
  for (int round = 0; round < 8; ++round) {
    const uint8_t op = static_cast<uint8_t>(data[2 + round % 2] + round * 37);
    try {
      readOne(parser, op);
    } catch (const ZemRawLightError&) {
    } catch (const VobError&) {
    }
  }
  return 0;
}
