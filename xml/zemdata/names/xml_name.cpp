#include "zemdata/xml_name.h"

#include <xercesc/dom/DOMNode.hpp>

#include "core/rc_set.h"
#include "vobdom/xml_checks.h"
#include "vobutil/insert.h"
#include "vobutil/text_conversion.h"
#include "zemdata/array.h"
#include "zemdata/complex_type.h"
#include "zemdata/field_path.h"
#include "zemdata/string_value.h"
#include "zemutil/error_raise.h"
#include "zemutil/rc_names.h"

namespace {

// Raises an error of the names unit in the core layer.
[[noreturn]] void raiseCore(uint32_t code, const std::string& detail, int line,
                            const char* function) {
  zemThrow(code, zemGetRcName(code), ZEMOP_CORE, "ZEMOP_CORE", detail.c_str(), 0, line, function,
           "$Revision: 1.3 $", "zemdata/zemdcnm", zemBuildDate(), nullptr, VobError::ERROR, 0,
           nullptr);
}

[[noreturn]] void raiseFieldName(const std::string& detail, int line) {
  raiseCore(ZEMRC_INVALID_FIELD_NAME, detail, line, "ZemDcXmlName");
}

std::string traceText(const VobUniString& text) {
  return vobToMbcs(text.begin(), text.length(), false);
}

}  // namespace

int ZemDcUri::fastCompare(const ZemDcUri& other) const {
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
  const uint32_t colon = text.find_last_of(u':');
  if (colon == VobUniString::npos)
    raiseFieldName(VobInsert::subst("Mising closing paren in field name '%s'.",
                                    VobUniInsert(text.toUString())),
                   __LINE__);
  // The character before the colon is the closing paren.
  const uint32_t uriEnd = colon > 4 ? colon - 1 : 4;
  uri_.set(unescapeUri(text.substr(4, uriEnd - 4)));
  name_ = text.substr(colon + 1);
}

ZemDcXmlName::ZemDcXmlName(const VobUniString& prefix, const VobUniString& localPart,
                           const ZemDcUri& uri)
    : flags_(PARTS_VALID | QUALIFIED), prefix_(prefix), localPart_(localPart), uri_(uri) {}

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

void ZemDcXmlName::updateName() const {
  if (flags_ & NAME_VALID) return;
  name_ = (flags_ & PARTS_VALID) ? composeQName(prefix_, localPart_) : VobUniString();
  flags_ |= NAME_VALID;
}

void ZemDcXmlName::updateParts() const {
  if (flags_ & PARTS_VALID) return;
  if (flags_ & NAME_VALID) {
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

const VobUniString& ZemDcXmlName::getName() const {
  updateName();
  return name_;
}

const VobUniString& ZemDcXmlName::getPrefix() const {
  updateParts();
  return prefix_;
}

const VobUniString& ZemDcXmlName::getLocalPart() const {
  updateParts();
  return localPart_;
}

const VobUniString& ZemDcXmlName::getXmlPrefix() const {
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

void ZemDcXmlName::setName(const VobUniString& text, bool isQName) {
  *this = ZemDcXmlName(text, isQName);
}

void ZemDcXmlName::setPrefix(const VobUniString& prefix) {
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
  if (!text.empty()) {
    char reason[128] = {};
    const bool qualified = isQName();
    const bool valid =
        qualified ? vobCheckXmlQName(text.c_str(), reason) : vobCheckXmlName(text.c_str(), reason);
    if (!valid) {
      zemDcSetRcBuilt(rc, ZEMRC_INVALID_FIELD_NAME, [&] {
        return VobInsert::subst(qualified ? "Invalid XML QName: %s." : "Invalid XML Name: %s.",
                                VobTextInsert(reason));
      });
      return;
    }
  }
  flags_ |= VALIDATED;
  uri_.validate(rc);
}

void ZemDcXmlName::validate() const {
  VobRc rc;
  validate(rc);
  if (rc.isError()) raiseFieldName(rc.getMsg(), __LINE__);
}

int ZemDcXmlName::fastCompare(const ZemDcXmlName& other) const {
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
  for (const char16_t* c = text.begin(); c != text.end() && *c != 0; ++c) {
    if (*c == u'\'') escaped.append(u'\\');
    escaped.append(*c);
  }
  return escaped;
}

VobUniString ZemDcXmlName::unescapeUri(const VobUniString& text) {
  VobUniString plain;
  for (const char16_t* c = text.begin(); c != text.end() && *c != 0; ++c) {
    if (*c == u'\\' && c + 1 != text.end() && c[1] == u'\'') ++c;
    plain.append(*c);
  }
  return plain;
}

// ---- the qualified-name value ----

namespace {

// The checks of a qualified-name value; their messages are kept even by a
// return code of the null kind.
void checkQName(VobRc& rc, const ZemDcXmlName& name) {
  name.validate(rc);
  if (rc.isError()) {
    rc.changeRc(static_cast<int32_t>(ZEMRC_INVALID_QNAME));
  } else if (name.empty()) {
    rc.setRc(static_cast<int32_t>(ZEMRC_INVALID_QNAME), VobStaticString{"Empty QName."});
  } else if (!name.getPrefix().empty() && name.getUri().isNoNamespace()) {
    rc.setRc(static_cast<int32_t>(ZEMRC_INVALID_QNAME),
             VobStaticString{"QName can't have prefix if is out of any namespace."});
  }
}

}  // namespace

ZemDcXmlQName::ZemDcXmlQName(VobRc& rc, const ZemDcXmlName& name) : name_(name) {
  if (!name.isQName()) zemThrowCheck("qname.isQName()", __LINE__, "zemdata/zemdcnm");
  checkQName(rc, name_);
}

ZemDcXmlQName::ZemDcXmlQName(const ZemDcXmlQName& other)
    : ZemDcObject(), ZemDcComparable(), ZemDcValue(), name_(other.name_) {}

ZemDcXmlQName::~ZemDcXmlQName() = default;

ZemDcRef<ZemDcXmlQName> ZemDcXmlQName::fromString(VobRc& rc, const VobFastHeapRef& heap,
                                                  const VobUniString& text, uint32_t) {
  const uint32_t semicolon = text.find_first_of(u';');
  ZemDcXmlName name(semicolon == VobUniString::npos ? text : text.substr(0, semicolon), true);
  name.validate(rc);
  if (rc.isError()) return ZemDcRef<ZemDcXmlQName>();
  if (name.empty()) {
    zemDcSetRc(rc, ZEMRC_CONVERSION_FAILED, "Invalid QName value in XML: QName is empty string.");
    return ZemDcRef<ZemDcXmlQName>();
  }
  if (semicolon != VobUniString::npos) name.setUri(ZemDcUri(text.substr(semicolon + 1)));
  return zemDcCreate<ZemDcXmlQName>(heap, rc, name);
}

const ZemDcComplexType& ZemDcXmlQName::getComplexType() const {
  return ZemDcComplexTypeHelper::getValue(ZEMDC_XMLQNAME);
}

ZemDcObjectRef ZemDcXmlQName::clone(const VobFastHeapRef& heap, uint32_t) const {
  VobNullRc dropped;
  return ZemDcObjectRef(zemDcCreate<ZemDcXmlQName>(heap, dropped, name_));
}

ZemDcComparable::EqualResult ZemDcXmlQName::equal(const ZemDcObjectRef& other,
                                                  const ZemDcCompareParams*) const {
  ZemDcRef<ZemDcXmlQName> qname(other);
  if (!qname) return EQ_NOT_COMPARABLE;
  const ZemDcXmlName& theirs = qname->name_;
  if (name_.getUri().fastCompare(theirs.getUri()) != 0) return EQ_NOT_EQUAL;
  const bool same = name_.getUri().isUnknown() ? name_.getName().compare(theirs.getName()) == 0
                                               : name_.getLocalPart() == theirs.getLocalPart();
  return same ? EQ_EQUAL : EQ_NOT_EQUAL;
}

ZemDcRef<ZemDcString> ZemDcXmlQName::toString(const VobFastHeapRef& heap, uint32_t) const {
  VobUniString text = name_.getName();
  if (!name_.getUri().isUnknown()) {
    text.append(u';');
    text.append(name_.getUri().get());
  }
  return zemDcCreate<ZemDcString>(heap, text);
}

// ---- sub-field identifiers ----

ZemDcXmlId::ZemDcXmlId(Type type, const ZemDcXmlName& name, int32_t index)
    : type_(type), index_(index), name_(name) {
  validateAll();
}

ZemDcXmlId::ZemDcXmlId(const ZemDcXmlName& name, const ZemDcXmlName& filterName,
                       const ZemDcRef<ZemDcValue>& filterValue, int32_t index)
    : ZemDcXmlId(ID_ELEM, name, filterName, filterValue, index) {}

ZemDcXmlId::ZemDcXmlId(Type type, const ZemDcXmlName& name, const ZemDcXmlName& filterName,
                       const ZemDcRef<ZemDcValue>& filterValue, int32_t index)
    : type_(type), index_(index), name_(name), filterName_(filterName), filterValue_(filterValue) {
  validateAll();
}

ZemDcXmlId::ZemDcXmlId(VobRc& rc, const ZemDcPathItem& step, bool namespaces) {
  const VobUniString& field = step.getField();
  switch (step.getType()) {
    case ZemDcPathItem::TYPE_FIELD:
      type_ = step.isAttribute() ? ID_ATTR : ID_ELEM;
      setFieldName(name_, step.isAttribute() ? field.substr(1) : field, namespaces);
      break;
    case ZemDcPathItem::TYPE_DOC:
      type_ = ID_DOC;
      break;
    case ZemDcPathItem::TYPE_PI:
      type_ = ID_PI;
      break;
    default:
      zemThrowCheck("step is a field, document or pi step", __LINE__, "zemdata/zemdcnm");
  }
  index_ = step.hasIndex() ? step.getIndex() : -1;
  validateIndex(index_);
  if (step.hasFilter()) {
    const VobUniString& filter = step.getFilterName();
    if (filter[0] != u'@')
      rc.setRc(static_cast<int32_t>(ZEMRC_INVALID_FIELD_NAME),
               VobStaticString{"XML filter field should be attribute."});
    setFieldName(filterName_, filter.substr(1), namespaces);
    filterValue_ = step.getFilterValue();
  }
  name_.validate();
  filterName_.validate();
}

ZemDcXmlId::ZemDcXmlId(const VobFastHeapRef& heap, const ZemDcXmlId& other)
    : type_(other.type_),
      index_(other.index_),
      name_(heap, other.name_),
      filterName_(heap, other.filterName_),
      filterText_(heap, other.filterText_),
      nameDeclPos_(other.nameDeclPos_),
      filterDeclPos_(other.filterDeclPos_) {
  takeValue(other, heap);
}

ZemDcXmlId::ZemDcXmlId(const ZemDcXmlId& other)
    : type_(other.type_),
      index_(other.index_),
      name_(other.name_),
      filterName_(other.filterName_),
      filterText_(other.filterText_),
      nameDeclPos_(other.nameDeclPos_),
      filterDeclPos_(other.filterDeclPos_) {
  takeValue(other, VobFastHeapRef());
}

ZemDcXmlId& ZemDcXmlId::operator=(const ZemDcXmlId& other) {
  if (this == &other) return *this;
  type_ = other.type_;
  index_ = other.index_;
  name_ = other.name_;
  filterName_ = other.filterName_;
  filterText_ = other.filterText_;
  nameDeclPos_ = other.nameDeclPos_;
  filterDeclPos_ = other.filterDeclPos_;
  takeValue(other, VobFastHeapRef());
  return *this;
}

ZemDcXmlId::~ZemDcXmlId() = default;

// A marked source keeps its filter value to itself: copies get a clone.
void ZemDcXmlId::takeValue(const ZemDcXmlId& other, const VobFastHeapRef& heap) {
  if (other.copyOnShare_ && other.filterValue_) {
    VobNullRc rc;
    filterValue_ = ZemDcRef<ZemDcValue>(rc, other.filterValue_->clone(heap, 0));
  } else {
    filterValue_ = other.filterValue_;
  }
}

void ZemDcXmlId::validateAll() const {
  name_.validate();
  filterName_.validate();
  validateIndex(index_);
}

void ZemDcXmlId::setFilter(const ZemDcXmlName& name, const ZemDcRef<ZemDcValue>& value) {
  filterName_ = name;
  filterValue_ = value;
}

bool ZemDcXmlId::isScalarIndex(uint32_t options) const {
  return index_ == -1 || (index_ == 0 && (options & ZemDcOptions::ZERO_IS_SCALAR));
}

VobUniString ZemDcXmlId::getFilterString() const {
  if (!filterText_.empty() || !filterValue_) return VobUniString();
  ZemDcRef<ZemDcString> text{filterValue_.toObjectRef()};
  return text ? VobUniString(text->getString()) : VobUniString();
}

void ZemDcXmlId::setCopyOnShare() {
  copyOnShare_ = true;
  name_.setCopyOnShare();
  filterName_.setCopyOnShare();
  filterText_.setCopyOnShare(true);
}

void ZemDcXmlId::validateIndex(int32_t index) {
  if (index == -1) return;
  VobRc rc;
  ZemDcArray::checkIndex(rc, index, 0);
  if (rc.isError())
    raiseCore(ZEMRC_INVALID_INDEX, rc.getMsg(), __LINE__, "ZemDcXmlId::validateIndex");
}

void ZemDcXmlId::setFieldName(ZemDcXmlName& target, const VobUniString& text, bool namespaces) {
  const bool at = !text.empty() && text[0] == u'@';
  target = ZemDcXmlName(at ? text.substr(1) : text, namespaces);
}
