/*
 * Holds a collection of attributes in which add lets each name occur once, ignoring ASCII case.
 * The attributes sit in one DList, created by the first add. Lookups by name or index leave the
 * list's cursor on what they found, and the remove methods then delete the item under the cursor.
 * Lookup, add and copy therefore disturb an iteration that uses the first and next calls on the
 * same set.
 */
#include "tevcpp/attribute_set.h"

#include "oslayer/ascii_text.h"
#include "tevcpp/attribute.h"
#include "tevcpp/dlist.h"
#include "values/dump_text.h"
#include "values/tevcpp_objects.h"

namespace {

// An attribute without a name matches nothing. The name sought must not be null; both callers
// check that first.
bool sameName(const Attribute* attribute, const char* name) {
  return attribute != nullptr && attribute->getName() != nullptr &&
         osl::asciiCaseCompare(attribute->getName(), name) == 0;
}

// Accepts null, so the cursor calls below can pass on the end of the list unchecked.
Attribute* attributeOf(DListItem* item) {
  return item ? static_cast<Attribute*>(item->getPointer()) : nullptr;
}

}  // namespace

AttributeSet::~AttributeSet() { TevcppObjects::destroy(attributes); }

// The list is taken over as it stands, without the check for repeated names that add makes.
bool AttributeSet::setValues(DList* list) {
  TevcppObjects::destroy(attributes);
  attributes = list;
  return true;
}

// On true the set owns the attribute; on false it stays with the caller, who must still release
// it. With "cn" in the set, adding "CN" gives false. Attributes without a name skip the check, so
// several of them can be held.
bool AttributeSet::add(Attribute* attribute) {
  if (attribute == nullptr) return false;
  if (attribute->getName() != nullptr && attributes != nullptr) {
    for (DListItem* item = attributes->getFirstItem(); item != nullptr;
         item = attributes->getNextItem())
      if (sameName(attributeOf(item), attribute->getName())) return false;
  }
  if (attributes == nullptr) attributes = TevcppObjects::makeTagged<DList>(MEM_DEFAULT);
  return attributes->append(attribute, DLIST_ATTRIBUTE);
}

Attribute* AttributeSet::getAttribute(const char* name) {
  if (name == nullptr || attributes == nullptr) return nullptr;
  for (DListItem* item = attributes->getFirstItem(); item != nullptr;
       item = attributes->getNextItem())
    if (sameName(attributeOf(item), name)) return attributeOf(item);
  return nullptr;
}

// The index counts from 0. goTo refuses one out of range, which gives null here.
Attribute* AttributeSet::elementAt(int index) {
  if (attributes == nullptr || !attributes->goTo(index)) return nullptr;
  return static_cast<Attribute*>(attributes->getValue());
}

// getAttribute has to run first: it puts the cursor on the attribute that removeIt deletes. It
// also gives null when there is no list, so the pointer is not followed then.
bool AttributeSet::remove(const char* name) {
  return getAttribute(name) != nullptr && attributes->removeIt();
}

bool AttributeSet::removeElementAt(int index) {
  return elementAt(index) != nullptr && attributes->removeIt();
}

bool AttributeSet::removeIt() { return attributes != nullptr && attributes->removeIt(); }

int AttributeSet::size() const { return attributes == nullptr ? 0 : attributes->size(); }

// Goes through add, so the copy gets the duplicate check again, and every attribute added scans
// those before it.
AttributeSet* AttributeSet::copy(Mem mem) const {
  auto* duplicate = TevcppObjects::makeTagged<AttributeSet>(mem);
  if (attributes == nullptr) return duplicate;
  for (DListItem* item = attributes->getFirstItem(); item != nullptr;
       item = attributes->getNextItem())
    if (const Attribute* attribute = attributeOf(item)) {
      Attribute* copied = attribute->copy(mem);
      // A refused copy belongs to no set, so it is released here or it would leak.
      if (!duplicate->add(copied)) TevcppObjects::destroy(copied);
    }
  return duplicate;
}

// Without a list these give null, just as at the end of one, so a loop over an unused set simply
// does not run.
DListItem* AttributeSet::getFirstAttributeItem() {
  return attributes ? attributes->getFirstItem() : nullptr;
}
DListItem* AttributeSet::getNextAttributeItem() {
  return attributes ? attributes->getNextItem() : nullptr;
}
DListItem* AttributeSet::getPreviousAttributeItem() {
  return attributes ? attributes->getPreviousItem() : nullptr;
}
DListItem* AttributeSet::getLastAttributeItem() {
  return attributes ? attributes->getLastItem() : nullptr;
}
// Reads the attribute under the cursor without moving it, which makes it the partner of the
// lookups and cursor calls above.
Attribute* AttributeSet::getAttribute() const {
  return attributes ? static_cast<Attribute*>(attributes->getValue()) : nullptr;
}
Attribute* AttributeSet::getFirstAttribute() { return attributeOf(getFirstAttributeItem()); }
Attribute* AttributeSet::getNextAttribute() { return attributeOf(getNextAttributeItem()); }
Attribute* AttributeSet::getPreviousAttribute() { return attributeOf(getPreviousAttributeItem()); }
Attribute* AttributeSet::getLastAttribute() { return attributeOf(getLastAttributeItem()); }
void AttributeSet::resetToBegin() {
  if (attributes) attributes->resetToBegin();
}
void AttributeSet::resetToEnd() {
  if (attributes) attributes->resetToEnd();
}

// The callback follows attributes without a check; the flag before it reports whether there is a
// list to print.
std::string AttributeSet::dumpText(int indent, bool compact) const {
  return dump::listHolder(indent, compact, "AttributeSet", attributes != nullptr,
                          [this](int at, bool form) { return attributes->dumpText(at, form); });
}

char* AttributeSet::ToString() const { return dump::toText(dumpText(0, true)); }
