// Encodings: code page name and byte order.
#include "zemutil/encoding.h"

#include <cstring>
#include "oslayer/ascii_text.h"

// The name lies inside the struct, so a plain struct copy gives an independent encoding.
struct ZemEncodingImpl {
  char codePage[ZemEncoding::kCodePageLength + 1] = {};
  ZemEncoding::ByteOrder byteOrder = ZemEncoding::BYTEORDER_DEFAULT;
};

ZemEncoding::ZemEncoding(const char* codePage) : ZemEncoding(codePage, BYTEORDER_DEFAULT) {}

ZemEncoding::ZemEncoding(const char* codePage, ByteOrder byteOrder)
    : impl_(std::make_unique<ZemEncodingImpl>()) {
  setCodePage(codePage);
  impl_->byteOrder = byteOrder;
}

ZemEncoding::ZemEncoding(const ZemEncoding& other)
    : impl_(std::make_unique<ZemEncodingImpl>(*other.impl_)) {}

ZemEncoding& ZemEncoding::operator=(const ZemEncoding& other) {
  *impl_ = *other.impl_;
  return *this;
}

ZemEncoding::~ZemEncoding() = default;

const char* ZemEncoding::getCodePage() const { return impl_->codePage; }

// A name longer than kCodePageLength is cut without notice, and null gives the default code page.
// setCodePageWhole refuses such a name instead.
void ZemEncoding::setCodePage(const char* codePage) {
  const size_t length = codePage ? strnlen(codePage, kCodePageLength) : 0;
  // memcpy must not be given a null pointer, even for a length of 0.
  std::memcpy(impl_->codePage, codePage ? codePage : "", length);
  impl_->codePage[length] = '\0';
}

// An embedded NUL is refused too, since the stored name would end there. On false the former code
// page stays.
bool ZemEncoding::setCodePageWhole(std::string_view codePage) {
  if (codePage.size() > kCodePageLength || codePage.find('\0') != codePage.npos) return false;
  std::memcpy(impl_->codePage, codePage.data(), codePage.size());
  impl_->codePage[codePage.size()] = '\0';
  return true;
}

// Letter case is ignored, so "NATIVE" matches as well.
bool ZemEncoding::isNativeCodePage() const {
  return osl::asciiCaseCompare(impl_->codePage, "native") == 0;
}

bool ZemEncoding::isDefaultCodePage() const { return impl_->codePage[0] == '\0'; }

ZemEncoding::ByteOrder ZemEncoding::getByteOrder() const { return impl_->byteOrder; }

void ZemEncoding::setByteOrder(ByteOrder byteOrder) { impl_->byteOrder = byteOrder; }
