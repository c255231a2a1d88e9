// Groups (records made of named items, each naming a definition with a
// cardinality) and variants (ordered lists of alternative definitions).
#pragma once

#include <map>
#include <string>
#include <vector>

#include "vobmf/range.h"
#include "vobmf/raw_def.h"
#include "vobmf_export.h"

// Shared by the implementation and the handle, which both name it Scope, so callers of either use
// the same constants.
struct VOBMF_EXPORT VobGroupDefScope {
  enum Order : int32_t { ORDERED = 0, UNORDERED = 1 };
  enum Type : int32_t { DELIMITED = 0, FIXED_WIDTH = 1, IMPLIED = 2 };
  enum DelimiterPosition : int32_t { BEFORE = 0, AFTER = 1, BETWEEN = 2 };
  // The numbers are codes, not widths: ALIGN_2 is 3 and ALIGN_8 is 5, so a width in bytes cannot
  // be taken from the value directly.
  enum Align : int32_t {
    ALIGN_NATIVE = 0,
    ALIGN_DEFAULT = 1,
    ALIGN_NONE = 2,
    ALIGN_2 = 3,
    ALIGN_4 = 4,
    ALIGN_8 = 5,
    ALIGN_16 = 6
  };
};

// One entry of a group: a reference to its definition, how often it occurs, and optionally a name
// of its own, an item tied to the cardinality and a restriction.
class VOBMF_EXPORT VobGroupItemImpl {
 public:
  template <typename T>
  using Holder = VobTypeHolder<T>;

  VobGroupItemImpl() = default;
  // Sets only the definition. The cardinality stays at its default, and without an explicit name
  // itemName() falls back on the definition's identifier.
  explicit VobGroupItemImpl(const VobDataDefRef& definition) : m_definition(definition) {}

  const Holder<VobDataDefRef>& definition() const { return m_definition; }
  Holder<VobDataDefRef>& definition() { return m_definition; }
  const Holder<VobRange>& cardinality() const { return m_cardinality; }
  Holder<VobRange>& cardinality() { return m_cardinality; }
  const Holder<VobGroupItemRef>& cardinalityItem() const { return m_cardinalityItem; }
  Holder<VobGroupItemRef>& cardinalityItem() { return m_cardinalityItem; }
  const Holder<std::u16string>& name() const { return m_name; }
  Holder<std::u16string>& name() { return m_name; }
  const VobRestriction& restriction() const { return m_restriction; }
  VobRestriction& restriction() { return m_restriction; }

  // The cardinality item goes back to default, empty.
  VobGroupItemImpl& setCardinality(const VobRange& range);
  VobGroupItemImpl& setCardinality(const VobRange& range, const VobGroupItemRef& item);
  VobGroupItemImpl& setName(const std::u16string& name);
  VobGroupItemImpl& setRestriction(const VobRestriction& restriction);
  // The explicit name, else the name of the definition's identifier.
  std::u16string itemName() const;
  void getRefs(std::vector<VobRefImpl*>& refs);
  // Unsupported: raise VOBRC_API_ERROR.
  bool operator==(const VobGroupItemImpl& other) const;
  bool operator<(const VobGroupItemImpl& other) const;
  std::string print() const;

 private:
  Holder<VobDataDefRef> m_definition;
  // Gives a readable value even when nobody set one; the default state tells it apart from a range
  // of 1 that was set on purpose.
  Holder<VobRange> m_cardinality{VobRange(1), VOBHOLDER_DEFAULT};
  // Refers to the other item by name, not by position, so inserting items does not disturb it, but
  // renaming that item does.
  Holder<VobGroupItemRef> m_cardinalityItem;
  Holder<std::u16string> m_name;
  VobRestriction m_restriction;
};

// A value over its own copy of an item.
class VOBMF_EXPORT VobGroupItem {
 public:
  VobGroupItem() = default;
  explicit VobGroupItem(const VobGroupItemImpl& impl) : m_impl(impl) {}

  std::u16string itemName() const { return m_impl.itemName(); }
  const VobTypeHolder<std::u16string>& name() const { return m_impl.name(); }
  const VobTypeHolder<VobDataDefRef>& definition() const { return m_impl.definition(); }
  const VobTypeHolder<VobRange>& cardinality() const { return m_impl.cardinality(); }
  const VobTypeHolder<VobGroupItemRef>& cardinalityItem() const { return m_impl.cardinalityItem(); }
  const VobRestriction& restriction() const { return m_impl.restriction(); }
  const VobGroupItemImpl& impl() const { return m_impl; }
  // Changes reach only the copy held in this object, not the VobGroupItemImpl it was built from.
  VobGroupItemImpl& impl() { return m_impl; }
  std::string print() const { return m_impl.print(); }
  // A valid name of the message-format domain; else the position of the
  // first refused character.
  static bool isValidName(const std::u16string& name, uint32_t* position);

 private:
  VobGroupItemImpl m_impl;
};

// A raw definition that keeps its items in order and also finds them by name. With nothing set it
// reads as ordered, implied, default alignment and delimiter between items.
class VOBMF_EXPORT VobGroupDefImpl : public VobRawDefImpl {
  VOB_RTTI_DECLARE(VobGroupDefImpl);

 public:
  using Scope = VobGroupDefScope;
  template <typename T>
  using Holder = VobTypeHolder<T>;
  // The largest uint32_t, returned in place of a position. Compare a result of findItemIndex()
  // with it before passing that result to itemAt().
  static constexpr uint32_t kNoItem = 0xFFFFFFFFu;

  VobGroupDefImpl() = default;
  // Memberwise copying is enough for the name index, because m_index stores positions, not
  // pointers, and these hold equally for the copied m_items.
  VobGroupDefImpl(const VobGroupDefImpl& other) = default;
  int32_t typeId() const override { return VOB_DEF_GROUP; }
  bool allowsByteOrder() const override { return true; }
  bool allowsCodepage() const override { return true; }

  uint32_t numItems() const { return static_cast<uint32_t>(m_items.size()); }
  // VOBRC_GROUPITEM_INVINDEX past the end.
  const VobGroupItem& itemAt(uint32_t position) const;
  // Leave the result of itemName() unchanged when editing through this reference: m_index is keyed
  // by name and does not see such an edit. A later addItem() may move the items and leave the
  // reference dangling.
  VobGroupItem& itemAt(uint32_t position);
  // VOBRC_GROUPITEM_UNKNOWN for an unknown name.
  const VobGroupItem& findItem(const std::u16string& name) const;
  // kNoItem for an unknown name.
  uint32_t findItemIndex(const std::u16string& name) const;
  // VOBRC_GROUPITEM_DUPLICATED for a name the group has; an inline
  // definition is named after its position ("$__item<n>$").
  void addItem(const VobGroupItem& item);
  void removeItems();

  const Holder<Scope::Order>& order() const { return m_order; }
  Holder<Scope::Order>& order() { return m_order; }
  const Holder<Scope::Type>& type() const { return m_type; }
  Holder<Scope::Type>& type() { return m_type; }
  const Holder<Scope::Align>& align() const { return m_align; }
  Holder<Scope::Align>& align() { return m_align; }
  const Holder<Scope::DelimiterPosition>& delimiterPosition() const { return m_delimiterPosition; }
  Holder<Scope::DelimiterPosition>& delimiterPosition() { return m_delimiterPosition; }
  const SyntaxHolder& delimiter() const { return m_delimiter; }
  // The two overloads differ in type as well as constness: a non-const group yields the slot, a
  // const one the SyntaxHolder. Code that wants the holder from a non-const group has to go
  // through std::as_const.
  VobSyntaxObjectSlot& delimiter() { return m_delimiter; }

  void setOrder(Scope::Order order) { m_order = order; }
  void setType(Scope::Type type) { m_type = type; }
  void setAlign(Scope::Align align) { m_align = align; }
  void setDelimiterPosition(Scope::DelimiterPosition position) { m_delimiterPosition = position; }
  void setDelimiter(const VobSyntaxObject& delimiter) { m_delimiter = SyntaxHolder(delimiter); }
  void setDelimited(Scope::DelimiterPosition position, const VobSyntaxObject& delimiter);

 protected:
  // Raw references, each item's definition, then the delimiter's.
  std::vector<VobRefImpl*> getRefs() override;

 private:
  VobObjectImpl* makeClone() const override { return new VobGroupDefImpl(*this); }
  VobObject* makePeer() override;
  void checkIndex(uint32_t position) const;

  // This and the next three fields start with a value in default state, so a getter's result can
  // be read before any setter was called.
  Holder<Scope::Order> m_order{Scope::ORDERED, VOBHOLDER_DEFAULT};
  Holder<Scope::Type> m_type{Scope::IMPLIED, VOBHOLDER_DEFAULT};
  Holder<Scope::Align> m_align{Scope::ALIGN_DEFAULT, VOBHOLDER_DEFAULT};
  Holder<Scope::DelimiterPosition> m_delimiterPosition{Scope::BETWEEN, VOBHOLDER_DEFAULT};
  // Built with its kind, the same constant that the inline identifier "$__delim$" is matched
  // against.
  VobSyntaxObjectSlot m_delimiter{VOBMF_SOTYPE_DELIMITER};
  std::vector<VobGroupItem> m_items;
  // Maps an item's name to its position in m_items. Both must change together, and removing or
  // reordering items would require the stored positions to be renewed.
  std::map<std::u16string, uint32_t> m_index;
};

// Alternatives have no names, only positions, so there is no index to maintain and the same
// reference may be added twice.
class VOBMF_EXPORT VobVariantDefImpl : public VobDataDefImpl {
  VOB_RTTI_DECLARE(VobVariantDefImpl);

 public:
  VobVariantDefImpl() = default;
  VobVariantDefImpl(const VobVariantDefImpl& other) = default;
  int32_t typeId() const override { return VOB_DEF_VARIANT; }
  // True although the class derives from VobDataDefImpl and not from VobRawDefImpl, so isRawDef()
  // alone does not justify a cast to VobRawDefImpl.
  bool isRawDef() const override { return true; }

  // Positions are the caller's to keep in range.
  uint32_t numTypes() const { return static_cast<uint32_t>(m_types.size()); }
  // Uses plain indexing, unlike itemAt() of a group, which raises an error past the end: here a
  // position of numTypes() or more is undefined behaviour.
  const VobDataDefRef& typeAt(uint32_t position) const { return m_types[position]; }
  void setTypeAt(const VobDataDefRef& ref, uint32_t position) { m_types[position] = ref; }
  // May reallocate the vector, so references obtained from typeAt() must not be kept across this
  // call.
  void addType(const VobDataDefRef& ref) { m_types.push_back(ref); }
  // Later alternatives move up by one: with three types, inserting at 1 moves positions 1 and 2 to
  // 2 and 3. A position equal to numTypes() is allowed and appends.
  void insertType(const VobDataDefRef& ref, uint32_t position) {
    m_types.insert(m_types.begin() + position, ref);
  }
  // The position must be below numTypes(), as erasing at the end is undefined. Alternatives behind
  // it move down by one, so a loop that removes entries must not advance after a removal.
  void removeType(uint32_t position) { m_types.erase(m_types.begin() + position); }
  void removeTypes() { m_types.clear(); }

 protected:
  // The alternatives, so that pinning the variant binds them.
  std::vector<VobRefImpl*> getRefs() override;

 private:
  VobObjectImpl* makeClone() const override { return new VobVariantDefImpl(*this); }
  VobObject* makePeer() override;

  std::vector<VobDataDefRef> m_types;
};

class VOBMF_EXPORT VobGroupDef : public VobDataDef {
  VOB_RTTI_DECLARE(VobGroupDef);

 public:
  using Scope = VobGroupDefScope;
  // Passes the group under its own type; a visitor that does not override visitGroup() receives it
  // in visitDef().
  void accept(VobVisitor& visitor) const override { visitor.visitGroup(this); }
  const VobGroupDefImpl& groupImpl() const {
    // The cast takes a non-const reference, so constness is removed for it and restored by the
    // return type.
    return vobRefCast<VobGroupDefImpl>(const_cast<VobObjectImpl&>(impl()));
  }
  VobGroupDefImpl& groupImpl() { return vobRefCast<VobGroupDefImpl>(impl()); }

  uint32_t numItems() const { return groupImpl().numItems(); }
  const VobGroupItem& itemAt(uint32_t position) const { return groupImpl().itemAt(position); }
  const VobGroupItem& findItem(const std::u16string& name) const {
    return groupImpl().findItem(name);
  }
  uint32_t findItemIndex(const std::u16string& name) const {
    return groupImpl().findItemIndex(name);
  }
  const VobTypeHolder<Scope::Order>& order() const { return groupImpl().order(); }
  const VobTypeHolder<Scope::Type>& type() const { return groupImpl().type(); }
  const VobTypeHolder<Scope::Align>& align() const { return groupImpl().align(); }
  const VobTypeHolder<Scope::DelimiterPosition>& delimiterPosition() const {
    return groupImpl().delimiterPosition();
  }
  // In a const method groupImpl() is the const overload, which in turn selects the delimiter()
  // that returns the SyntaxHolder.
  const VobRawDefImpl::SyntaxHolder& delimiter() const { return groupImpl().delimiter(); }
  const VobRawDefImpl::SyntaxHolder& tag() const { return groupImpl().tag(); }
  const VobRawDefImpl::SyntaxHolder& suffix() const { return groupImpl().suffix(); }
  const VobRawDefImpl::SyntaxHolder& escape() const { return groupImpl().escape(); }
  const VobTypeHolder<VobByteOrder>& byteOrder() const { return groupImpl().byteOrder(); }
  const VobTypeHolder<VobCodepage>& codepage() const { return groupImpl().codepage(); }

 private:
  friend class VobGroupDefImpl;
  // Private, with the implementation class as friend, so a handle is built only over a
  // VobGroupDefImpl, the type that groupImpl() casts back to.
  explicit VobGroupDef(VobGroupDefImpl& impl) : VobDataDef(impl) {}
};

class VOBMF_EXPORT VobVariantDef : public VobDataDef {
  VOB_RTTI_DECLARE(VobVariantDef);

 public:
  void accept(VobVisitor& visitor) const override { visitor.visitVariant(this); }
  const VobVariantDefImpl& variantImpl() const {
    return vobRefCast<VobVariantDefImpl>(const_cast<VobObjectImpl&>(impl()));
  }
  VobVariantDefImpl& variantImpl() { return vobRefCast<VobVariantDefImpl>(impl()); }
  uint32_t numTypes() const { return variantImpl().numTypes(); }
  // Passes the position on unchecked, so the caller must keep it below numTypes().
  const VobDataDefRef& typeAt(uint32_t position) const { return variantImpl().typeAt(position); }

 private:
  friend class VobVariantDefImpl;
  // Takes the exact implementation class, which the casts in variantImpl() depend on.
  explicit VobVariantDef(VobVariantDefImpl& impl) : VobDataDef(impl) {}
};
