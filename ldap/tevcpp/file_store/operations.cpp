// The directory operations of the file store on the process-wide tree.
#include <ldap.h>
#include <strings.h>

#include <cstring>
#include <string>
#include <string_view>

#include "dn/dn_util.h"
#include "file_store/connection.h"
#include "file_store/filter.h"
#include "file_store/ldif_values.h"
#include "file_store/ldif_writer.h"
#include "file_store/node.h"
#include "file_store/password_check.h"
#include "file_store/record.h"
#include "file_store/store.h"
#include "oslayer/ascii_text.h"
#include "tevcpp/attribute.h"
#include "tevcpp/dlist.h"
#include "tevcpp/entry.h"
#include "tevcpp/modification.h"
#include "tevcpp/search_results.h"
#include "values/error_slot.h"
#include "values/error_texts.h"
#include "values/tagged_memory.h"
#include "values/tevcpp_objects.h"
#include "values/value_copy.h"

namespace {

// The type of the first AVA of a DN and the value it names; false when
// the DN has no '='.
bool rdnValue(std::string_view dn, std::string& type, std::string& value) {
  // Only the first RDN is looked at, and only its first part when it has several. The value comes
  // back unescaped, as an attribute would hold it. On failure both outputs keep their former
  // content.
  std::string_view typeText, valueText;
  if (!ldapcore::splitAva(ldapcore::firstAva(dn.substr(0, ldapcore::firstRdnEnd(dn))), typeText,
                          valueText))
    return false;
  type = typeText;
  value = ldapcore::unescapeValue(valueText);
  return true;
}

}  // namespace

// Moves attribute to the end of the set's order.
void FFConnection::moveToEnd(AttributeSet* set, Attribute* attribute) {
  // The lookup is made for its side effect: it leaves the list's cursor on this attribute, and the
  // next two lines act on the cursor. The type has to be changed before removeIt, or the removal
  // could free the attribute that is added again below.
  set->getAttribute(attribute->getName());
  set->getValues()->getCursor()->setType(DLIST_NONE);  // the set keeps the attribute
  set->getValues()->removeIt();
  set->add(attribute);
}

// Removes the entry's value equal to the item's (texts ignoring case).
bool FFConnection::removeEqualValue(Attribute* stored, const DListItem& item) {
  // Binary values are compared as Dbinary, others through a text copy that is freed here. An item
  // that yields no text counts as not found.
  if (item.getType() == DLIST_BINARY)
    return stored->removeValue(static_cast<const Dbinary*>(item.getPointer()));
  char* text = item.stringValue();
  const bool removed = text != nullptr && stored->removeValue(text);
  freeTagged(text);
  return removed;
}

// Applies one change to the working copy and returns 0 or an LDAP result code. A failure may leave
// work half changed; that is harmless because modify then discards the whole copy and the stored
// record was never touched. Values are copied out of the modification, which stays with its
// caller. An operation other than the three handled here changes nothing and returns 0.
int32_t FFConnection::applyModification(DEntry* work, const Modification& modification) {
  Attribute* change = modification.getAttribute();
  if (change == nullptr || change->getName() == nullptr) return LDAP_NO_SUCH_ATTRIBUTE;
  Attribute* stored = work->getAttribute(change->getName());
  AttributeSet* set = work->getAttributeSet();
  switch (modification.getOp()) {
    case MOD_OP_ADD:
      if (stored == nullptr) {
        work->addAttribute(change->copy(MEM_SHARED));
        return 0;
      }
      for (DListItem* item = change->getFirstValueItem(); item != nullptr;
           item = change->getNextValueItem())
        stored->addValueItem(copyItemValue(*item, MEM_SHARED), item->getType());
      // An attribute that gained values goes last, the same place a newly added or replaced one
      // takes.
      moveToEnd(set, stored);
      return 0;
    case MOD_OP_DELETE:
      if (stored == nullptr) return LDAP_NO_SUCH_ATTRIBUTE;
      // Values are removed one by one, and the first one that is not stored fails the whole
      // change.
      for (DListItem* item = change->getFirstValueItem(); item != nullptr;
           item = change->getNextValueItem())
        if (!removeEqualValue(stored, *item)) return LDAP_NO_SUCH_ATTRIBUTE;
      // A delete that names no values takes the whole attribute, and so does one that removes the
      // last value. With a and b stored, deleting a keeps the attribute with b, while deleting
      // both drops it.
      if (change->size() == 0 || stored->size() == 0)
        set->remove(change->getName());
      else
        moveToEnd(set, stored);
      return 0;
    case MOD_OP_REPLACE:
      // A replace neither creates an attribute that is not stored nor clears one by giving no
      // values; both are refused.
      if (stored == nullptr || change->size() == 0) return LDAP_NO_SUCH_ATTRIBUTE;
      set->remove(change->getName());
      work->addAttribute(change->copy(MEM_SHARED));
      return 0;
    default:
      return 0;
  }
}

// Puts entry, DN included, in the place of the node's entry.
bool FFConnection::replaceEntry(FFNode* node, const DEntry& entry) {
  // The new record is built and measured before the node is touched, so a refusal leaves node and
  // index as they were.
  FFRecord record(entry, entry.getDN());
  if (!LdifWriter::fitsReader(record)) return false;
  FFStore& store = FFStore::instance();
  // The node leaves the index while it still carries its old DN and comes back once the new record
  // is in place. The root has no parent and is not indexed, here or in insertRecord.
  if (node->getParent() != nullptr) store.unindex(node);
  node->setRecord(std::move(record));
  if (node->getParent() != nullptr) store.index(node);
  return true;
}

void FFConnection::add(DEntry* entry, DException** error) { addEntry(entry, error); }

// Checks the entry, turns it into a record under its normalized DN and leaves the linking to
// insertRecord. The entry itself stays with the caller, as the record is built from it. The checks
// that need no store come before prepareWrite.
bool FFConnection::addEntry(DEntry* entry, DException** error) {
  auto guard = lockStore();
  ++opsInitiated;
  const ErrorSlot slot(error);
  slot.clear();
  if (entry == nullptr) return slot.fail(msg::kCanNotAdd, DEXC_ADD, msg::kInvalidEntry), false;
  if (entry->getDN() == nullptr)
    return slot.fail(msg::kCanNotAdd, DEXC_ADD, msg::kInvalidDn), false;
  const std::string dn = normalDnText(entry->getDN());
  if (isMonitorDn(dn)) return slot.fail(msg::kCanNotAdd, DEXC_ADD, msg::kMonitorDn), false;
  FFRecord record(*entry, dn);
  // The file is read back within bounds: an entry past them would make
  // the whole store unreadable once saved. Loading needs no such check.
  if (!LdifWriter::fitsReader(record))
    return slot.failLdap(msg::kCanNotAdd, DEXC_ADD, LDAP_ADMINLIMIT_EXCEEDED), false;
  if (const int32_t result = prepareWrite())
    return slot.failLdap(msg::kCanNotAdd, DEXC_ADD, result), false;
  return insertRecord(record, error);
}

// Takes a finished record, which is moved from on success. Unlike addEntry it neither calls
// prepareWrite nor measures the record, and it uses the DN as it stands, so the caller must pass
// it in normalized form for later lookups to find it.
bool FFConnection::addRecord(FFRecord& record, DException** error) {
  auto guard = lockStore();
  ++opsInitiated;
  const ErrorSlot slot(error);
  slot.clear();
  if (isMonitorDn(record.dn())) return slot.fail(msg::kCanNotAdd, DEXC_ADD, msg::kMonitorDn), false;
  return insertRecord(record, error);
}

// Shared last step of addEntry and addRecord, which hold the lock and have counted the operation.
// The record is moved from only after every check has passed, so a refused one is still whole.
bool FFConnection::insertRecord(FFRecord& record, DException** error) {
  auto failLdap = [&](int32_t result) {
    return ErrorSlot(error).failLdap(msg::kCanNotAdd, DEXC_ADD, result), false;
  };
  FFStore& store = FFStore::instance();
  FFNode* root = store.root();
  if (root == nullptr) return failLdap(LDAP_NO_SUCH_OBJECT);
  // A view into the record's own text, so it must not be read once the record has been moved.
  const std::string_view dn = record.dn();
  if (findEntryNode(dn) != nullptr) return failLdap(LDAP_ALREADY_EXISTS);
  // Parents are not created on the way: adding "cn=a,o=b" fails with no such object unless "o=b"
  // is already there.
  FFNode* parent = store.find(ldapcore::parentOf(dn));
  if (parent == nullptr) return failLdap(LDAP_NO_SUCH_OBJECT);
  // The root node exists before any entry does, so an entry with an empty DN fills that node
  // instead of getting a new one.
  if (dn.empty()) {
    root->setRecord(std::move(record));
  } else {
    auto* node = new (MEM_SHARED) FFNode(std::move(record));
    parent->addChild(node);
    store.index(node);
  }
  changed();
  return true;
}

void FFConnection::modify(const char* dn, Modification* modification, DException** error) {
  if (modification == nullptr)
    return ErrorSlot(error).fail(msg::kCanNotModify, DEXC_MODIFY, msg::kInvalidModification);
  // The caller keeps its modification: the set holds it without owning it.
  ModificationSet* set = TevcppObjects::make<ModificationSet>();
  set->addModification(modification, DLIST_NONE);
  // Locking, counting and clearing the error are left to the set form, so this call counts as one
  // operation.
  modify(dn, set, error);
  TevcppObjects::destroy(set);
}

// Works on an entry made from the stored record and puts it in place only when every modification
// has succeeded, so a set applies wholly or not at all. Later modifications see the effect of
// earlier ones. An empty set still rewrites the entry and reports a change.
void FFConnection::modify(const char* dn, ModificationSet* set, DException** error) {
  auto guard = lockStore();
  ++opsInitiated;
  const ErrorSlot slot(error);
  slot.clear();
  if (set == nullptr) return slot.fail(msg::kCanNotModify, DEXC_MODIFY, msg::kInvalidModification);
  if (dn == nullptr) return slot.fail(msg::kCanNotModify, DEXC_MODIFY, msg::kInvalidDn);
  if (const int32_t result = prepareWrite())
    return slot.failLdap(msg::kCanNotModify, DEXC_MODIFY, result);
  FFNode* node = findEntryNode(normalDnText(dn));
  if (node == nullptr) return slot.failLdap(msg::kCanNotModify, DEXC_MODIFY, LDAP_NO_SUCH_OBJECT);
  DEntry* work = node->getRecord().toEntry(MEM_SHARED);
  for (Modification* modification = set->getFirstModification(); modification != nullptr;
       modification = set->getNextModification()) {
    // applyModification uses the attribute set without a null check, so an entry that has none is
    // given an empty one. This is tested in each round.
    if (work->getAttributeSet() == nullptr)
      work->setValues(TevcppObjects::makeTagged<AttributeSet>(MEM_SHARED));
    const int32_t result = applyModification(work, *modification);
    if (result != 0) {
      TevcppObjects::destroy(work);
      return slot.failLdap(msg::kCanNotModify, DEXC_MODIFY, result);
    }
  }
  // The node now has its own record, so the working entry is destroyed whether or not the
  // replacement was accepted.
  const bool replaced = replaceEntry(node, *work);
  TevcppObjects::destroy(work);
  if (!replaced) return slot.failLdap(msg::kCanNotModify, DEXC_MODIFY, LDAP_ADMINLIMIT_EXCEEDED);
  changed();
}

void FFConnection::remove(const char* dn, DException** error) {
  auto guard = lockStore();
  ++opsInitiated;
  const ErrorSlot slot(error);
  slot.clear();
  if (dn == nullptr) return slot.fail(msg::kCanNotRemove, DEXC_REMOVE, msg::kInvalidDn);
  if (const int32_t result = prepareWrite())
    return slot.failLdap(msg::kCanNotRemove, DEXC_REMOVE, result);
  FFNode* node = findEntryNode(normalDnText(dn));
  if (node == nullptr) return slot.failLdap(msg::kCanNotRemove, DEXC_REMOVE, LDAP_NO_SUCH_OBJECT);
  // Only leaves can go: deleting a node deletes everything below it, and those nodes would still
  // be in the index.
  if (node->hasChildren())
    return slot.failLdap(msg::kCanNotRemove, DEXC_REMOVE, LDAP_NOT_ALLOWED_ON_NONLEAF);
  // The root node stays as the anchor of the tree and only loses its entry.
  if (node->getParent() == nullptr) {
    node->setRecord(FFRecord());
  } else {
    // The order matters: the index must let go while the node still exists, and the destructor
    // does not unlink the node from its parent and siblings, so detach has to come before delete.
    FFStore::instance().unindex(node);
    node->detach();
    delete node;
  }
  changed();
}

// Without newParent the entry gets its new DN in the node it already has; with one it is removed
// and added again below the new parent. Only a leaf can be renamed, because the DNs of entries
// below it are not rewritten. The changes are prepared on a working copy, so the checks made up to
// that point can fail without touching the tree.
void FFConnection::rename(const char* dn, const char* newRdn, const char* newParent,
                          bool deleteOldRdn, DException** error) {
  auto guard = lockStore();
  ++opsInitiated;
  const ErrorSlot slot(error);
  slot.clear();
  auto fail = [&](int32_t result) { slot.failLdap(msg::kCanNotRename, DEXC_RENAME, result); };
  if (dn == nullptr) return slot.fail(msg::kCanNotRename, DEXC_RENAME, msg::kInvalidDn);
  if (const int32_t result = prepareWrite()) return fail(result);
  const std::string oldDn = normalDnText(dn);
  // The root entry has an empty DN and so no RDN to change.
  if (oldDn.empty()) return fail(LDAP_OPERATIONS_ERROR);
  if (newRdn == nullptr || std::strchr(newRdn, '=') == nullptr)
    return slot.fail(msg::kCanNotRename, DEXC_RENAME, msg::kInvalidRdn);
  // A null newParent means the entry keeps its parent, while an empty one moves it to the top
  // level. parentDn is used only when moving is true.
  const std::string parentDn = normalDnText(newParent);
  const bool moving = newParent != nullptr;
  FFNode* parentNode = moving && !parentDn.empty() ? findEntryNode(parentDn) : nullptr;
  if (moving && !parentDn.empty() && parentNode == nullptr) return fail(LDAP_NO_SUCH_OBJECT);
  FFNode* node = findEntryNode(oldDn);
  if (node == nullptr) return fail(LDAP_NO_SUCH_OBJECT);
  if (node->hasChildren()) return fail(LDAP_NOT_ALLOWED_ON_NONLEAF);
  // An entry cannot become its own child: the move would lose it.
  if (parentNode == node) return fail(LDAP_OPERATIONS_ERROR);
  const std::string rdn = normalDnText(newRdn);
  const std::string parent = moving ? parentDn : std::string(ldapcore::parentOf(oldDn));
  // "cn=a,o=x" with the new RDN "cn=b" becomes "cn=b,o=x" when the parent is kept, and just "cn=b"
  // when newParent is empty.
  const std::string newDn = parent.empty() ? rdn : rdn + "," + parent;
  // This also refuses a rename to the DN the entry already has, since the lookup then finds the
  // entry itself.
  if (findEntryNode(newDn) != nullptr) return fail(LDAP_ALREADY_EXISTS);
  std::string oldType, oldValue, newType, newValue;
  if (!rdnValue(oldDn, oldType, oldValue)) return fail(LDAP_OPERATIONS_ERROR);
  rdnValue(rdn, newType, newValue);
  DEntry* work = node->getRecord().toEntry(MEM_SHARED);
  if (Attribute* rdnAttribute = work->getAttribute(oldType.c_str())) {
    // The old value goes only on request: when cn=a becomes cn=b, b takes the place of a, or else
    // cn holds both.
    if (deleteOldRdn) rdnAttribute->removeValue(oldValue.c_str());
    rdnAttribute->addValue(newValue.c_str());
  } else {
    work->addAttribute(
        TevcppObjects::makeTagged<Attribute>(MEM_SHARED, oldType.c_str(), newValue.c_str()));
  }
  work->setDN(newDn.c_str());
  // The node keeps its parent and its place among its siblings; replaceEntry moves it to the new
  // DN in the index.
  if (!moving) {
    const bool replaced = replaceEntry(node, *work);
    TevcppObjects::destroy(work);
    if (!replaced) return fail(LDAP_ADMINLIMIT_EXCEEDED);
    changed();
    return;
  }
  // Checked before the entry leaves its place: the add below must not fail
  // on the file's bounds with the old entry gone.
  if (!LdifWriter::fitsReader(FFRecord(*work, newDn))) {
    TevcppObjects::destroy(work);
    return fail(LDAP_ADMINLIMIT_EXCEEDED);
  }
  // remove and addEntry lock the store again while this call holds it, so the lock has to allow
  // nesting. Each also counts itself, so a completed move adds three to opsInitiated. Their error
  // is collected here and handed to the caller at the end.
  DException* failure = nullptr;
  remove(oldDn.c_str(), &failure);
  if (failure == nullptr) addEntry(work, &failure);
  TevcppObjects::destroy(work);
  slot.put(failure);
}

// Builds the entry that a caller receives, in default memory and apart from the stored record, so
// the caller can change or destroy it freely.
DEntry* FFConnection::resultEntry(const FFRecord& stored, DList* attributeNames,
                                  bool namesOnly) const {
  DEntry* result = stored.toEntry(MEM_DEFAULT);
  // A null or empty list selects every attribute. Otherwise the result follows the order of the
  // list; names the entry lacks are skipped, and a name given twice is returned once.
  if (attributeNames != nullptr && attributeNames->size() > 0) {
    DEntry* all = result;
    result = TevcppObjects::makeTagged<DEntry>(MEM_DEFAULT, all->getDN());
    for (void* name = attributeNames->getFirst(); name != nullptr;
         name = attributeNames->getNext()) {
      Attribute* attribute = all->getAttribute(static_cast<const char*>(name));
      if (attribute != nullptr && result->getAttribute(attribute->getName()) == nullptr)
        result->addAttribute(attribute->copy(MEM_DEFAULT));
    }
    // The selected attributes were copied, so the full entry can go.
    TevcppObjects::destroy(all);
  }
  if (namesOnly)
    for (Attribute* attribute = result->getFirstAttribute(); attribute != nullptr;
         attribute = result->getNextAttribute())
      attribute->setValues(nullptr);
  // Decoding comes last, so that only values that are really returned are decoded.
  LdifValues::decodeBase64Values(result);
  return result;
}

// Returns a new entry, or null with the error set. The monitor entry is returned whole, whatever
// names were asked for, and does not count in entriesSent.
DEntry* FFConnection::read(const char* dn, DList* attributeNames, DException** error) {
  auto guard = lockStore();
  ++opsInitiated;
  const ErrorSlot slot(error);
  slot.clear();
  if (dn == nullptr) {
    slot.fail(msg::kCanNotSearch, DEXC_SEARCH, msg::kInvalidDn);
    return nullptr;
  }
  const std::string normal = normalDnText(dn);
  if (isMonitorDn(normal)) return makeMonitorEntry();
  FFNode* node = findEntryNode(normal);
  if (node == nullptr) {
    slot.failLdap(msg::kCanNotSearch, DEXC_SEARCH, LDAP_NO_SUCH_OBJECT);
    return nullptr;
  }
  ++entriesSent;
  return resultEntry(node->getRecord(), attributeNames, false);
}

namespace {

// Visits the nodes of a scope: the base, its children, or its subtree with
// each node before its children.
template <typename Visit>
void visitScope(FFNode* base, int32_t scope, Visit& visit) {
  // The scope numbers are LDAP's base, one level and subtree. The node walks take their callback
  // by value, so a visitor has to keep its state by reference, as the one in search does.
  if (scope == 0) visit(base);
  if (scope == 1) base->forEachChild(visit);
  if (scope == 2) base->forEachInSubtree(visit);
}

}  // namespace

// Returns null with a no such object error when nothing matches, so a result from the tree holds
// at least one entry. The scope is checked here because visitScope would silently visit nothing
// for another number.
SearchResults* FFConnection::search(const char* base, int32_t scope, const char* filter,
                                    DList* attributeNames, bool namesOnly,
                                    SearchConstraints* /*constraints*/, DException** error) {
  auto guard = lockStore();
  ++opsInitiated;
  const ErrorSlot slot(error);
  slot.clear();
  if (base == nullptr) return slot.fail(msg::kCanNotSearch, DEXC_SEARCH, msg::kInvalidDn), nullptr;
  if (filter == nullptr)
    return slot.fail(msg::kCanNotSearch, DEXC_SEARCH, msg::kInvalidFilter), nullptr;
  if (scope < 0 || scope > 2)
    return slot.fail(msg::kCanNotSearch, DEXC_SEARCH, msg::kInvalidSearchOption), nullptr;
  const std::string normal = normalDnText(base);
  // Scope, filter and attribute names play no part in the answer for the monitor entry.
  if (isMonitorDn(normal)) {
    auto* results = TevcppObjects::make<SearchResults>();
    results->addEntry(makeMonitorEntry());
    return results;
  }
  // An empty base starts at the root node whether or not it holds an entry; take skips nodes
  // without one.
  FFNode* baseNode = normal.empty() ? FFStore::instance().root() : findEntryNode(normal);
  if (baseNode == nullptr)
    return slot.failLdap(msg::kCanNotSearch, DEXC_SEARCH, LDAP_NO_SUCH_OBJECT), nullptr;
  // The filter is put in parentheses when it has none, so "cn=a" is parsed as "(cn=a)".
  const std::string text = filter[0] == '(' ? std::string(filter) : "(" + std::string(filter) + ")";
  const auto parsed = FFSearchFilter::parseFilter(text);
  if (!parsed) return slot.fail(msg::kCanNotSearch, DEXC_SEARCH, msg::kInvalidFilter), nullptr;
  SearchResults* results = nullptr;
  int32_t taken = 0;
  auto take = [&](FFNode* node) {
    // The filter sees the stored record, before attributes are selected, so it can test an
    // attribute that is not returned.
    if (!node->hasEntry() || !FFSearchFilter::evaluateFilter(*parsed, node->getRecord())) return;
    if (results == nullptr) results = TevcppObjects::make<SearchResults>();
    results->addEntry(resultEntry(node->getRecord(), attributeNames, namesOnly));
    ++taken;
  };
  visitScope(baseNode, scope, take);
  if (results == nullptr)
    return slot.failLdap(msg::kCanNotSearch, DEXC_SEARCH, LDAP_NO_SUCH_OBJECT), nullptr;
  entriesSent += taken;
  return results;
}

// True only when every value of the given attribute is stored. With a and b stored, asking for b
// alone or for both succeeds, and asking for a and c fails. An attribute without values compares
// true as long as the entry has the attribute.
bool FFConnection::compare(const char* dn, Attribute* attribute, DException** error) {
  auto guard = lockStore();
  ++opsInitiated;
  const ErrorSlot slot(error);
  slot.clear();
  if (dn == nullptr) return slot.fail(msg::kCanNotCompare, DEXC_COMPARE, msg::kInvalidDn), false;
  if (attribute == nullptr)
    return slot.fail(msg::kCanNotCompare, DEXC_COMPARE, msg::kInvalidAttribute), false;
  if (attribute->getName() == nullptr)
    return slot.fail(msg::kCanNotCompare, DEXC_COMPARE, msg::kInvalidAttributeName), false;
  FFNode* node = findEntryNode(normalDnText(dn));
  if (node == nullptr)
    return slot.failLdap(msg::kCanNotCompare, DEXC_COMPARE, LDAP_NO_SUCH_OBJECT), false;
  const FFRecord& stored = node->getRecord();
  // The callback stops at the first value; all that is asked is whether there is one. A missing
  // attribute is an error, while a differing value is a plain false.
  if (!stored.forEachValueOf(attribute->getName(), [](const FFValue&) { return true; }))
    return slot.failLdap(msg::kCanNotCompare, DEXC_COMPARE, LDAP_NO_SUCH_ATTRIBUTE), false;
  for (DListItem* item = attribute->getFirstValueItem(); item != nullptr;
       item = attribute->getNextValueItem()) {
    char* text = item->stringValue();
    bool found = false;
    if (text != nullptr)
      stored.forEachValueOf(attribute->getName(), [&](const FFValue& value) {
        // Letter case is ignored for ASCII letters, and a stored binary value never matches.
        found = !value.binary && osl::asciiCaseCompare(value.bytes.data(), text) == 0;
        return found;
      });
    freeTagged(text);
    if (!found) return false;
  }
  return true;
}

// An anonymous or empty bind is accepted; a DN whose entry holds a
// userPassword must give one of its passwords.
bool FFConnection::passwordAccepted(const char* dn, const char* password) const {
  if (dn == nullptr || *dn == '\0' || password == nullptr || *password == '\0') return true;
  FFNode* node = findEntryNode(normalDnText(dn));
  if (node == nullptr) return true;
  bool stored = false, matches = false;
  node->getRecord().forEachValueOf("userPassword", [&](const FFValue& value) {
    // Set even for a value that has no text, so an entry whose passwords are all of that kind
    // refuses the bind instead of passing as one without a password. Returning matches ends the
    // walk at the first password that fits.
    stored = true;
    const char* text = value.text();
    matches = text != nullptr && passwordMatches(text, password);
    return matches;
  });
  return !stored || matches;
}

void FFConnection::authenticate(const char* dn, const char* password, DException** error) {
  auto guard = lockStore();
  ++opsInitiated;
  ++connections;
  const ErrorSlot slot(error);
  slot.clear();
  // Reset before the check, so a failed bind leaves the connection unauthenticated even after an
  // earlier success.
  authenticated = false;
  if (!FFStore::instance().loaded() || !passwordAccepted(dn, password))
    return slot.fail(msg::kCanNotAuthenticate, DEXC_AUTHENTICATE,
                     msg::kInappropriateAuthentication);
  // Both copies are made before the old strings are freed, so a caller may pass the current bindDn
  // and bindPassword again.
  char* dnCopy = strdupTagged(dn);
  char* passwordCopy = strdupTagged(password);
  freeTagged(bindDn);
  freeTagged(bindPassword);
  bindDn = dnCopy;
  bindPassword = passwordCopy;
  authenticated = true;
}
