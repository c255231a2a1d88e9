// ZemReader: the input side of a parse. Every raw item reads through it:
// text runs converted to UTF-16, byte runs that refer to the input, and
// fixed-size numbers in the record's byte order. Every count is measured
// against the bytes left, so no read passes the end of the input. It is
// also the stopper manager of the parse: an open-width run ends where a
// registered stopper begins.
#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "vobutil/uni_string.h"
#include "zemfmt/raw_buffer_helpers.h"
#include "zemfmt/stopper.h"
#include "zemmdr_export.h"

class ZemActor;
class ZemDataBuffer;

class ZEMMDR_EXPORT ZemReader : public ZemRawStopperMgr {
 public:
  // A maximum width with all bits set: no maximum.
  static constexpr uint32_t NO_MAXIMUM = 0xFFFFFFFFu;

  // Reads the input from its first byte for the actor, whose light-error
  // mode and raw context (converter, byte order) it uses. Both outlive it.
  ZemReader(ZemActor& actor, const ZemDataBuffer& input);
  ~ZemReader() override;

  // True when n bytes are left. Otherwise, without moving: the light error
  // in light-error mode, else 20005 "Unexpected end of data. ...".
  bool checkAvailable(uint32_t n);

  // A run of count bytes converted to UTF-16. Fixed: exactly count bytes,
  // or nothing (out empty, position kept) when fewer are left. Open: up to
  // count bytes, ending early at the end of the data or at a stopper.
  void readString(VobUniString& out, uint32_t count, bool fixed);
  // A run between the width bounds (fixed when they are equal); fewer or
  // more characters than the bounds raise 20005 (the light error in
  // light-error mode). With a pad, pads are stripped on the justified side
  // (0 left, 1 centre, 2 right). Returns the characters before stripping.
  uint32_t readString(VobUniString& out, uint32_t minimum, uint32_t maximum, int32_t justification,
                      std::optional<char16_t> pad);
  // The same run and width checks into the caller's units, whose storage
  // is kept from one field to the next; no pads stripped. Returns the
  // characters read.
  uint32_t readUnits(std::u16string& out, uint32_t minimum, uint32_t maximum);

  // A run of bytes as readString takes it; the buffer refers to the input's
  // storage (no copy). Returns the bytes read.
  uint32_t readBin(ZemDataBuffer& out, uint32_t count, bool fixed);
  // The same with the width checks of readString; no pads.
  uint32_t readBin(ZemDataBuffer& out, uint32_t minimum, uint32_t maximum);

  // Values of 1, 2, 4 and 8 bytes in the record's byte order.
  uint8_t readUInt8();
  uint16_t readUInt16();
  uint32_t readUInt32();
  uint64_t readUInt64();
  float readFloat();
  double readDouble();

  // True when an active stopper begins at the position; the position is
  // left as it was.
  bool detectStopper() override;

  uint32_t getPosition() const { return readHelper_.getPosition(); }
  // Groups go back to a saved position after a tentative read.
  void setPosition(uint32_t position) { readHelper_.setPosition(position); }
  uint32_t available() const { return readHelper_.available(); }
  // The first byte of the input; offsets count from here.
  const char* getData() const { return readHelper_.getData(); }
  uint32_t getDataLen() const;

 private:
  // Bytes of an open run: up to count, ending at a stopper.
  uint32_t takeOpenRun(uint32_t count);
  // Bytes of a run, fixed or open; the position moves past them.
  uint32_t takeRun(uint32_t count, bool fixed);
  void checkWidth(uint32_t width, uint32_t minimum, uint32_t maximum, const char* function);
  template <typename T>
  T readValue();

  ZemRawBufferReadHelper readHelper_;
  ZemActor& actor_;
};
