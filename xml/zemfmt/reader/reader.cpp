/*
 * Reads the fields of a raw record from an input buffer: text through the code page of the actor's
 * context, binary data as a reference into the input, and numbers converted to the machine's byte
 * order. Text and binary reads first take a run of bytes, either a fixed count or up to a stopper,
 * and then check its width against the limits. All reads share one position, which the search for
 * stoppers moves and puts back. Short or badly sized input ends in an exception, which carries no
 * text when the actor is in light error mode.
 */
#include "zemfmt/reader.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "vobutil/insert.h"
#include "zemfmt/actor.h"
#include "zemfmt/byte_order.h"
#include "zemfmt/nls.h"
#include "zemfmt/raw_error.h"
#include "zemfmt/text_helper.h"
#include "zemutil/data_buffer.h"
#include "zemutil/error_raise.h"
#include "zemutil/return_codes.h"

namespace {

constexpr const char* kFile = "zemfmt/zemrrdr";
constexpr const char* kRevision = "$Revision: 1.1 $";

// Inserts printed as unsigned decimal.
class UnsignedInsert : public VobInsert {
 public:
  explicit UnsignedInsert(uint32_t value) : value_(value) {}
  void print(std::string& text) const override { text += std::to_string(value_); }

 private:
  uint32_t value_;
};

// Does not return, which is why checkAvailable can end with this call and no return value.
[[noreturn]] void raiseParseError(const std::string& message, const char* function) {
  zemThrow(ZEMRC_PARSE_ERROR, "ZEMRC_PARSE_ERROR", ZEMOP_CONVERSION, "ZEMOP_CONVERSION",
           message.c_str(), 0, __LINE__, function, kRevision, kFile, zemBuildDate(), nullptr,
           VobError::ERROR, 0, nullptr);
}

// The first byte of the run the converter has no character for, with its
// offset in the message: a user finds it in the record by these.
std::string unreadableByte(const ZemNls& nls, const char* data, uint32_t start, uint32_t run) {
  // Tries the bytes one at a time, since the converter reports only that the whole run failed.
  // With start 10 and the third byte unreadable, the message names offset 12. If each byte
  // converts by itself, the result is empty.
  std::u16string unit;
  for (uint32_t i = 0; i < run; ++i) {
    if (!nls.toUnicode(unit, data + start + i, 1).isError()) continue;
    char text[96];
    std::snprintf(text, sizeof text,
                  "The byte 0x%02X at offset %u of the message has no character in this codepage.",
                  static_cast<unsigned>(static_cast<unsigned char>(data[start + i])), start + i);
    return text;
  }
  return std::string();
}

// Bytes the code page has no character for are refused, never read as a
// substitute the value would keep; the refusal names the first of them.
template <typename Text>
void decodeOrRefuse(ZemActor& actor, Text& out, const char* data, uint32_t start, uint32_t run) {
  // A template because callers decode into two different string types.
  const ZemNls& nls = actor.getRawContext().getNls();
  const ZemErrorCode result = nls.toUnicode(out, data + start, static_cast<int32_t>(run));
  if (result.isError())
    zemRawCodePageFailure(actor, result, run, unreadableByte(nls, data, start, run));
}

}  // namespace

ZemReader::ZemReader(ZemActor& actor, const ZemDataBuffer& input)
    : readHelper_(input), actor_(actor) {}

ZemReader::~ZemReader() = default;

// Bytes already read plus bytes left, so the result is the same wherever the position stands.
uint32_t ZemReader::getDataLen() const { return readHelper_.getPosition() + available(); }

// Returns true or throws; it does not return false.
bool ZemReader::checkAvailable(uint32_t n) {
  const uint32_t left = available();
  if (left >= n) return true;
  if (actor_.isLightErrorMode()) throw ZemRawLightError();
  raiseParseError(
      VobInsert::subst("Unexpected end of data. %s bytes were read, but %s bytes are expected.",
                       UnsignedInsert(left), UnsignedInsert(n)),
      "checkAvailable");
}

// Takes bytes up to count, the end of the data or the start of a stopper. With count 10, data
// "ab,cd" and a comma as stopper it takes 2 and stands on the comma, which is left for the caller.
uint32_t ZemReader::takeOpenRun(uint32_t count) {
  const auto* data = reinterpret_cast<const unsigned char*>(getData());
  uint32_t taken = 0;
  while (taken < count && available() > 0) {
    // The lookup by first byte is a cheap filter: the full search runs only where some stopper
    // could begin.
    if (firstByteCount(data[getPosition()]) != 0 && detectStopper()) break;
    setPosition(getPosition() + 1);
    ++taken;
  }
  return taken;
}

uint32_t ZemReader::takeRun(uint32_t count, bool fixed) {
  if (!fixed) return count == 0 ? 0 : takeOpenRun(count);
  // A fixed run is all or nothing. With 5 bytes left and 8 wanted it takes 0 and does not move,
  // and the width check reports the shortage.
  if (available() < count) return 0;
  setPosition(getPosition() + count);
  return count;
}

void ZemReader::readString(VobUniString& out, uint32_t count, bool fixed) {
  const uint32_t start = getPosition();
  const uint32_t run = takeRun(count, fixed);
  if (run == 0) {
    out = VobUniString();
    return;
  }
  // Decoded into a local first, so out is not touched unless decoding comes back.
  VobUniString text;
  decodeOrRefuse(actor_, text, getData(), start, run);
  out = text;
}

void ZemReader::checkWidth(uint32_t width, uint32_t minimum, uint32_t maximum,
                           const char* function) {
  const char* format = nullptr;
  uint32_t bound = 0;
  // The limits are inclusive, and NO_MAXIMUM switches the upper one off.
  if (width < minimum) {
    format = "Field width (%s) is smaller than specified by the definition (%s).";
    bound = minimum;
  } else if (maximum != NO_MAXIMUM && width > maximum) {
    format = "Field width (%s) is bigger than specified by the definition (%s).";
    bound = maximum;
  }
  if (!format) return;
  // In light error mode the exception is thrown before any message is put together.
  if (actor_.isLightErrorMode()) throw ZemRawLightError();
  std::string text = VobInsert::subst(format, UnsignedInsert(width), UnsignedInsert(bound));
  // A fixed read past the end takes nothing: the width 0 alone would hide
  // that the record was short (a text file's line without its trailing
  // blanks, say), not used up.
  if (width == 0 && available() > 0 && available() < minimum)
    text += " Only " + std::to_string(available()) + " bytes are left.";
  raiseParseError(text, function);
}

// Equal limits mean a fixed field; otherwise the run may end early at a stopper.
uint32_t ZemReader::readString(VobUniString& out, uint32_t minimum, uint32_t maximum,
                               int32_t justification, std::optional<char16_t> pad) {
  readString(out, maximum, minimum == maximum);
  // The width is taken before the pads are stripped. A fixed field of 5 holding "AB" and three
  // blanks passes as 5 and returns 5, although out is then shorter.
  const uint32_t width = out.length();
  checkWidth(width, minimum, maximum, "ZemReader::readString");
  if (pad) ZemTextHelper::stripPads(out, justification, *pad);
  return width;
}

uint32_t ZemReader::readUnits(std::u16string& out, uint32_t minimum, uint32_t maximum) {
  const uint32_t start = getPosition();
  const uint32_t run = takeRun(maximum, minimum == maximum);
  // Cleared first, so an empty run leaves an empty string rather than the previous field's text.
  out.clear();
  if (run != 0) decodeOrRefuse(actor_, out, getData(), start, run);
  const auto width = static_cast<uint32_t>(out.size());
  checkWidth(width, minimum, maximum, "ZemReader::readString");
  return width;
}

uint32_t ZemReader::readBin(ZemDataBuffer& out, uint32_t count, bool fixed) {
  const uint32_t start = getPosition();
  const uint32_t run = takeRun(count, fixed);
  if (run == 0) {
    out.setDataLen(0);
    return 0;
  }
  // The buffer refers to the input; the input outlives the parse.
  out.set(const_cast<char*>(getData()) + start, run);
  return out.getDataLen();
}

uint32_t ZemReader::readBin(ZemDataBuffer& out, uint32_t minimum, uint32_t maximum) {
  const uint32_t width = readBin(out, maximum, minimum == maximum);
  checkWidth(width, minimum, maximum, "ZemReader::readBin");
  return width;
}

template <typename T>
T ZemReader::readValue() {
  // Checked before the copy, so a number cut off by the end of the data throws and the position
  // stays where it was.
  checkAvailable(sizeof(T));
  T value;
  readHelper_.read(&value, sizeof(T));
  // Turns the record's byte order into the machine's own: the bytes 00 01 of a big-endian record
  // become 1 on a little-endian machine.
  zemSwapBytes(&value, sizeof(T), actor_.getRawContext().getByteOrder(), VobByteOrder::getNative());
  return value;
}

uint8_t ZemReader::readUInt8() { return readValue<uint8_t>(); }
uint16_t ZemReader::readUInt16() { return readValue<uint16_t>(); }
uint32_t ZemReader::readUInt32() { return readValue<uint32_t>(); }
uint64_t ZemReader::readUInt64() { return readValue<uint64_t>(); }
float ZemReader::readFloat() { return readValue<float>(); }
double ZemReader::readDouble() { return readValue<double>(); }

bool ZemReader::detectStopper() {
  // Answers false while a detection is under way, because detect gets the actor and could
  // otherwise lead back into this search.
  if (isDetecting() || stoppers().empty() || available() == 0) return false;
  const uint32_t noted = getPosition();
  if (firstByteCount(static_cast<unsigned char>(getData()[noted])) == 0) return false;
  bool found = false;
  for (ZemRawStopper* stopper : stoppers()) {
    // Each stopper starts from the noted position, as the one before it may have read ahead.
    setPosition(noted);
    if (stopper->detect(actor_)) {
      found = true;
      break;
    }
    // Such a stopper ends the search even without a match, so the order of the stoppers matters.
    if (stopper->endsSearch()) break;
  }
  // Whatever the outcome, the position is put back: this only looks ahead, and takeOpenRun relies
  // on that when it goes on counting bytes.
  setPosition(noted);
  return found;
}
