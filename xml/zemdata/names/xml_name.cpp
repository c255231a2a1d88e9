/*
 * Implements namespace URIs and XML names that are held as full text, as prefix and local part, or
 * both. Bits in flags_ tell which form is current, and the missing one is computed when a getter
 * asks for it. Setters that change one part switch to the split form and let the full text be
 * composed again. Validation is remembered in the same flags, so an accepted name is not checked
 * twice.
 */
#include "zemdata/xml_name.h"

#include <xercesc/dom/DOMNode.hpp>

#include "core/rc_set.h"
#include "names/name_errors.h"
#include "vobutil/insert.h"
#include "vobutil/text_conversion.h"
#include "zemutil/return_codes.h"

namespace {

std::string traceText(const VobUniString& text) {
  return vobToMbcs(text.begin(), text.length(), false);
}

}  // namespace

int ZemDcUri::fastCompare(const ZemDcUri& other) const {
  // Bit 1 of the state decides before the text does, and a URI with the bit set sorts last. This
  // puts an unknown URI after known ones, even though its text is empty.
  const int mine = (state_ >> 1) & 1;
  const int theirs = (other.state_ >> 1) & 1;
  if (mine != theirs) return mine - theirs;
  return text_.fastCompare(other.text_);
}

void ZemDcUri::trace(std::ostream& os) const {
  os << "ZemDcUri(isUnknown()(" << isUnknown() << ") get()(" << traceText(text_) << ") )";
}

ZemDcXmlName::ZemDcXmlName(const VobUniString& text, bool isQName)
    : flags_(isQName ? NAME_VALID | QUALIFIED : uint32_t{NAME_VALID}), name_(text) {
  if (!isQName || !text.startsWith(u"uri(")) return;
  // The last colon is the separator because the URI may contain colons. In "uri(urn:a:b):local" it
  // is at 12, so the URI is the 7 characters from 4 up to the paren at 11.
  const uint32_t colon = text.find_last_of(u':');
  if (colon == VobUniString::npos)
    zemDcRaiseNameError(ZEMRC_INVALID_FIELD_NAME,
                        VobInsert::subst("Mising closing paren in field name '%s'.",
                                         VobUniInsert(text.toUString())),
                        __LINE__, "ZemDcXmlName");
  // The character before the colon is the closing paren.
  const uint32_t uriEnd = colon > 4 ? colon - 1 : 4;
  uri_.set(unescapeUri(text.substr(4, uriEnd - 4)));
  name_ = text.substr(colon + 1);
}

ZemDcXmlName::ZemDcXmlName(const VobUniString& prefix, const VobUniString& localPart,
                           const ZemDcUri& uri)
    : flags_(PARTS_VALID | QUALIFIED), prefix_(prefix), localPart_(localPart), uri_(uri) {}

// The node must not be null. VALIDATED is set at once, so names from the DOM skip the check. With
// namespaces on, a missing namespace URI is stored as an empty one, which means no namespace and
// not unknown. DOM strings may be null and become empty text.
ZemDcXmlName::ZemDcXmlName(const XERCES_CPP_NAMESPACE::DOMNode* node, bool namespaces) {
  auto text = [](const XMLCh* value) { return value ? VobUniString(value) : VobUniString(); };
  if (namespaces) {
    flags_ = PARTS_VALID | VALIDATED | QUALIFIED;
    localPart_ = text(node->getLocalName());
    prefix_ = text(node->getPrefix());
    uri_.set(text(node->getNamespaceURI()));
  } else {
    flags_ = NAME_VALID | VALIDATED;
    name_ = text(node->getNodeName());
  }
}

ZemDcXmlName::ZemDcXmlName(const VobFastHeapRef& heap, const ZemDcXmlName& other)
    : flags_(other.flags_),
      name_(heap, other.name_),
      prefix_(heap, other.prefix_),
      localPart_(heap, other.localPart_),
      uri_(heap, other.uri_) {}

// Composes the full text from the parts if it is out of date. It is const but writes the cached
// members, so reading a name can change the object. With neither form current the name is empty.
void ZemDcXmlName::updateName() const {
  if (flags_ & NAME_VALID) return;
  name_ = (flags_ & PARTS_VALID) ? composeQName(prefix_, localPart_) : VobUniString();
  flags_ |= NAME_VALID;
}

void ZemDcXmlName::updateParts() const {
  if (flags_ & PARTS_VALID) return;
  if (flags_ & NAME_VALID) {
    // Splits at the first colon; a text without one has an empty prefix and is the local part as a
    // whole.
    const uint32_t colon = name_.find_first_of(u':');
    if (colon == VobUniString::npos) {
      prefix_ = VobUniString();
      localPart_ = name_;
    } else {
      prefix_ = name_.substr(0, colon);
      localPart_ = name_.substr(colon + 1);
    }
  }
  flags_ |= PARTS_VALID;
}

bool ZemDcXmlName::empty() const { return getName().empty(); }

const VobUniString& ZemDcXmlName::getXmlPrefix() const {
  // A name known to be in no namespace has its prefix hidden, not deleted; getPrefix() still
  // returns it.
  if (uri_.isNoNamespace()) return VobUniString::emptyString();
  return getPrefix();
}

VobUniString ZemDcXmlName::getXmlName() const {
  return composeQName(getXmlPrefix(), getLocalPart());
}

VobUniString ZemDcXmlName::composeQName(const VobUniString& prefix, const VobUniString& localPart) {
  if (prefix.empty()) return localPart;
  VobUniString joined = prefix;
  joined.append(u':');
  joined.append(localPart);
  return joined;
}

// Replaces the object as a whole, so an earlier URI and the remembered validation are lost too.
void ZemDcXmlName::setName(const VobUniString& text, bool isQName) {
  *this = ZemDcXmlName(text, isQName);
}

void ZemDcXmlName::setPrefix(const VobUniString& prefix) {
  // The parts must be brought up to date before the flags are reset; otherwise the local part of a
  // name held only as text would be lost. Resetting drops NAME_VALID and VALIDATED, so the text is
  // composed and checked afresh.
  updateParts();
  prefix_ = prefix;
  flags_ = PARTS_VALID | QUALIFIED;
}

void ZemDcXmlName::setLocalPart(const VobUniString& localPart) {
  updateParts();
  localPart_ = localPart;
  flags_ = PARTS_VALID | QUALIFIED;
}

void ZemDcXmlName::setCopyOnShare() {
  name_.setCopyOnShare(true);
  prefix_.setCopyOnShare(true);
  localPart_.setCopyOnShare(true);
  uri_.setCopyOnShare();
}

void ZemDcXmlName::validate(VobRc& rc) const {
  if (flags_ & VALIDATED) return;
  const VobUniString& text = getName();
  // Empty names pass. A bad one returns before VALIDATED is set, so the next call reports it
  // again.
  if (!text.empty() && !zemDcCheckXmlName(rc, text, isQName())) return;
  flags_ |= VALIDATED;
  uri_.validate(rc);
}

void ZemDcXmlName::validate() const {
  VobRc rc;
  validate(rc);
  if (rc.isError())
    zemDcRaiseNameError(ZEMRC_INVALID_FIELD_NAME, rc.getMsg(), __LINE__, "ZemDcXmlName");
}

int ZemDcXmlName::fastCompare(const ZemDcXmlName& other) const {
  // A plain name compares by its whole text, prefix included. For a qualified one the URI decides
  // first, then the local part, and the prefix doesn't count.
  if (!isQName()) return getName().fastCompare(other.getName());
  const int byUri = uri_.fastCompare(other.uri_);
  return byUri != 0 ? byUri : getLocalPart().fastCompare(other.getLocalPart());
}

void ZemDcXmlName::trace(std::ostream& os) const {
  os << "ZemDcXmlName(getName()(" << traceText(getName()) << ") getLocalPart()("
     << traceText(getLocalPart()) << ") getPrefix()(" << traceText(getPrefix()) << ") isQName()("
     << isQName() << ") )";
}

VobUniString ZemDcXmlName::escapeUri(const VobUniString& text) {
  VobUniString escaped;
  // Stops at the end of the text or at a NUL, whichever comes first; a backslash goes before each
  // quote, so "it's" becomes "it\'s".
  for (const char16_t* c = text.begin(); c != text.end() && *c != 0; ++c) {
    if (*c == u'\'') escaped.append(u'\\');
    escaped.append(*c);
  }
  return escaped;
}

VobUniString ZemDcXmlName::unescapeUri(const VobUniString& text) {
  VobUniString plain;
  for (const char16_t* c = text.begin(); c != text.end() && *c != 0; ++c) {
    // The end test guards the look at the next character. Only a backslash before a quote is
    // skipped, so "a\b" comes out unchanged.
    if (*c == u'\\' && c + 1 != text.end() && c[1] == u'\'') ++c;
    plain.append(*c);
  }
  return plain;
}
