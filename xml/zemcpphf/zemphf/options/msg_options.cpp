/*
 * Gives the three public option classes value semantics over heap records that they own.
 * Construction allocates a record, copying duplicates it, and the accessors read or write it
 * directly, converting namespace URIs through ZemStrAccess. For creation and writing, setters
 * store what they are given; a bad option word or byte order is reported when the record's check()
 * runs.
 */
#include "options/opt_impls.h"
#include "strings/str_access.h"
#include "zemphf/zem_mh_convert_opt_impl.h"
#include "zemphf/zem_msg_options.h"

// ZemMsgCreateOptions

ZemMsgCreateOptions::ZemMsgCreateOptions(unsigned int options) : impl_(new ZemMhCreateOptImpl) {
  impl_->options = options;
}
ZemMsgCreateOptions::ZemMsgCreateOptions(const ZemMsgCreateOptions& other)
    : impl_(new ZemMhCreateOptImpl(*other.impl_)) {}
// Assigns into the existing record instead of replacing it, so impl_ stays the same and a
// reference obtained earlier from getEncoding() remains valid and shows the new values.
ZemMsgCreateOptions& ZemMsgCreateOptions::operator=(const ZemMsgCreateOptions& other) {
  if (this != &other) *impl_ = *other.impl_;
  return *this;
}
ZemMsgCreateOptions::~ZemMsgCreateOptions() { delete impl_; }
// Replaces the whole word, message type bits included, while the encoding and URI stay. After
// setOptions(0x40) the type is 0x40 & 0x1B = 0, which check() refuses; pass the type together with
// the switches, as in 0x41.
void ZemMsgCreateOptions::setOptions(unsigned int options) { impl_->options = options; }
unsigned int ZemMsgCreateOptions::getOptions() const { return impl_->options; }
void ZemMsgCreateOptions::setEncoding(const ZemEncoding& encoding) { impl_->encoding = encoding; }
// Hands out the stored encoding itself, so a caller can change the byte order in place without
// calling setEncoding. The reference ends with this options object.
ZemEncoding& ZemMsgCreateOptions::getEncoding() { return impl_->encoding; }
const ZemEncoding& ZemMsgCreateOptions::getEncoding() const { return impl_->encoding; }
void ZemMsgCreateOptions::setNsUri(const ZemStr& uri) { impl_->nsUri = ZemStrAccess::toUni(uri); }
ZemStr ZemMsgCreateOptions::getNsUri() const { return ZemStrAccess::fromUni(impl_->nsUri); }

// ZemMsgWriteOptions

ZemMsgWriteOptions::ZemMsgWriteOptions(unsigned int options) : impl_(new ZemMhWriteOptImpl) {
  impl_->options = options;
}
// The new record is a copy of the other's, since both destructors delete their own impl_; sharing
// the pointer would delete it twice.
ZemMsgWriteOptions::ZemMsgWriteOptions(const ZemMsgWriteOptions& other)
    : impl_(new ZemMhWriteOptImpl(*other.impl_)) {}
ZemMsgWriteOptions& ZemMsgWriteOptions::operator=(const ZemMsgWriteOptions& other) {
  if (this != &other) *impl_ = *other.impl_;
  return *this;
}
ZemMsgWriteOptions::~ZemMsgWriteOptions() { delete impl_; }
void ZemMsgWriteOptions::setOptions(unsigned int options) { impl_->options = options; }
unsigned int ZemMsgWriteOptions::getOptions() const { return impl_->options; }
void ZemMsgWriteOptions::setEncoding(const ZemEncoding& encoding) { impl_->encoding = encoding; }
ZemEncoding& ZemMsgWriteOptions::getEncoding() { return impl_->encoding; }
const ZemEncoding& ZemMsgWriteOptions::getEncoding() const { return impl_->encoding; }

// ZemMsgConvertOptions

ZemMsgConvertOptions::ZemMsgConvertOptions(unsigned int options)
    : impl_(new ZemMhConvertOptImpl(options)) {}
ZemMsgConvertOptions::ZemMsgConvertOptions(const ZemMsgConvertOptions& other)
    : impl_(new ZemMhConvertOptImpl(*other.impl_)) {}
ZemMsgConvertOptions& ZemMsgConvertOptions::operator=(const ZemMsgConvertOptions& other) {
  if (this != &other) *impl_ = *other.impl_;
  return *this;
}
ZemMsgConvertOptions::~ZemMsgConvertOptions() { delete impl_; }
// The conversion record keeps its fields behind accessors, so this class calls them where the
// other two assign members directly.
void ZemMsgConvertOptions::setOptions(unsigned int options) { impl_->setOptions(options); }
unsigned int ZemMsgConvertOptions::getOptions() const { return impl_->getOptions(); }
void ZemMsgConvertOptions::setNsUri(const ZemStr& uri) {
  impl_->setNsUri(ZemStrAccess::toUni(uri));
}
ZemStr ZemMsgConvertOptions::getNsUri() const { return ZemStrAccess::fromUni(impl_->getNsUri()); }
