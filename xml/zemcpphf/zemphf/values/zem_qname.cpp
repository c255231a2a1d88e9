/*
 * Implements a qualified name that stores the full name next to its prefix and local part. Setting
 * the name splits it, and setting either part composes the name again, so a new setter must run
 * one of the two to keep the three in step. The namespace URI is independent of them.
 */
#include "zemphf/zem_qname.h"

#include "strings/str_access.h"
#include "vobutil/uni_string.h"

class ZemMhQNameImpl {
 public:
  VobUniString nsUri;
  VobUniString localPart;
  VobUniString prefix;
  VobUniString name;

  // Leaves name itself untouched, so ":x" stays stored with an empty prefix and the local part "x"
  // until a part is set.
  void split() {
    const uint32_t colon = name.find_first_of(u':', 0);
    if (colon == VobUniString::npos) {
      prefix = VobUniString();
      localPart = name;
    } else {
      prefix = name.substr(0, colon);
      localPart = name.substr(colon + 1, VobUniString::npos);
    }
  }
  void compose() {
    // An empty prefix writes no colon, so composing after ":x" was split gives "x".
    if (prefix.empty()) {
      name = localPart;
      return;
    }
    std::u16string text = prefix.toUString();
    text += u':';
    text += localPart.toUString();
    name = VobUniString(text);
  }
};

ZemQName::ZemQName() : impl_(new ZemMhQNameImpl) {}

ZemQName::ZemQName(const ZemStr& name, const ZemStr& nsUri) : ZemQName() {
  setNsUri(nsUri);
  setName(name);
}

ZemQName::ZemQName(const ZemStr& nsPrefix, const ZemStr& localPart, const ZemStr& nsUri)
    : ZemQName() {
  impl_->nsUri = ZemStrAccess::toUni(nsUri);
  // Must be stored before setNsPrefix runs, because its compose() builds the name from both parts.
  impl_->localPart = ZemStrAccess::toUni(localPart);
  setNsPrefix(nsPrefix);
}

ZemQName::ZemQName(const ZemQName& other) : impl_(new ZemMhQNameImpl(*other.impl_)) {}
ZemQName::~ZemQName() { delete impl_; }
ZemQName& ZemQName::operator=(const ZemQName& other) {
  if (this != &other) *impl_ = *other.impl_;
  return *this;
}

void ZemQName::setName(const ZemStr& name) {
  impl_->name = ZemStrAccess::toUni(name);
  impl_->split();
}
void ZemQName::setNsPrefix(const ZemStr& prefix) {
  impl_->prefix = ZemStrAccess::toUni(prefix);
  impl_->compose();
}
void ZemQName::setLocalPart(const ZemStr& localPart) {
  impl_->localPart = ZemStrAccess::toUni(localPart);
  impl_->compose();
}
void ZemQName::setNsUri(const ZemStr& nsUri) { impl_->nsUri = ZemStrAccess::toUni(nsUri); }

ZemStr ZemQName::getName() const { return ZemStrAccess::fromUni(impl_->name); }
ZemStr ZemQName::getNsPrefix() const { return ZemStrAccess::fromUni(impl_->prefix); }
ZemStr ZemQName::getLocalPart() const { return ZemStrAccess::fromUni(impl_->localPart); }
ZemStr ZemQName::getNsUri() const { return ZemStrAccess::fromUni(impl_->nsUri); }
