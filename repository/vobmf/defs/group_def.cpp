/*
 * Holds the items of a group both in order and by name, and gathers the references that groups and
 * variants contain. An item enters through addItem, which keeps the list and the name index in
 * step and gives an inline definition an id made from its position. Lookups by position go through
 * checkIndex, and lookups by name go through the index. Comparing items is refused with an API
 * error.
 */
#include "vobmf/group_def.h"

#include "mf_raise.h"
#include "vobmf/def_domains.h"
#include "vobmf/inline_id.h"
#include "vobutil/text_conversion.h"

VOB_RTTI_DEFINE(VobGroupDefImpl, VobRawDefImpl)
VOB_RTTI_DEFINE(VobVariantDefImpl, VobDataDefImpl)
VOB_RTTI_DEFINE(VobGroupDef, VobDataDef)
VOB_RTTI_DEFINE(VobVariantDef, VobDataDef)

namespace {

std::string mbcs(const std::u16string& text) {
  return vobToMbcs(text.data(), static_cast<uint32_t>(text.size()), false);
}

// Being noreturn lets the comparison operators end in this call without returning a bool.
[[noreturn]] void unsupported(const char* call) {
  VOBMF_RAISE(VOBRC_API_ERROR, std::string("Unsupported API call: (") + call + ")");
}

}  // namespace

// Items.

VobGroupItemImpl& VobGroupItemImpl::setCardinality(const VobRange& range) {
  m_cardinality = range;
  // Clears an item reference left by the other overload, so that a fixed range does not keep
  // pointing at an old counter item.
  m_cardinalityItem = Holder<VobGroupItemRef>();
  return *this;
}

VobGroupItemImpl& VobGroupItemImpl::setCardinality(const VobRange& range,
                                                   const VobGroupItemRef& item) {
  m_cardinality = range;
  m_cardinalityItem = item;
  return *this;
}

VobGroupItemImpl& VobGroupItemImpl::setName(const std::u16string& name) {
  m_name = name;
  return *this;
}

VobGroupItemImpl& VobGroupItemImpl::setRestriction(const VobRestriction& restriction) {
  m_restriction = restriction;
  return *this;
}

std::u16string VobGroupItemImpl::itemName() const {
  // An explicit name wins; otherwise the item goes by the name of the definition it refers to.
  // addItem uses the result as the index key.
  return m_name.hasValue() ? m_name.value() : m_definition.value().idRef().name();
}

void VobGroupItemImpl::getRefs(std::vector<VobRefImpl*>& refs) {
  m_definition.value();  // checks the holder
  refs.push_back(const_cast<VobDataDefRef&>(m_definition.value()).implPtr());
}

bool VobGroupItemImpl::operator==(const VobGroupItemImpl&) const {
  unsupported("VobGroupItemImpl::operator == ()");
}

bool VobGroupItemImpl::operator<(const VobGroupItemImpl&) const {
  unsupported("VobGroupItemImpl::operator < ()");
}

std::string VobGroupItemImpl::print() const {
  return "m_name(" + m_name.print() + ") m_def->idRef()(" + m_definition.value().idRef().print() +
         ") m_cardinality(" + m_cardinality.print() + ") m_cardinalityItem(" +
         m_cardinalityItem.print() + ") ";
}

bool VobGroupItem::isValidName(const std::u16string& name, uint32_t* position) {
  return VobDataDefDomain::getInstance().isValidName(name, position);
}

// Groups.

void VobGroupDefImpl::checkIndex(uint32_t position) const {
  if (position < numItems()) return;
  // The position is printed as signed, so 0xFFFFFFFF appears as -1 in the message.
  VOBMF_RAISE(VOBRC_GROUPITEM_INVINDEX,
              "'" + mbcs(name()) + "', " + std::to_string(static_cast<int32_t>(position)));
}

const VobGroupItem& VobGroupDefImpl::itemAt(uint32_t position) const {
  checkIndex(position);
  return m_items[position];
}

VobGroupItem& VobGroupDefImpl::itemAt(uint32_t position) {
  checkIndex(position);
  return m_items[position];
}

uint32_t VobGroupDefImpl::findItemIndex(const std::u16string& name) const {
  // An unknown name gives kNoItem here, while findItem turns that same result into an error.
  const auto found = m_index.find(name);
  return found == m_index.end() ? kNoItem : found->second;
}

const VobGroupItem& VobGroupDefImpl::findItem(const std::u16string& name) const {
  const uint32_t index = findItemIndex(name);
  if (index == kNoItem) VOBMF_RAISE(VOBRC_GROUPITEM_UNKNOWN, mbcs(name));
  return m_items[index];
}

void VobGroupDefImpl::addItem(const VobGroupItem& item) {
  const std::u16string name = item.itemName();
  // Tested before anything is stored, so a duplicate name leaves the group as it was.
  if (m_index.count(name))
    VOBMF_RAISE(VOBRC_GROUPITEM_DUPLICATED, "Duplicated group item: " + mbcs(name));
  m_items.push_back(item);
  const uint32_t position = numItems() - 1;
  m_index.emplace(name, position);
  // Taken from the stored item rather than the argument, since the id belongs to the definition
  // the group now holds. The first item gets position 0.
  const VobDataDefRef& ref = m_items.back().definition().value();
  if (ref.isInline())
    ref.inlineObj()->impl().setId(VobInlineIdImpl::create(VobGroupItemInlineIdImpl(position)));
}

void VobGroupDefImpl::removeItems() {
  m_items.clear();
  // Both containers must be emptied together: a stale index entry would point past the list and
  // block its name from being added again.
  m_index.clear();
}

void VobGroupDefImpl::setDelimited(Scope::DelimiterPosition position,
                                   const VobSyntaxObject& delimiter) {
  setType(Scope::DELIMITED);
  setDelimiterPosition(position);
  setDelimiter(delimiter);
}

std::vector<VobRefImpl*> VobGroupDefImpl::getRefs() {
  // The base's references come first, then those of the items in order, then that of the delimiter
  // if one is set.
  std::vector<VobRefImpl*> refs = VobRawDefImpl::getRefs();
  for (VobGroupItem& item : m_items) item.impl().getRefs(refs);
  appendRefs(refs, m_delimiter);
  return refs;
}

VobObject* VobGroupDefImpl::makePeer() { return new VobGroupDef(*this); }

// Variants.

VobObject* VobVariantDefImpl::makePeer() { return new VobVariantDef(*this); }

std::vector<VobRefImpl*> VobVariantDefImpl::getRefs() {
  std::vector<VobRefImpl*> refs = VobDataDefImpl::getRefs();
  for (VobDataDefRef& type : m_types) refs.push_back(type.implPtr());
  return refs;
}
