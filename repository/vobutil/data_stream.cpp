/*
 * Writes and reads errors in a binary form that does not depend on host byte order: little-endian
 * 32-bit words, texts preceded by their byte count, and name fields of fixed width. The two stream
 * operators for VobErrorFull mirror each other, so a change of order or width in one must be made
 * in the other. Reading stops at the first item that comes up short, and the error keeps the items
 * set before it.
 */
#include "vobutil/data_stream.h"

#include <cstring>
#include <string>

#include "vobutil/error.h"

VobDataOutput& VobDataOutput::write(const void* bytes, uint32_t count) {
  sputn(static_cast<const char*>(bytes), count);
  return *this;
}

VobDataOutput& VobDataOutput::writeUInt32(uint32_t value) {
  // Lowest byte first on any host: 0x01020304 goes out as 04 03 02 01.
  const unsigned char bytes[4] = {
      static_cast<unsigned char>(value), static_cast<unsigned char>(value >> 8),
      static_cast<unsigned char>(value >> 16), static_cast<unsigned char>(value >> 24)};
  return write(bytes, 4);
}

// Returns the number of bytes delivered, which is below `count` when the source runs out and 0
// without a stream buffer. A request for 10000 bytes is served as 4096, 4096 and 1808.
uint32_t VobDataInput::readSome(void* buffer, uint32_t count) {
  if (!buffer_ || count == 0) return 0;
  char scratch[4096];
  uint32_t total = 0;
  // Through a scratch buffer, so that a short read leaves the target as it was.
  while (total < count) {
    const auto want =
        static_cast<std::streamsize>(std::min<uint32_t>(count - total, sizeof scratch));
    const std::streamsize got = buffer_->sgetn(scratch, want);
    if (got <= 0) break;
    std::memcpy(static_cast<char*>(buffer) + total, scratch, static_cast<size_t>(got));
    total += static_cast<uint32_t>(got);
    // Fewer bytes than asked for means the source has no more, so another round is not tried.
    if (got < want) break;
  }
  return total;
}

VobDataInput& VobDataInput::read(void* buffer, uint32_t count) {
  // The count is dropped here; a caller that must notice a short read uses readSome().
  readSome(buffer, count);
  return *this;
}

namespace {

void writeText(VobDataOutput& out, const char* text, size_t length) {
  // The count goes first and no terminator is written: "abc" becomes 03 00 00 00 61 62 63.
  out.writeUInt32(static_cast<uint32_t>(length));
  if (length) out.write(text, static_cast<uint32_t>(length));
}

void writeText(VobDataOutput& out, const char* text) {
  // A null text is written like an empty one, as a count of 0, and so reads back as empty.
  writeText(out, text ? text : "", text ? std::strlen(text) : 0);
}

bool readUInt32(VobDataInput& in, uint32_t& value) {
  unsigned char bytes[4];
  // On a short read `value` stays untouched.
  if (in.readSome(bytes, 4) != 4) return false;
  // The top byte is widened to unsigned first, because as an int a byte of 0x80 or more shifted by
  // 24 would run into the sign bit.
  value = bytes[0] | (bytes[1] << 8) | (bytes[2] << 16) | (uint32_t{bytes[3]} << 24);
  return true;
}

// A counted text; the count comes from outside and is trusted only as far
// as bytes actually arrive.
bool readText(VobDataInput& in, std::string& text) {
  uint32_t count;
  if (!readUInt32(in, count)) return false;
  text.clear();
  char chunk[4096];
  while (count > 0) {
    const uint32_t want = std::min<uint32_t>(count, sizeof chunk);
    const uint32_t got = in.readSome(chunk, want);
    text.append(chunk, got);
    // `text` then holds only the part that arrived, so callers use it only after a true result.
    if (got < want) return false;
    count -= got;
  }
  return true;
}

bool readField(VobDataInput& in, char* field, size_t width) {
  // Read into a temporary first, so a short record leaves the field as it was.
  std::string bytes(width, '\0');
  if (in.readSome(bytes.data(), static_cast<uint32_t>(width)) != width) return false;
  std::memcpy(field, bytes.data(), width);
  // The last byte is given up for the terminator: a field of width 8 keeps at most 7 characters.
  field[width - 1] = '\0';  // whatever the record holds, the field stays terminated
  return true;
}

}  // namespace

VobDataOutput& operator<<(VobDataOutput& out, const VobErrorFull& error) {
  const char* location = error.getLocation();
  const char* message = error.getErrorMessage();
  // Six words, the reason being both the fourth and the sixth. The reader expects exactly this
  // count and applies them in this order.
  for (uint32_t word :
       {error.getReturnCode(), error.getPosition(), error.getFailedLayer(), error.getReason(),
        static_cast<uint32_t>(error.getErrorType()), error.getReason()})
    out.writeUInt32(word);
  writeText(out, location);
  writeText(out, message);
  // Fixed-width fields go out whole, including what follows their terminator, and carry no count.
  out.write(error.returnCodeName_, VobErrorFull::kNameWidth);
  out.write(error.failedLayerName_, VobErrorFull::kNameWidth);
  out.write(error.reasonName_, VobErrorFull::kNameWidth);
  out.write(error.function_, VobErrorFull::kFunctionWidth);
  out.write(error.fileVersion_, VobErrorFull::kFileVersionWidth);
  out.write(error.file_, VobErrorFull::kFileWidth);
  out.write(error.build_, VobErrorFull::kBuildWidth);
  out.writeUInt32(error.line_);
  // Written with the string's own size, so a zero byte inside it survives the trip.
  writeText(out, error.detail_.data(), error.detail_.size());
  writeText(out, error.message_.data(), error.message_.size());
  writeText(out, error.location_.data(), error.location_.size());
  return out;
}

VobDataInput& operator>>(VobDataInput& in, VobErrorFull& error) {
  uint32_t words[6];
  // All six words are read before the first is applied, so a stream that ends among them leaves
  // the error unchanged.
  for (uint32_t& word : words)
    if (!readUInt32(in, word)) return in;
  // Qualified calls run the setters of VobError itself, even where VobErrorFull has its own of the
  // same name.
  error.VobError::setReturnCode(words[0]);
  error.setPosition(words[1]);
  error.VobError::setFailedLayer(words[2]);
  error.VobError::setReason(words[3]);
  error.setErrorType(static_cast<VobError::ErrorType>(words[4]));
  error.VobError::setReason(words[5]);
  std::string text;
  if (!readText(in, text)) return in;
  error.VobError::setLocation(text.c_str());
  if (!readText(in, text)) return in;
  error.VobError::setErrorMessage(text.c_str());
  // The chain evaluates left to right and stops at the first short field, so its order has to
  // match the order of writing.
  if (!readField(in, error.returnCodeName_, VobErrorFull::kNameWidth) ||
      !readField(in, error.failedLayerName_, VobErrorFull::kNameWidth) ||
      !readField(in, error.reasonName_, VobErrorFull::kNameWidth) ||
      !readField(in, error.function_, VobErrorFull::kFunctionWidth) ||
      !readField(in, error.fileVersion_, VobErrorFull::kFileVersionWidth) ||
      !readField(in, error.file_, VobErrorFull::kFileWidth) ||
      !readField(in, error.build_, VobErrorFull::kBuildWidth))
    return in;
  uint32_t line;
  if (!readUInt32(in, line)) return in;
  error.line_ = line;
  if (!readText(in, text)) return in;
  error.detail_ = text;
  if (!readText(in, text)) return in;
  error.message_ = text;
  // The last item: if it is cut short, the error keeps its former location_ text and the rest
  // stays as read.
  if (readText(in, text)) error.location_ = text;
  return in;
}
