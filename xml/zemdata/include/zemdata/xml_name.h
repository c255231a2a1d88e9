// XML names: the namespace URI with its unknown state (ZemDcUri), the name
// that keeps its full text and its prefix and local part in step lazily
// (ZemDcXmlName), the qualified-name value (ZemDcXmlQName, type id 45) and
// the identifier of one sub-field of an XML element (ZemDcXmlId).
#pragma once
#include <xercesc/util/XercesDefs.hpp>

#include <ostream>

#include "vobutil/uni_string.h"
#include "zemdata/value.h"

XERCES_CPP_NAMESPACE_BEGIN
class DOMNode;
XERCES_CPP_NAMESPACE_END

class ZEM_EXPORT ZemDcUri {
 public:
  // Unknown.
  ZemDcUri() = default;
  // Known, with that text (an empty text means no namespace).
  explicit ZemDcUri(const VobUniString& text) : text_(text), state_(0) {}
  // The other URI with its text copied onto the heap.
  ZemDcUri(const VobFastHeapRef& heap, const ZemDcUri& other)
      : text_(heap, other.text_), state_(other.state_) {}

  const VobUniString& get() const { return text_; }
  operator const VobUniString&() const { return text_; }  // NOLINT: a URI is its text
  bool isUnknown() const { return (state_ & 1) != 0; }
  bool isNoNamespace() const { return !isUnknown() && text_.empty(); }
  void setUnknown() {
    state_ = 3;
    text_ = VobUniString();
  }
  void set(const VobUniString& text) {
    state_ = 0;
    if (&text != &text_) text_ = text;
  }
  // Unknown URIs order after known ones; known ones by their texts.
  int fastCompare(const ZemDcUri& other) const;
  // Every URI is accepted; rc is left as it is.
  void validate(VobRc&) const {}
  void validate() const {}
  void setCopyOnShare() { text_.setCopyOnShare(true); }
  void trace(std::ostream& os) const;

 private:
  VobUniString text_;
  uint32_t state_ = 3;
};

class ZEM_EXPORT ZemDcXmlName {
 public:
  enum Flags : uint32_t { NAME_VALID = 1, PARTS_VALID = 2, VALIDATED = 4, QUALIFIED = 8 };

  ZemDcXmlName() = default;
  // The name as written; a qualified "uri(<escaped uri>):<name>" also sets
  // the URI. A "uri(" text without a colon raises 20303.
  ZemDcXmlName(const VobUniString& text, bool isQName);
  // A qualified name from its parts, with the URI given or unknown.
  ZemDcXmlName(const VobUniString& prefix, const VobUniString& localPart,
               const ZemDcUri& uri = ZemDcUri());
  // The name of a DOM node: its namespace parts, or its node name alone.
  ZemDcXmlName(const XERCES_CPP_NAMESPACE::DOMNode* node, bool namespaces);
  // The other name with its texts copied onto the heap.
  ZemDcXmlName(const VobFastHeapRef& heap, const ZemDcXmlName& other);

  bool empty() const;
  // Inline: names are compared on every children-map step and sibling.
  const VobUniString& getName() const {
    if (!(flags_ & NAME_VALID)) updateName();
    return name_;
  }
  const VobUniString& getPrefix() const {
    if (!(flags_ & PARTS_VALID)) updateParts();
    return prefix_;
  }
  const VobUniString& getLocalPart() const {
    if (!(flags_ & PARTS_VALID)) updateParts();
    return localPart_;
  }
  const ZemDcUri& getUri() const { return uri_; }
  bool isQName() const { return (flags_ & QUALIFIED) != 0; }
  // The prefix to write: none for a name in no namespace.
  const VobUniString& getXmlPrefix() const;
  VobUniString getXmlName() const;

  void setName(const VobUniString& text, bool isQName);
  void setPrefix(const VobUniString& prefix);
  void setLocalPart(const VobUniString& localPart);
  void setUri(const ZemDcUri& uri) { uri_ = uri; }
  void setCopyOnShare();

  // Checks the text as an XML QName or Name: 20303 "Invalid XML QName: %s."
  // or "Invalid XML Name: %s." with the reason; a success is remembered.
  void validate(VobRc& rc) const;
  // The same, raising the failure.
  void validate() const;
  // Qualified names by URI, then local part; others by their text.
  int fastCompare(const ZemDcXmlName& other) const;
  void trace(std::ostream& os) const;

  // The prefix, ":" and the local part; the local part alone without prefix.
  static VobUniString composeQName(const VobUniString& prefix, const VobUniString& localPart);
  // A backslash before every "'".
  static VobUniString escapeUri(const VobUniString& text);
  // A backslash followed by "'" becomes "'"; all else is kept.
  static VobUniString unescapeUri(const VobUniString& text);

 private:
  void updateName() const;
  void updateParts() const;

  mutable uint32_t flags_ = 0;
  mutable VobUniString name_;
  mutable VobUniString prefix_;
  mutable VobUniString localPart_;
  ZemDcUri uri_;
};

class ZEM_EXPORT ZemDcXmlQName : public ZemDcComparable, public ZemDcValue {
 public:
  static constexpr ZemDcTypeId TYPE_ID = ZEMDC_XMLQNAME;

  // The name must be qualified. A name that fails validation, is empty, or
  // has a prefix in no namespace sets 20218; the value is made all the same.
  ZemDcXmlQName(VobRc& rc, const ZemDcXmlName& name);
  ZemDcXmlQName(const ZemDcXmlQName& other);
  ~ZemDcXmlQName() override;

  const ZemDcXmlName& getXmlName() const { return name_; }
  // Reads what the text form writes: the name, and ";" with the URI.
  static ZemDcRef<ZemDcXmlQName> fromString(VobRc& rc, const VobFastHeapRef& heap,
                                            const VobUniString& text, uint32_t options);

  ZemDcTypeId getClassId() const override { return ZEMDC_XMLQNAME; }
  const ZemDcComplexType& getComplexType() const override;
  void* cast(ZemDcTypeId id) override { return zemDcCastComparableValue(this, id); }
  ZemDcObjectRef clone(const VobFastHeapRef& heap, uint32_t options) const override;
  // Qualified names have no order.
  CompareResult compare(const ZemDcObjectRef&, const ZemDcCompareParams*) const override {
    return CMP_NOT_COMPARABLE;
  }
  // By URI and local part; by the whole name when the URI is unknown.
  EqualResult equal(const ZemDcObjectRef& other, const ZemDcCompareParams* params) const override;

 protected:
  ZemDcRef<ZemDcString> toString(const VobFastHeapRef& heap, uint32_t options) const override;

 private:
  ZemDcXmlName name_;
};

class ZemDcPathItem;

class ZEM_EXPORT ZemDcXmlId {
 public:
  enum Type : uint32_t { ID_NONE = 0, ID_DOC = 1, ID_ELEM = 2, ID_ATTR = 3, ID_PI = 4 };

  explicit ZemDcXmlId(Type type = ID_NONE) : type_(type) {}
  // The name is validated and the index checked; failures are raised.
  ZemDcXmlId(Type type, const ZemDcXmlName& name, int32_t index = -1);
  ZemDcXmlId(const ZemDcXmlName& name, const ZemDcXmlName& filterName,
             const ZemDcRef<ZemDcValue>& filterValue, int32_t index);
  ZemDcXmlId(Type type, const ZemDcXmlName& name, const ZemDcXmlName& filterName,
             const ZemDcRef<ZemDcValue>& filterValue, int32_t index);
  // The identifier of a path step. A filter name without the at sign sets
  // 20303 "XML filter field should be attribute." in rc; bad names and
  // indexes are raised.
  ZemDcXmlId(VobRc& rc, const ZemDcPathItem& step, bool namespaces);
  // A copy with its texts on the heap.
  ZemDcXmlId(const VobFastHeapRef& heap, const ZemDcXmlId& other);
  // A marked source gives its copies a clone of its filter value.
  ZemDcXmlId(const ZemDcXmlId& other);
  ZemDcXmlId& operator=(const ZemDcXmlId& other);
  ~ZemDcXmlId();

  Type getType() const { return type_; }
  void setType(Type type) { type_ = type; }
  int32_t getIndex() const { return index_; }
  void setIndex(int32_t index) { index_ = index; }
  const ZemDcXmlName& getName() const { return name_; }
  const ZemDcXmlName& getFilterName() const { return filterName_; }
  // The names for namespace resolution to complete their URIs.
  ZemDcXmlName& getNameToResolve() { return name_; }
  ZemDcXmlName& getFilterNameToResolve() { return filterName_; }
  const ZemDcRef<ZemDcValue>& getFilterValue() const { return filterValue_; }
  // Copies the name and shares the value; the filter text stays.
  void setFilter(const ZemDcXmlName& name, const ZemDcRef<ZemDcValue>& value);
  void setFilterText(const VobUniString& text) { filterText_ = text; }
  int32_t getNameDeclPos() const { return nameDeclPos_; }
  void setNameDeclPos(int32_t position) { nameDeclPos_ = position; }
  int32_t getFilterDeclPos() const { return filterDeclPos_; }
  void setFilterDeclPos(int32_t position) { filterDeclPos_ = position; }

  bool hasFilter() const { return !filterName_.empty(); }
  // No index, or index 0 with ZERO_IS_SCALAR.
  bool isScalarIndex(uint32_t options) const;
  // Empty when a filter text is held or there is no filter value; else
  // the value's text.
  VobUniString getFilterString() const;
  void setCopyOnShare();

  // -1 passes; another index outside 0 to 100,000,000 raises 20203.
  static void validateIndex(int32_t index);
  // The name from the text without a leading at sign, qualified when
  // namespaces are on.
  static void setFieldName(ZemDcXmlName& target, const VobUniString& text, bool namespaces);

 private:
  void validateAll() const;
  void takeValue(const ZemDcXmlId& other, const VobFastHeapRef& heap);

  Type type_ = ID_NONE;
  int32_t index_ = -1;
  ZemDcXmlName name_;
  ZemDcXmlName filterName_;
  VobUniString filterText_;
  ZemDcRef<ZemDcValue> filterValue_;
  int32_t nameDeclPos_ = 0x7FFFFFFF;
  int32_t filterDeclPos_ = 0;
  bool copyOnShare_ = false;
};
