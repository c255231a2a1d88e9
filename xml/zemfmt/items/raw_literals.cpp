/*
 * Reads, writes and measures the fixed texts and byte strings that a definition requires at a
 * place in the record. The constructors convert the stored notation once into exact characters or
 * bytes, and parse, format and getOutLength then work from that result alone. A parse compares
 * what the reader delivers with the literal and either records the length or ends in
 * literalMismatch. A stored value that cannot be converted is refused while the object is being
 * made, so a finished object has a converted literal.
 */
#include "zemfmt/raw_literals.h"
#include "zemfmt/def_text.h"

#include "vobcore/version.h"
#include "vobutil/insert.h"
#include "vobutil/return_codes.h"
#include "zemdata/binary_value.h"
#include "zemdata/options.h"
#include "zemfmt/actor.h"
#include "zemfmt/parser.h"
#include "zemfmt/raw_error.h"
#include "zemfmt/raw_io.h"
#include "zemfmt/writer.h"
#include "zemutil/binary_converter.h"
#include "zemutil/data_buffer.h"
#include "zemutil/error_raise.h"
#include "zemutil/return_codes.h"

namespace {

constexpr const char* kFile = "zemfmt/zemrltr";
// Definitions before this version write binary literals as byte lists.
constexpr int kHexLiteralVersion = 320;

[[noreturn]] void refuseValue(const std::string& message, const char* function) {
  zemThrow(VOBRC_INVALID_OBJECT, "VOBRC_INVALID_OBJECT", ZEMOP_CONVERSION, "ZEMOP_CONVERSION",
           message.c_str(), 0, __LINE__, function, "$Revision: 1.1 $", kFile, zemBuildDate(),
           nullptr, VobError::ERROR, 0, nullptr);
}

// The validator is sorted out before the cast to ZemIOActor and gets null. Callers must cope with
// null, as literalMismatch does by falling back to the word "literal".
const char* actionName(ZemActor& actor) {
  if (actor.getKind() == ZemActor::VALIDATOR) return nullptr;
  return static_cast<ZemIOActor&>(actor).getActionName();
}

// The failure protocol of a literal that is not where it must be.
[[noreturn]] void literalMismatch(ZemActor& actor, const VobDataDef& owner, const VobInsert& read,
                                  const VobInsert& required, uint32_t length) {
  const char* name = actionName(actor);
  const std::string message =
      VobInsert::subst("Parsed %s '%s' does not match required '%s'.",
                       VobTextInsert(name ? name : "literal"), read, required);
  zemRawMismatch(actor, ZEMRC_PARSE_ERROR, "ZEMRC_PARSE_ERROR", nullptr, message, length,
                 zemLiteralOwnerText(actor, owner));
}

// Only the two parse methods call this, and the cast to ZemParser relies on that.
void logLiteral(ZemActor& actor, uint32_t start) {
  if (actor.getDebug())
    static_cast<ZemParser&>(actor).logPosition(start, zemReaderOf(actor).getPosition());
}

}  // namespace

// Joins the definition's text, a dot and the current action name, for example ".Delimiter" at the
// end. Without a name the text ends in the dot.
std::string zemLiteralOwnerText(ZemActor& actor, const VobDataDef& owner) {
  std::string text = zemDefText(owner) + ".";
  if (const char* name = actionName(actor)) text += name;
  return text;
}

// Up to 30 digits come back whole. Longer text keeps its first 10 and last 11 digits: 16 bytes
// give 32 digits, the 11 in the middle are replaced, and 24 characters remain.
std::string zemShortHex(const std::string& bytes) {
  std::string hex;
  const ZemErrorCode err =
      ZemBinaryConverter::hexEncode(bytes.data(), static_cast<int32_t>(bytes.size()), hex, 0, true);
  ZEM_CHECK(!err.isError(), kFile);
  if (hex.size() <= 30) return hex;
  return hex.replace(10, hex.size() - 21, "...");
}

ZemRawTextLiteral::ZemRawTextLiteral(ZemActor&, const VobDataDef& owner,
                                     const std::u16string& value)
    : owner_(owner) {
  VobRc rc;
  VobDataDef::scanString(rc, value, text_);
  if (rc.isError())
    refuseValue(rc.getMsg() ? rc.getMsg() : "", "ZemRawTextLiteral::ZemRawTextLiteral");
}

void ZemRawTextLiteral::parse(ZemActor& actor) {
  // The length stays -1 unless the comparison below succeeds, because literalMismatch does not
  // return.
  setLength(-1);
  ZemReader& reader = zemReaderOf(actor);
  const uint32_t start = reader.getPosition();
  VobUniString read;
  reader.readString(read, text_.length(), true);
  if (read.toUString() != text_.toUString())
    literalMismatch(actor, owner_, VobUniInsert(read.toUString()), VobUniInsert(text_.toUString()),
                    read.length());
  setLength(static_cast<int32_t>(read.length()));
  logLiteral(actor, start);
}

bool ZemRawTextLiteral::format(ZemActor& actor) {
  zemWriterOf(actor).writeString(text_);
  return true;
}

// The literal has one fixed length, so the object passed in plays no part.
int32_t ZemRawTextLiteral::getOutLength(ZemActor&, const ZemDcObjectRef&) {
  return static_cast<int32_t>(text_.length());
}

ZemRawBinLiteral::ZemRawBinLiteral(ZemActor& actor, const VobDataDef& owner,
                                   const std::u16string& value)
    : owner_(owner) {
  const char* function = "ZemRawBinLiteral::ZemRawBinLiteral";
  // The owner's version picks the notation: from 320 on, 0D0A is hex for two bytes; before that,
  // the same two bytes are written 13 10.
  if (owner.version().code() >= kHexLiteralVersion) {
    const ZemErrorCode err =
        ZemBinaryConverter::hexDecode(value.data(), static_cast<int32_t>(value.size()), bytes_);
    if (err.isError()) refuseValue(err.getString(), function);
    return;
  }
  VobRc rc;
  const ZemDcRef<ZemDcBinary> list = ZemDcBinary::fromString(
      rc, actor.getHeap(), VobUniString(value), ZemDcOptions::COMPAT_FORMATS);
  // This does not return on failure, so list is not null when its bytes are copied. The copy goes
  // by length, which keeps zero bytes.
  if (rc.isError() || !list) refuseValue(rc.getMsg() ? rc.getMsg() : "", function);
  bytes_.assign(reinterpret_cast<const char*>(list->getData()), list->getDataLen());
}

void ZemRawBinLiteral::parse(ZemActor& actor) {
  setLength(-1);
  ZemReader& reader = zemReaderOf(actor);
  const uint32_t start = reader.getPosition();
  ZemDataBuffer read;
  const uint32_t count = reader.readBin(read, static_cast<uint32_t>(bytes_.size()), true);
  // The explicit count lets zero bytes take part in the comparison.
  const std::string got(read.getBuffer() ? read.getBuffer() : "", count);
  if (got != bytes_)
    literalMismatch(actor, owner_, VobTextInsert(zemShortHex(got)),
                    VobTextInsert(zemShortHex(bytes_)), count);
  setLength(static_cast<int32_t>(count));
  logLiteral(actor, start);
}

bool ZemRawBinLiteral::format(ZemActor& actor) {
  zemWriterOf(actor).writeBin(bytes_);
  return true;
}

int32_t ZemRawBinLiteral::getOutLength(ZemActor&, const ZemDcObjectRef&) {
  return static_cast<int32_t>(bytes_.size());
}
