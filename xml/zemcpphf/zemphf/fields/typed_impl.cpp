/*
 * Lets a text field be read and written as bytes, with the encoded text kept by the base class as
 * the only stored value. The byte-buffer set and get do the encoding and decoding; the text forms
 * first turn hexadecimal text into bytes, or bytes into hexadecimal text, and go through them.
 * Fields reached from a view get the view's format too. Conversions to and from the other value
 * types end in one raise that names the type and the format.
 */
#include "fields/typed_impl.h"

#include <algorithm>
#include <limits>
#include <string>

#include "core/trace.h"
#include "fields/field_raise.h"
#include "vobutil/insert.h"
#include "zemdata/binary_value.h"
#include "zemdata/type_table.h"
#include "zemutil/binary_converter.h"
#include "zemutil/data_buffer.h"
#include "zemutil/return_codes.h"

RAS1_DEFINE_UNIT("ZEM");

namespace {

// A two-way choice: what is not BINARY_HEX counts as BINARY_BASE64, just as in the encoding and
// decoding below.
const char* formatName(ZemFieldFormat::Format format) {
  return format == ZemFieldFormat::BINARY_HEX ? "BINARY_HEX" : "BINARY_BASE64";
}

// The line is passed in because __LINE__ used here would report this helper and not the place that
// found the error.
[[noreturn]] void raiseTyped(uint32_t code, const std::string& text, const char* function,
                             int line) {
  zemphf::raise(code, text, function, zemphf::UNIT_TYPED, VobError::ERROR, line);
}

// The converter takes lengths as int32_t, so lengths are held to 2147483647 before they are cast.
constexpr uint32_t kMaxCodecLength = static_cast<uint32_t>(std::numeric_limits<int32_t>::max());

}  // namespace

void zemMhImpossibleConv(ZemDcTypeId type, ZemFieldFormat::Format format) {
  ZEMPHF_TRACE("zemMhImpossibleConv", << "type(" << type << ") format(" << format << ") ");
  raiseTyped(ZEMRC_CONVERSION_FAILED,
             VobInsert::subst("Conversion between %s and %s is not possible.",
                              VobTextInsert(ZemDcType::getType(type).getName()),
                              VobTextInsert(formatName(format))),
             "zemMhImpossibleConv", __LINE__);
}

ZemMhTypedImpl::ZemMhTypedImpl(const ZemDcObjectRef& object, bool defaultValue, unsigned options,
                               ZemFieldFormat::Format format)
    : ZemMhFieldImpl(object, defaultValue, options), format_(format) {}

void ZemMhTypedImpl::impossible(ZemDcTypeId type) const { zemMhImpossibleConv(type, format_); }

ZemMhFieldIface* ZemMhTypedImpl::formatted(ZemMhFieldIface* field) const {
  // Adopt the reference, and hand the formatted one on.
  struct Release {
    ZemMhFieldIface* f;
    // Runs after the return expression has been evaluated, and also when applyFormat raises, so
    // the reference to the unformatted field is given up on both paths.
    ~Release() { f->release(); }
  } hold{field};
  return field->applyFormat(ZemFieldFormat(format_));
}

ZemMhFieldIface* ZemMhTypedImpl::at(unsigned index) const {
  return formatted(ZemMhFieldImpl::at(index));
}

ZemMhFieldIface* ZemMhTypedImpl::getDefault() const {
  ZemMhFieldIface* field = ZemMhFieldImpl::getDefault();
  // No default value: the null implementation is handed back unchanged.
  if (field->isInvalid()) return field;
  return formatted(field);
}

ZemUtRange ZemMhTypedImpl::getValueLenRange() {
  ZEMPHF_TRACE("ZemMhTypedImpl::getValueLenRange",
               << "this(" << static_cast<const void*>(this) << ") ");
  const ZemUtRange text = ZemMhFieldImpl::getValueLenRange();
  const auto decoded = [this](uint32_t n) -> uint32_t {
    // The marker must be caught before the clamp below, which would turn it into 2147483647 and
    // report an unlimited field as limited. Other lengths count characters of text and are
    // converted to the bytes they can hold.
    if (n == ZemUtRange::kUnbounded) return n;
    const auto len = static_cast<int32_t>(std::min(n, kMaxCodecLength));
    return static_cast<uint32_t>(format_ == ZemFieldFormat::BINARY_HEX
                                     ? ZemBinaryConverter::hexMaxLenDecoded(len)
                                     : ZemBinaryConverter::base64MaxLenDecoded(len));
  };
  return ZemUtRange(decoded(text.getMin()), decoded(text.getMax()));
}

void ZemMhTypedImpl::set(const ZemDataBuffer& value) {
  ZEMPHF_TRACE("ZemMhTypedImpl::set", << "this(" << static_cast<const void*>(this) << ") ");
  // Hexadecimal needs two characters for each byte, so half the limit is the most that fits:
  // 1073741823 bytes become 2147483646 characters. Base64 grows by about a third and stays below
  // that.
  if (value.getDataLen() > kMaxCodecLength / 2)
    raiseTyped(ZEMRC_CONVERSION_FAILED, zemphf::withPath("Binary data is too long.", getPath()),
               "ZemMhTypedImpl::set", __LINE__);
  std::u16string text;
  const auto len = static_cast<int32_t>(value.getDataLen());
  const ZemErrorCode result =
      format_ == ZemFieldFormat::BINARY_HEX
          ? ZemBinaryConverter::hexEncode(value.getBuffer(), len, text, 0, true)
          : ZemBinaryConverter::base64Encode(value.getBuffer(), len, text, 0);
  if (result.isError())
    raiseTyped(ZEMRC_INTERNAL_ERROR, zemphf::withPath(result.getString().c_str(), getPath()),
               "ZemMhTypedImpl::set", __LINE__);
  // The call must name the base class. The override in this class would take the encoded text for
  // input, parse it as hexadecimal and, where that succeeds, come back here without end.
  ZemMhFieldImpl::set(VobUniString(text));
}

void ZemMhTypedImpl::get(ZemDataBuffer& value) const {
  ZEMPHF_TRACE("ZemMhTypedImpl::get", << "this(" << static_cast<const void*>(this) << ") ");
  // Emptied first, so that an error further down leaves the caller with no bytes rather than old
  // ones.
  value = ZemDataBuffer();
  VobUniString text;
  // Reads the stored text through the base class; this class's own text getter calls back into
  // this method.
  ZemMhFieldImpl::get(text);
  std::u16string encoded = text.toUString();
  if (encoded.size() > kMaxCodecLength)
    raiseTyped(ZEMRC_CONVERSION_FAILED, zemphf::withPath("Field text is too long.", getPath()),
               "ZemMhTypedImpl::get", __LINE__);
  std::string bytes;
  ZemErrorCode result;
  if (format_ == ZemFieldFormat::BINARY_HEX) {
    result =
        ZemBinaryConverter::hexDecode(encoded.data(), static_cast<int32_t>(encoded.size()), bytes);
  } else {
    // White space between the groups is not part of the data.
    std::erase_if(encoded, [](char16_t c) { return c == u' ' || c == u'\t'; });
    result = ZemBinaryConverter::base64Decode(encoded.data(), static_cast<int32_t>(encoded.size()),
                                              bytes, false);
  }
  // The text may have been written through the plain field and need not be valid in this format,
  // so a failure here is a conversion error, while a failed encoding in set is an internal one.
  if (result.isError())
    raiseTyped(ZEMRC_CONVERSION_FAILED, zemphf::withPath(result.getString().c_str(), getPath()),
               "ZemMhTypedImpl::get", __LINE__);
  ZemDataBuffer decoded(bytes.data(), static_cast<uint32_t>(bytes.size()));
  value = decoded;
}

// The text is hexadecimal in both formats; format_ only decides how the bytes are then stored. rc
// is checked before binary is used, and binary stays in scope until the bytes have been set.
void ZemMhTypedImpl::set(const VobUniString& value) {
  VobRc rc;
  ZemDcRef<ZemDcBinary> binary = ZemDcBinary::fromString(rc, getFastHeap(), value, 0);
  checkConv(rc);
  ZemDataBuffer bytes(reinterpret_cast<char*>(const_cast<uint8_t*>(binary->getData())),
                      binary->getDataLen());
  set(bytes);
}

void ZemMhTypedImpl::get(VobUniString& value) const {
  value = VobUniString();
  ZemDataBuffer bytes;
  get(bytes);
  value = ZemDcBinary::toString(bytes.getBuffer(), bytes.getDataLen(), 0, 0, VobFastHeapRef());
}

// Without these overrides a call would reach the base class and work on the encoded text as if it
// were an ordinary value. A value type added to the base class needs the same treatment here.
void ZemMhTypedImpl::set(const ZemQName&) { impossible(ZEMDC_XMLQNAME); }
void ZemMhTypedImpl::set(const ZemDuration&) { impossible(ZEMDC_DURATION); }
void ZemMhTypedImpl::set(const ZemDateEx&) { impossible(ZEMDC_DATETIME); }
void ZemMhTypedImpl::set(double) { impossible(ZEMDC_NUMBER); }
void ZemMhTypedImpl::set(ZEMUINT64) { impossible(ZEMDC_NUMBER); }
void ZemMhTypedImpl::set(ZEMINT64) { impossible(ZEMDC_NUMBER); }
void ZemMhTypedImpl::set(unsigned) { impossible(ZEMDC_NUMBER); }
void ZemMhTypedImpl::set(int) { impossible(ZEMDC_NUMBER); }
void ZemMhTypedImpl::get(ZemQName&) const { impossible(ZEMDC_XMLQNAME); }
void ZemMhTypedImpl::get(ZemDuration&) const { impossible(ZEMDC_DURATION); }
void ZemMhTypedImpl::get(ZemDateEx&, bool) const { impossible(ZEMDC_DATETIME); }
void ZemMhTypedImpl::get(double&) const { impossible(ZEMDC_NUMBER); }
void ZemMhTypedImpl::get(ZEMUINT64&) const { impossible(ZEMDC_NUMBER); }
void ZemMhTypedImpl::get(ZEMINT64&) const { impossible(ZEMDC_NUMBER); }
void ZemMhTypedImpl::get(unsigned&) const { impossible(ZEMDC_NUMBER); }
void ZemMhTypedImpl::get(int&) const { impossible(ZEMDC_NUMBER); }
void ZemMhTypedImpl::setBool(bool) { impossible(ZEMDC_BOOLEAN); }
// No return statement is needed, since impossible is declared [[noreturn]].
bool ZemMhTypedImpl::getBool() const { impossible(ZEMDC_BOOLEAN); }
