/*
 * Describes changes to an entry: a Modification pairs an operation with an attribute, and a
 * ModificationSet keeps them in a DList. Ownership runs downwards, from set to list to item to
 * modification to attribute, so destroying the set releases them all. Access by index, walking and
 * removal all use the list's single cursor, and removal depends on where that cursor stands.
 */
#include "tevcpp/modification.h"

#include "oslayer/ascii_text.h"
#include "tevcpp/attribute.h"
#include "tevcpp/dlist.h"
#include "values/dump_text.h"
#include "values/tevcpp_objects.h"

namespace {

const char* opName(int op) {
  switch (op) {
    case MOD_OP_ADD:
      return "ADD";
    case MOD_OP_DELETE:
      return "DELETE";
    case MOD_OP_REPLACE:
      return "REPLACE";
    default:
      return "UNKNOWN";
  }
}

Modification* modificationOf(DListItem* item) {
  // The cast does not look at the item's type, so the list may hold nothing but modifications.
  return item ? static_cast<Modification*>(item->getPointer()) : nullptr;
}

Attribute* attributeOf(Modification* modification) {
  return modification ? modification->getAttribute() : nullptr;
}

}  // namespace

Modification::~Modification() { TevcppObjects::destroy(attribute); }

bool Modification::setAttribute(Attribute* attr) {
  // Setting the same attribute again must not destroy it.
  if (attr != attribute) TevcppObjects::destroy(attribute);
  attribute = attr;
  return true;
}

std::string Modification::dumpText(int indent, bool compact) const {
  std::string text =
      dump::header(indent, "Modification") + dump::field(indent + 2, "option", opName(op));
  // The compact form puts the attribute's dump directly at indent + 2, without an "attribute"
  // line. A missing attribute takes the other branch in both forms, so "attribute: NULL" still
  // appears.
  if (compact && attribute != nullptr) {
    text += attribute->dumpText(indent + 2, true);
  } else {
    const std::string nested = attribute ? attribute->dumpText(indent + 4, compact) : std::string();
    text += dump::nested(indent + 2, "attribute", attribute ? &nested : nullptr);
  }
  return text + dump::footer(indent);
}

// Uses the full form, unlike the set's ToString, which asks for the compact one.
char* Modification::ToString() const { return dump::toText(dumpText(0, false)); }

ModificationSet::~ModificationSet() { TevcppObjects::destroy(values); }

bool ModificationSet::setValues(DList* list) {
  if (list != values) TevcppObjects::destroy(values);
  values = list;
  return true;
}

bool ModificationSet::addModification(Modification* modification, int itemType) {
  if (values == nullptr) values = TevcppObjects::makeTagged<DList>(MEM_DEFAULT);
  // The item type is stored as given and later decides how the item frees the modification.
  return values->append(modification, itemType);
}

bool ModificationSet::add(int operation, Attribute* attribute) {
  // The new modification takes over the attribute and will destroy it.
  return addModification(TevcppObjects::make<Modification>(operation, attribute),
                         DLIST_MODIFICATION);
}

Modification* ModificationSet::elementAt(int index) {
  // Leaves the cursor on the element found, which removeElementAt relies on.
  if (values == nullptr || !values->goTo(index)) return nullptr;
  return static_cast<Modification*>(values->getValue());
}

bool ModificationSet::removeElementAt(int index) {
  // The order matters: elementAt first places the cursor that removeIt acts on. A bad index stops
  // before anything is removed.
  return elementAt(index) != nullptr && values->removeIt();
}

// Removes every modification whose attribute has this name, ignoring ASCII case, and reports
// whether there was one.
bool ModificationSet::remove(const char* attributeName) {
  if (values == nullptr || attributeName == nullptr) return false;
  bool removed = false;
  DListItem* item = values->getFirstItem();
  while (item != nullptr) {
    const Attribute* attribute = attributeOf(modificationOf(item));
    if (attribute != nullptr && attribute->getName() != nullptr &&
        osl::asciiCaseCompare(attribute->getName(), attributeName) == 0) {
      // Asked before the removal, because removeIt moves the cursor back when the last item goes.
      // With cn and mail, removing mail puts the cursor on cn, which was already checked, so the
      // walk must end.
      const bool wasLast = item->getNextItem() == nullptr;
      values->removeIt();
      removed = true;
      // Otherwise the cursor already stands on the item that followed; getNextItem would skip it.
      item = wasLast ? nullptr : values->getCursor();
    } else {
      item = values->getNextItem();
    }
  }
  return removed;
}

int ModificationSet::size() const { return values ? values->size() : 0; }

DListItem* ModificationSet::getFirstModificationItem() {
  return values ? values->getFirstItem() : nullptr;
}
DListItem* ModificationSet::getNextModificationItem() {
  return values ? values->getNextItem() : nullptr;
}
DListItem* ModificationSet::getPreviousModificationItem() {
  return values ? values->getPreviousItem() : nullptr;
}
DListItem* ModificationSet::getLastModificationItem() {
  return values ? values->getLastItem() : nullptr;
}
Modification* ModificationSet::getFirstModification() {
  return modificationOf(getFirstModificationItem());
}
Modification* ModificationSet::getNextModification() {
  return modificationOf(getNextModificationItem());
}
Modification* ModificationSet::getPreviousModification() {
  return modificationOf(getPreviousModificationItem());
}
Modification* ModificationSet::getLastModification() {
  return modificationOf(getLastModificationItem());
}
Modification* ModificationSet::getModification() const {
  return values ? static_cast<Modification*>(values->getValue()) : nullptr;
}
// In these attribute walks null can mean the end of the list or a modification without an
// attribute. Walk by item where the two must be told apart.
Attribute* ModificationSet::getFirstAttribute() { return attributeOf(getFirstModification()); }
Attribute* ModificationSet::getNextAttribute() { return attributeOf(getNextModification()); }
Attribute* ModificationSet::getPreviousAttribute() {
  return attributeOf(getPreviousModification());
}
Attribute* ModificationSet::getLastAttribute() { return attributeOf(getLastModification()); }
Attribute* ModificationSet::getAttribute() const { return attributeOf(getModification()); }
void ModificationSet::resetToBegin() {
  if (values) values->resetToBegin();
}
void ModificationSet::resetToEnd() {
  if (values) values->resetToEnd();
}

std::string ModificationSet::dumpText(int indent, bool compact) const {
  return dump::listHolder(indent, compact, "ModificationSet", values != nullptr,
                          [this](int at, bool form) { return values->dumpText(at, form); });
}

char* ModificationSet::ToString() const { return dump::toText(dumpText(0, true)); }
