// Group definitions made in memory and the accessors of a parsed group,
// shared by the group tests.
#pragma once
#include "items/tests/record_fixture.h"
#include "vobmf/number_def.h"
#include "zemfmt/cardinality.h"
#include "zemfmt/raw_array.h"
#include "zemfmt/raw_group.h"

namespace zemtest {

inline VobSyntaxObject literal(const char16_t* text) {
  return VobSyntaxObject(VobSyntaxObjectImpl(text));
}

// Builds on the definitions of the record fixture and adds what groups need. The definitions are
// returned by reference, so a test can go on setting tags, defaults or prefixes after making them.
struct GroupDefs : Defs {
  using Scope = VobGroupDefScope;

  VobGroupDefImpl& group(const char16_t* id, Scope::Type type = Scope::IMPLIED,
                         Scope::Order order = Scope::ORDERED) {
    auto& def = make<VobGroupDefImpl>(id);
    def.setType(type);
    def.setOrder(order);
    return def;
  }
  VobGroupDefImpl& delimited(const char16_t* id, Scope::DelimiterPosition position,
                             Scope::Order order = Scope::ORDERED, const char16_t* with = u",") {
    // The type is set to DELIMITED first; the position and the delimiter, a comma unless the test
    // gives another, are added to that.
    auto& def = group(id, Scope::DELIMITED, order);
    def.setDelimited(position, literal(with));
    return def;
  }
  // A string of open width (0 to 10), or of the given width.
  VobStringDefImpl& text(const char16_t* id, VobRange width = VobRange(0, 10)) {
    return string(width, id);
  }
  VobNumberDefImpl& binaryNumber(const char16_t* id, VobNumberDefScope::BinaryPresentation type) {
    auto& def = make<VobNumberDefImpl>(id);
    def.setBinaryPresentation(VobTypeHolder<VobNumberDefScope::BinaryPresentation>(type));
    return def;
  }
  // A text integer read up to its width (or a stopper), written as is.
  VobNumberDefImpl& textNumber(const char16_t* id, VobRange width) {
    auto& def = make<VobNumberDefImpl>(id);
    def.setTextPresentation(VobNumberDefScope::INTEGER);
    def.setWidth(width);
    return def;
  }
  // Returns the item as the group holds it, not the local one it was made from, so later changes
  // by a test reach the group.
  static VobGroupItemImpl& add(VobGroupDefImpl& group, VobDataDefImpl& def, const char16_t* name,
                               VobRange cardinality = VobRange(1)) {
    VobGroupItemImpl item{VobDataDefRef(&def)};
    item.setName(name);
    item.setCardinality(cardinality);
    group.addItem(VobGroupItem(item));
    return group.itemAt(group.numItems() - 1).impl();
  }
  // The counter is given by name and not by reference, so an item can name a counter that is added
  // to the group after it.
  static void addCounted(VobGroupDefImpl& group, VobDataDefImpl& def, const char16_t* name,
                         VobRange cardinality, const char16_t* counter) {
    VobGroupItemImpl item{VobDataDefRef(&def)};
    item.setName(name);
    item.setCardinality(cardinality, VobGroupItemRef(counter));
    group.addItem(VobGroupItem(item));
  }
};

// For fields known to be groups: the field must not be null, and the kind is not reported back
// when it is another one.
inline ZemDcRef<ZemDcRawGroup> groupOf(const ZemDcRef<ZemDcRawField>& field) {
  return ZemDcRef<ZemDcRawGroup>(static_cast<ZemDcRawGroup*>(field->cast(ZEMDC_RAWGROUP)));
}

// The index counts the group's items in the order of the definition. An array is one child however
// many elements it has, so its elements are reached through arrayOf.
inline ZemDcRef<ZemDcRawField> child(const ZemDcRef<ZemDcRawField>& tree, uint32_t index) {
  return groupOf(tree)->getRawFieldAt(index);
}

inline ZemDcRef<ZemDcRawArray> arrayOf(const ZemDcRef<ZemDcRawField>& field) {
  return zemAsArray(field);
}

// The text of a primitive field, "<none>" without an actual value.
inline std::u16string textOf(const ZemDcRef<ZemDcRawField>& field) {
  // Asked first so that a field never given a value can be told from one holding an empty string,
  // which comes back as u"".
  if (!field->hasActualValue()) return u"<none>";
  VobRc rc;
  return zemAsPrimitive(field)->getString(rc).toUString();
}

inline void setText(const ZemDcRef<ZemDcRawField>& field, const char16_t* text) {
  VobRc rc;
  zemAsPrimitive(field)->setString(rc, VobUniString(text), 0);
  // EXPECT and not ASSERT: a value that cannot be set fails the test, but the remaining steps
  // still run.
  EXPECT_TRUE(rc.isOk()) << (rc.getMsg() ? rc.getMsg() : "");
}

// A tree without any record behind it, so its fields start without actual values; tests of writing
// fill in what they need.
inline ZemDcRef<ZemDcRawField> newTree(const VobDataDef& def) {
  return ZemDcRef<ZemDcRawField>(ZemDcRawField::create(def, VobFastHeapRef(), false, false));
}

// The first line of an error's text.
inline std::string firstLine(const std::string& text) { return text.substr(0, text.find('\n')); }

}  // namespace zemtest
