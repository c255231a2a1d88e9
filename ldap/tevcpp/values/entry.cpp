/*
 * Represents a directory entry as a DN and an optional attribute set, both owned by the entry. The
 * set may be missing until the first attribute is added, so the accessors check for it and answer
 * null, zero or nothing. Walking is left to the set, and the entry adds no position of its own.
 */
#include "tevcpp/entry.h"

#include "tevcpp/attribute.h"
#include "values/dump_text.h"
#include "values/tagged_memory.h"
#include "values/tevcpp_objects.h"
#include "values/value_copy.h"

DEntry::DEntry() : DElement(DELEMENT_ENTRY) {}

DEntry::DEntry(const char* entryDn) : DElement(DELEMENT_ENTRY), dn(strdupTagged(entryDn)) {}

// The DN is copied but the set is taken over as it is, and the destructor destroys it.
DEntry::DEntry(const char* entryDn, AttributeSet* set)
    : DElement(DELEMENT_ENTRY), dn(strdupTagged(entryDn)), attributes(set) {}

DEntry::~DEntry() {
  freeTagged(dn);
  TevcppObjects::destroy(attributes);
}

bool DEntry::setDN(const char* entryDn) {
  // Copied before the old text is freed, so passing the entry's own DN works.
  char* copy = strdupTagged(entryDn);
  freeTagged(dn);
  dn = copy;
  return true;
}

bool DEntry::setValues(AttributeSet* set) {
  // Passing the set already held must not destroy it, as it stays in use.
  if (set != attributes) TevcppObjects::destroy(attributes);
  attributes = set;
  return true;
}

bool DEntry::addAttribute(Attribute* attribute) {
  if (attribute == nullptr) return false;
  // Created on first use, and after the null check, so a refused attribute leaves no empty set
  // behind.
  if (attributes == nullptr) attributes = TevcppObjects::makeTagged<AttributeSet>(MEM_DEFAULT);
  return attributes->add(attribute);
}

Attribute* DEntry::getAttribute(const char* name) {
  return attributes ? attributes->getAttribute(name) : nullptr;
}

// Zero can mean either no set or an empty one.
int DEntry::size() const { return attributes ? attributes->size() : 0; }

DEntry* DEntry::copy(Mem mem) const {
  auto* duplicate = TevcppObjects::makeTagged<DEntry>(mem);
  // The DN and the set are both duplicated with the same mem as the entry, so the copy can outlive
  // the original. Without a set the copy has none either.
  duplicate->dn = copyText(dn, mem);
  if (attributes != nullptr) duplicate->attributes = attributes->copy(mem);
  return duplicate;
}

DListItem* DEntry::getFirstAttributeItem() {
  return attributes ? attributes->getFirstAttributeItem() : nullptr;
}
DListItem* DEntry::getNextAttributeItem() {
  return attributes ? attributes->getNextAttributeItem() : nullptr;
}
DListItem* DEntry::getPreviousAttributeItem() {
  return attributes ? attributes->getPreviousAttributeItem() : nullptr;
}
DListItem* DEntry::getLastAttributeItem() {
  return attributes ? attributes->getLastAttributeItem() : nullptr;
}
Attribute* DEntry::getAttribute() const {
  return attributes ? attributes->getAttribute() : nullptr;
}
Attribute* DEntry::getFirstAttribute() {
  return attributes ? attributes->getFirstAttribute() : nullptr;
}
Attribute* DEntry::getNextAttribute() {
  return attributes ? attributes->getNextAttribute() : nullptr;
}
Attribute* DEntry::getPreviousAttribute() {
  return attributes ? attributes->getPreviousAttribute() : nullptr;
}
Attribute* DEntry::getLastAttribute() {
  return attributes ? attributes->getLastAttribute() : nullptr;
}
void DEntry::resetToBegin() {
  if (attributes) attributes->resetToBegin();
}
void DEntry::resetToEnd() {
  if (attributes) attributes->resetToEnd();
}

std::string DEntry::dumpText(int indent, bool compact) const {
  return dump::header(indent, "DEntry") + dump::field(indent + 2, "dn", dn) +
         dump::values(indent, compact, attributes != nullptr,
                      [this](int at, bool form) { return attributes->dumpText(at, form); }) +
         dump::footer(indent);
}

char* DEntry::ToString() const { return dump::toText(dumpText(0, true)); }

std::string DElement::dumpText(int indent, bool /*compact*/) const {
  return dump::header(indent, "DElement") + dump::number(indent + 2, "type", type) +
         dump::footer(indent);
}
