/*
 * Settles which code page and byte order a record message has, and starts the validation of a
 * definition. What the caller's encoding leaves open is filled in from the root definition and
 * then from the machine. The parse and format roads first ask isUnicode whether the message is
 * UTF-16 and has to be converted around the engine, and report the resulting encoding through
 * usedEncoding. Nothing is kept between calls.
 */
#include "zemfmt/format_handling.h"

#include "oslayer/ascii_text.h"
#include "vobmf/raw_def.h"
#include "vobutil/text_conversion.h"
#include "zemfmt/encoding_raw_helper.h"
#include "zemfmt/nls.h"
#include "zemfmt/validator.h"
#include "zemutil/error_raise.h"
#include "zemutil/return_codes.h"

namespace {

constexpr const char* kFile = "zemfmt/zemfmt";

bool machineIsLittleEndian() {
  return VobByteOrder::getNative() == VobByteOrder::LITTLE_ENDIAN_ORDER;
}

ZemEncoding::ByteOrder machineOrder() {
  return machineIsLittleEndian() ? ZemEncoding::BYTEORDER_LE : ZemEncoding::BYTEORDER_BE;
}

std::string multibyte(const std::u16string& text) {
  std::string out;
  vobUtf16ToUtf8(text.data(), static_cast<uint32_t>(text.size()), out);
  return out;
}

}  // namespace

std::u16string zemDefCodepage(const VobDataDef& def) {
  const VobRawDefImpl* raw = zemRawProperties(def);
  // No raw properties, no stated page and a native page all give the empty string, which callers
  // take as the native page.
  if (!raw || !raw->codepage().hasValue() || raw->codepage().value().isNative())
    return std::u16string();
  return raw->codepage().value().getName();
}

ZemCachedFmtData* ZemFormatHandling::validate(const VobDataDef& def) {
  ZemValidator validator{VobFastHeapRef()};
  validator.validate(def);
  return validator.getPreparedData();
}

bool ZemFormatHandling::isUnicode(const ZemEncoding& encoding, bool parsing, bool* swapped) {
  // Cleared first, so that every early return leaves it false.
  if (swapped) *swapped = false;
  const char* name = encoding.getCodePage();
  if (encoding.isDefaultCodePage() || (name[0] != 'u' && name[0] != 'U')) return false;
  const ZemEncoding::ByteOrder order = encoding.getByteOrder();
  // Only the order opposite to the machine's is a problem. A name ending in LE or BE decides by
  // itself; plain UTF-16 goes by the order field, where default and native pass.
  const ZemEncoding::ByteOrder other =
      machineIsLittleEndian() ? ZemEncoding::BYTEORDER_BE : ZemEncoding::BYTEORDER_LE;
  bool acceptable;
  if (osl::asciiCaseCompare(name, "UTF-16LE") == 0)
    acceptable = machineIsLittleEndian();
  else if (osl::asciiCaseCompare(name, "UTF-16BE") == 0)
    acceptable = !machineIsLittleEndian();
  else if (osl::asciiCaseCompare(name, "UTF-16") == 0)
    acceptable = order != other;
  else
    return false;
  // On a little-endian machine, UTF-16BE is refused when parsing; when formatting with a swapped
  // pointer it returns true with the flag set, and the caller then exchanges the bytes of each
  // unit.
  if (acceptable) return true;
  // Output in the other order is what a caller naming that order expects.
  if (!parsing && swapped) {
    *swapped = true;
    return true;
  }
  raiseRoadError("Unsupported byte order is specified for Unicode.", parsing);
}

void ZemFormatHandling::raiseRoadError(const char* message, bool parsing) {
  zemThrow(parsing ? ZEMRC_PARSE_ERROR : ZEMRC_FORMAT_ERROR,
           parsing ? "ZEMRC_PARSE_ERROR" : "ZEMRC_FORMAT_ERROR", ZEMOP_CONVERSION,
           "ZEMOP_CONVERSION", message, 0, __LINE__,
           parsing ? "ZemFormatHandling::parse" : "ZemFormatHandling::format", "$Revision: 1.1 $",
           kFile, zemBuildDate(), nullptr, VobError::ERROR, 0, nullptr);
}

ZemEncoding ZemFormatHandling::usedEncoding(const ZemEncoding& given, const VobDataDef& root) {
  ZemEncoding used(given);
  // The definition's byte order is consulted only when the caller named no page either. A caller
  // who names a page but no order gets the machine's order at the end.
  if (given.isDefaultCodePage()) {
    used.setCodePage(multibyte(zemDefCodepage(root)).c_str());
    if (given.getByteOrder() == ZemEncoding::BYTEORDER_DEFAULT) {
      const VobRawDefImpl* raw = zemRawProperties(root);
      const bool stated =
          raw && raw->byteOrder().hasValue() && !raw->byteOrder().value().isNative();
      const VobByteOrder::Type order =
          stated ? raw->byteOrder().value().get() : VobByteOrder::getNative();
      used.setByteOrder(order == VobByteOrder::LITTLE_ENDIAN_ORDER ? ZemEncoding::BYTEORDER_LE
                                                                   : ZemEncoding::BYTEORDER_BE);
    }
  }
  // Records without a code page are read and written in the native record
  // page, not the process's.
  if (used.isDefaultCodePage() || used.isNativeCodePage()) {
    used.setCodePage(zemNativeRecordCodePage());
  } else if (osl::asciiCaseCompare(used.getCodePage(), "UTF-16LE") == 0) {
    // The suffix moves from the name into the order field and overrides an order given there:
    // UTF-16LE with BYTEORDER_BE becomes UTF-16 with BYTEORDER_LE.
    used.setCodePage("UTF-16");
    used.setByteOrder(ZemEncoding::BYTEORDER_LE);
  } else if (osl::asciiCaseCompare(used.getCodePage(), "UTF-16BE") == 0) {
    used.setCodePage("UTF-16");
    used.setByteOrder(ZemEncoding::BYTEORDER_BE);
  }
  // Comes last, so that orders settled above stay and the result never carries a default or native
  // order.
  if (used.getByteOrder() == ZemEncoding::BYTEORDER_DEFAULT ||
      used.getByteOrder() == ZemEncoding::BYTEORDER_NATIVE)
    used.setByteOrder(machineOrder());
  return used;
}
