#include "zemdata/field_path.h"

#include "core/rc_set.h"
#include "zemdata/string_value.h"
#include "zemutil/error_raise.h"
#include "zemutil/return_codes.h"

ZemDcPathItem::ZemDcPathItem(const ZemDcPathItem& other)
    : type_(other.type_),
      index_(other.index_),
      name_(other.name_),
      filterName_(other.filterName_),
      filterValue_(other.copyOnShare_ ? zemDcCloneAsValue(other.filterValue_, VobFastHeapRef())
                                      : other.filterValue_) {}

ZemDcPathItem& ZemDcPathItem::operator=(const ZemDcPathItem& other) {
  if (this == &other) return *this;
  type_ = other.type_;
  index_ = other.index_;
  name_ = other.name_;
  filterName_ = other.filterName_;
  filterValue_ =
      copyOnShare_ ? zemDcCloneAsValue(other.filterValue_, VobFastHeapRef()) : other.filterValue_;
  return *this;
}

ZemDcPathItem::~ZemDcPathItem() = default;

void ZemDcPathItem::set(Type type, const VobUniString& name, int32_t index,
                        const VobUniString& filterName, const ZemDcRef<ZemDcValue>& filterValue) {
  type_ = type;
  index_ = index;
  name_ = name;
  filterName_ = filterName;
  filterValue_ = filterValue;
}

void ZemDcPathItem::setCopyOnShare() {
  copyOnShare_ = true;
  name_.setCopyOnShare(true);
  filterName_.setCopyOnShare(true);
}

namespace {

bool holdsAny(const VobUniString& text, char16_t a, char16_t b) {
  for (char16_t c : text)
    if (c == a || c == b) return true;
  return false;
}

// The text between the quote characters when it holds a "." (or a NUL).
void appendQuoted(VobUniString& out, const VobUniString& text, char16_t quote, bool quoteIt) {
  if (quoteIt) out.append(quote);
  out.append(text);
  if (quoteIt) out.append(quote);
}

}  // namespace

VobUniString ZemDcPathItem::toString(uint32_t options) const {
  VobUniString out;
  switch (type_) {
    case TYPE_FIELD:
      appendQuoted(out, name_, u'\'', !(options & TEXT_NAME_AS_STORED) && holdsAny(name_, u'.', 0));
      if ((options & TEXT_NO_BRACKETS) || !hasIndex()) return out;
      if (!filterName_.empty()) {
        VobRc rc;
        ZemDcRef<ZemDcString> text(rc, ZemDcObjectRef(filterValue_));
        if (!rc.isOk()) zemThrowCheck("rc.isOk()", __LINE__, "zemdata/zemdcpth");
        const VobUniString value = text ? text->getString() : VobUniString();
        out.append(u'[');
        appendQuoted(out, filterName_, u'\'', holdsAny(filterName_, u'.', u'.'));
        out.append(u'=');
        appendQuoted(out, value, u'"', !value.empty() && holdsAny(value, u'.', u'.'));
        out.append(u']');
      }
      out.append(u'[');
      out.appendUInt32(static_cast<uint32_t>(index_));
      out.append(u']');
      return out;
    case TYPE_WILDCARD:
      return VobUniString("*");
    case TYPE_DOC:
      return name_;
    case TYPE_PI:
      out.append(VobUniString("pi("));
      appendQuoted(out, name_, u'"', !name_.empty());
      out.append(u')');
      return out;
    default:
      zemThrowCheck("step of a known kind", __LINE__, "zemdata/zemdcpth");
  }
}

VobUniString ZemDcPath::toString(const ZemDcPathItem* first, const ZemDcPathItem* last) {
  VobUniString out;
  for (const ZemDcPathItem* step = first; step != last; ++step) {
    if (step != first) out.append(u'.');
    out.append(step->toString(0));
  }
  return out;
}

void ZemDcPath::push_back(const ZemDcPathItem& item) {
  if (item.getType() == ZemDcPathItem::TYPE_WILDCARD) {
    if (!items_.empty() && items_.back().getType() == ZemDcPathItem::TYPE_WILDCARD) return;
    hasWildcard_ = true;
  }
  items_.push_back(item);
}

void ZemDcPath::push_front(const ZemDcPathItem& item) {
  if (item.getType() == ZemDcPathItem::TYPE_WILDCARD) {
    if (!items_.empty() && items_.front().getType() == ZemDcPathItem::TYPE_WILDCARD) return;
    hasWildcard_ = true;
  }
  items_.insert(items_.begin(), item);
}

void ZemDcPath::erase() {
  hasWildcard_ = false;
  items_.clear();
}

void ZemDcAssignment::checkCopied(VobRc& rc, bool copied) {
  if (!copied) zemDcSetRc(rc, ZEMRC_NO_MATCHED_FIELDS, "No matching fields found.");
}
