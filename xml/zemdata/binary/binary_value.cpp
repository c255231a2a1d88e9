#include "zemdata/binary_value.h"

#include <cstring>
#include <string>

#include "core/rc_set.h"
#include "vobutil/insert.h"
#include "vobutil/text_conversion.h"
#include "vobutil/trace_stream.h"
#include "zemdata/array.h"
#include "zemdata/complex_type.h"
#include "zemdata/number_values.h"
#include "zemdata/string_value.h"
#include "zemutil/allocation.h"
#include "zemutil/binary_converter.h"
#include "zemutil/error_raise.h"
#include "zemutil/return_codes.h"
#include "zemutil/secret_scope.h"

RAS1_DEFINE_UNIT("ZEM");

namespace {

constexpr const char* kSource = "zemdata/zemdcbin";
constexpr const char* kBothFormats = "!( (opt & OPT_BINARY_HEX) && (opt & OPT_BINARY_BASE64) )";

bool bothFormats(uint32_t options) {
  return (options & ZemDcOptions::OPT_BINARY_HEX) && (options & ZemDcOptions::OPT_BINARY_BASE64);
}

bool listForm(uint32_t options) {
  return !(options & ZemDcOptions::OPT_BINARY_HEX) && (options & ZemDcOptions::COMPAT_FORMATS);
}

int digitValue(char16_t c) {
  if (c >= u'0' && c <= u'9') return c - u'0';
  if (c >= u'a' && c <= u'z') return c - u'a' + 10;
  if (c >= u'A' && c <= u'Z') return c - u'A' + 10;
  return 99;
}

// One byte number: optional '+', then decimal, octal after "0" or
// hexadecimal after "0x"; false when nothing is read or it exceeds 255.
bool readByte(const char16_t*& at, const char16_t* end, uint8_t& out) {
  if (at != end && *at == u'+') ++at;
  int base = 10;
  if (at != end && *at == u'0') {
    base = 8;
    if (at + 1 != end && (at[1] == u'x' || at[1] == u'X') && at + 2 != end &&
        digitValue(at[2]) < 16) {
      base = 16;
      at += 2;
    }
  }
  const char16_t* start = at;
  uint32_t value = 0;
  for (; at != end && digitValue(*at) < base; ++at) {
    value = value * static_cast<uint32_t>(base) + static_cast<uint32_t>(digitValue(*at));
    if (value > 255) return false;
  }
  out = static_cast<uint8_t>(value);
  return at != start;
}

bool readByteList(const VobUniString& text, std::string& bytes) {
  const char16_t* at = text.begin();
  const char16_t* end = text.end();
  while (at != end && VobUniString::isWs(*at)) ++at;
  while (at != end) {
    uint8_t byte = 0;
    if (*at == u'-' || !readByte(at, end, byte)) return false;
    bytes += static_cast<char>(byte);
    if (at != end && !VobUniString::isWs(*at)) return false;
    while (at != end && VobUniString::isWs(*at)) ++at;
  }
  return true;
}

}  // namespace

ZemDcBinary::~ZemDcBinary() {
  if (data_) VobFastHeap::deallocate(data_);
}

const VobFastHeapRef& ZemDcBinary::createHeap(uint32_t sizeHint) {
  if (!getFastHeap()) setFastHeap(VobFastHeap::create(sizeHint));
  return getFastHeap();
}

void ZemDcBinary::resize(uint32_t n) {
  if (n <= len_) return;
  const VobFastHeapRef& heap = createHeap(n);
  // Without fast heaps the storage comes from the general allocator.
  void* block = heap ? heap->allocate(n) : VobFastHeap::globalAllocate(n);
  if (len_) std::memcpy(block, data_, len_);
  if (data_) VobFastHeap::deallocate(data_);
  data_ = static_cast<uint8_t*>(block);
  len_ = n;
}

void ZemDcBinary::setData(const void* bytes, uint32_t count) {
  resize(count);
  if (count) std::memcpy(data_, bytes, count);
}

void ZemDcBinary::append(const void* bytes, uint32_t count) {
  const uint32_t old = len_;
  resize(old + count);
  if (count) std::memcpy(data_ + old, bytes, count);
}

ZemDcRef<ZemDcBinary> ZemDcBinary::fromString(VobRc& rc, const VobFastHeapRef& heap,
                                              const VobUniString& text, uint32_t options) {
  VOB_TRACE_ENTRY(<< "strIn(" << zemShown(vobToMbcs(text.begin(), text.length(), false)) << ") "
                  << zemDcOptionsText(options, "opt") << " ");
  const VobUniString trimmed = text.trimWs();
  if (bothFormats(options)) zemThrowCheck(kBothFormats, 82, kSource);
  std::string bytes;
  std::string failure;
  if (options & ZemDcOptions::OPT_BINARY_BASE64) {
    // White space inside is skipped; any other stray character is an error.
    std::u16string packed;
    for (char16_t c : trimmed.toUString())
      if (!VobUniString::isWs(c)) packed += c;
    ZemErrorCode ec = ZemBinaryConverter::base64Decode(
        packed.data(), static_cast<int32_t>(packed.size()), bytes, false);
    if (ec.isError())
      failure = VobInsert::subst("Error during conversion from BASE64: %s",
                                 VobTextInsert(ec.getString()));
  } else if (listForm(options)) {
    if (!readByteList(trimmed, bytes))
      failure = VobInsert::subst("String does not contain a valid binary: %.50s",
                                 VobUniInsert(text.substr(0, 50).toUString()));
  } else {
    ZemErrorCode ec = ZemBinaryConverter::hexDecode(trimmed.begin(),
                                                    static_cast<int32_t>(trimmed.length()), bytes);
    if (ec.isError())
      failure =
          VobInsert::subst("Error during conversion from HEX: %s", VobTextInsert(ec.getString()));
  }
  if (!failure.empty()) {
    zemDcSetRcBuilt(rc, ZEMRC_CONVERSION_FAILED, [&] { return failure; });
    return ZemDcRef<ZemDcBinary>();
  }
  ZemDcRef<ZemDcBinary> made = zemDcCreate<ZemDcBinary>(heap);
  if (!bytes.empty()) made->setData(bytes.data(), static_cast<uint32_t>(bytes.size()));
  return made;
}

VobUniString ZemDcBinary::toString(const void* bytes, uint32_t count, uint32_t options,
                                   int32_t lineLen, const VobFastHeapRef& heap) {
  VOB_TRACE_ENTRY(<< "4 params ");
  if (bothFormats(options)) zemThrowCheck(kBothFormats, 249, kSource);
  const char* data = static_cast<const char*>(bytes);
  std::u16string text;
  if (options & ZemDcOptions::OPT_BINARY_BASE64) {
    ZemErrorCode ec =
        ZemBinaryConverter::base64Encode(data, static_cast<int32_t>(count), text, lineLen);
    if (ec.isError()) zemThrowCheck("!ec.isError()", 262, kSource);
  } else if (listForm(options)) {
    static const char kDigits[] = "0123456789abcdef";
    for (uint32_t i = 0; i < count; ++i) {
      const auto byte = static_cast<uint8_t>(data[i]);
      if (i) text += u' ';
      text += u"0x";
      text += static_cast<char16_t>(kDigits[byte >> 4]);
      text += static_cast<char16_t>(kDigits[byte & 15]);
    }
  } else {
    char16_t* out = nullptr;
    int32_t outLen = 0;
    ZemErrorCode ec = ZemBinaryConverter::hexEncode(data, static_cast<int32_t>(count), out, outLen,
                                                    lineLen, true);
    if (ec.isError()) zemThrowCheck("!ec.isError()", 293, kSource);
    if (out) text.assign(out, static_cast<size_t>(outLen));
    zemOperatorDelete(out);
  }
  return VobUniString(heap, text);
}

ZemDcRef<ZemDcString> ZemDcBinary::toString(const VobFastHeapRef& heap, uint32_t options) const {
  return zemDcCreate<ZemDcString>(heap, toString(data_, len_, options, 0, heap));
}

const ZemDcComplexType& ZemDcBinary::getComplexType() const {
  return ZemDcComplexTypeHelper::getValue(ZEMDC_BINARY);
}

void* ZemDcBinary::cast(ZemDcTypeId id) { return zemDcCastComparableValue(this, id); }

ZemDcObjectRef ZemDcBinary::clone(const VobFastHeapRef& heap, uint32_t options) const {
  return zemDcCloneValue(*this, heap, options, [this](const VobFastHeapRef& target) {
    ZemDcRef<ZemDcBinary> copy = zemDcCreate<ZemDcBinary>(target);
    copy->setData(data_, len_);
    return ZemDcObjectRef(copy);
  });
}

ZemDcComparable::CompareResult ZemDcBinary::compare(const ZemDcObjectRef& other,
                                                    const ZemDcCompareParams*) const {
  ZemDcRef<ZemDcBinary> bytes(other, ZemDcOptions::NO_CONVERT | ZemDcOptions::NO_TO_STRING);
  if (!bytes) return CMP_NOT_COMPARABLE;
  const uint32_t common = std::min(len_, bytes->len_);
  const int order = common ? std::memcmp(data_, bytes->data_, common) : 0;
  if (order != 0) return order < 0 ? CMP_LESS : CMP_GREATER;
  if (len_ == bytes->len_) return CMP_EQUAL;
  return len_ < bytes->len_ ? CMP_LESS : CMP_GREATER;
}

ZemDcComparable::EqualResult ZemDcBinary::equal(const ZemDcObjectRef& other,
                                                const ZemDcCompareParams*) const {
  ZemDcRef<ZemDcBinary> bytes(other, ZemDcOptions::NO_CONVERT | ZemDcOptions::NO_TO_STRING);
  if (!bytes) return EQ_NOT_COMPARABLE;
  const bool same =
      len_ == bytes->len_ && (len_ == 0 || std::memcmp(data_, bytes->data_, len_) == 0);
  return same ? EQ_EQUAL : EQ_NOT_EQUAL;
}

ZemDcRef<ZemDcBinary> ZemDcBinary::onOwnHeap() const {
  return zemDcCreate<ZemDcBinary>(getSelfFastHeap());
}

ZemDcRef<ZemDcBinary> ZemDcBinary::cat(const ZemDcRef<ZemDcBinary>& other) const {
  if (!other) return ZemDcRef<ZemDcBinary>();
  ZemDcRef<ZemDcBinary> made = onOwnHeap();
  made->setData(data_, len_);
  made->append(other->data_, other->len_);
  return made;
}

ZemDcRef<ZemDcUInt32> ZemDcBinary::at(VobRc& rc, uint32_t position) const {
  if (position >= len_) {
    zemDcSetRc(rc, ZEMRC_INVALID_PARAM, "Position is above binary sequence length.");
    return ZemDcRef<ZemDcUInt32>();
  }
  return zemDcCreate<ZemDcUInt32>(getFastHeap(), uint32_t{data_[position]});
}

ZemDcRef<ZemDcBinary> ZemDcBinary::slice(int32_t from, int32_t to) const {
  ZemDcSlice::calcParams(from, to, static_cast<int32_t>(len_));
  ZemDcRef<ZemDcBinary> made = onOwnHeap();
  if (from < to) made->setData(data_ + from, static_cast<uint32_t>(to - from));
  return made;
}
