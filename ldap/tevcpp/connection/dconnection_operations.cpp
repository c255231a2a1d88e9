// Directory operations of a DConnection: requests built from the API's
// objects and sent through the back end's wrappers, or forwarded to the
// file store.
#include <cstring>
#include <string>
#include <string_view>

#include "connection/ds_ldap.h"
#include "connection/ldap_request.h"
#include "connection/store_forward.h"
#include "dn/dn_util.h"
#include "file_store/connection.h"
#include "tevcpp/dconnection.h"
#include "values/error_slot.h"
#include "values/error_texts.h"
#include "values/tagged_memory.h"
#include "values/tevcpp_objects.h"

namespace {

using Guard = std::lock_guard<std::recursive_mutex>;

// A presence filter that matches any entry, because an LDAP entry always has an object class. It
// serves where the base and scope alone select what is wanted.
constexpr const char* kAllEntries = "(objectclass=*)";

// LDAP_MOD_BVALUES tells the client library that values come with a length, so binary values may
// contain zero bytes. The flag combinations are not negative, which leaves -1 free to mark an
// unknown operation.
int ldapOperationOf(int op) {
  switch (op) {
    case MOD_OP_ADD:
      return LDAP_MOD_ADD | LDAP_MOD_BVALUES;
    case MOD_OP_DELETE:
      return LDAP_MOD_DELETE | LDAP_MOD_BVALUES;
    case MOD_OP_REPLACE:
      return LDAP_MOD_REPLACE | LDAP_MOD_BVALUES;
    default:
      return -1;
  }
}

// Sets the search limits on the client connection in use.
void applyLimits(LDAP* ld, const SearchConstraints* constraints) {
  if (ld == nullptr) return;
  // 0 means no limit. Both options are written for each search, even when they are 0, because they
  // stay on the client connection and the limits of one search would otherwise apply to the next.
  int timeLimit = constraints ? constraints->getTimeLimit() : 0;
  int sizeLimit = constraints ? constraints->getMaxResults() : 0;
  ldap_set_option(ld, LDAP_OPT_TIMELIMIT, &timeLimit);
  ldap_set_option(ld, LDAP_OPT_SIZELIMIT, &sizeLimit);
}

}  // namespace

// Checks the entry and turns its attributes into the request. A null result means that the error
// has already been reported. The array is built from the caller's `request`, which therefore has
// to live until the operation has been sent. Callers hold the lock from here through the send, so
// the connection checked here is the one used.
LDAPMod** DConnection::prepareAddRequest(DEntry* entry, AttrArray& request, DException** error) {
  const ErrorSlot slot(error);
  auto fail = [&](const char* secondary) {
    // The comma expression reports the error and yields nullptr, so each check below fits into one
    // return.
    return slot.fail(msg::kCanNotAdd, DEXC_ADD, secondary), nullptr;
  };
  if (connection == nullptr) return fail(msg::kNoOpenConnection);
  if (entry == nullptr) return fail(msg::kInvalidEntry);
  if (entry->getDN() == nullptr) return fail(msg::kInvalidDn);
  if (entry->size() == 0) return fail(msg::kInvalidAttribute);
  // The walk uses the entry's own cursor, so nothing called inside the loop may iterate over the
  // same entry. One attribute without a name or a value rejects the entire entry before anything
  // is sent.
  for (Attribute* attribute = entry->getFirstAttribute(); attribute;
       attribute = entry->getNextAttribute())
    if (attribute->getName() == nullptr || attribute->size() == 0 ||
        !LdapRequest::addMod(request, LDAP_MOD_ADD | LDAP_MOD_BVALUES, attribute))
      return fail(msg::kInvalidAttributeValue);
  slot.clear();
  return LdapRequest::finish(request);
}

// Works like `prepareAddRequest`, but each modification brings its own operation. One invalid
// modification rejects the whole set, so no part of it reaches the server.
LDAPMod** DConnection::prepareModifyRequest(const char* dn, ModificationSet* set,
                                            AttrArray& request, DException** error) {
  const ErrorSlot slot(error);
  auto fail = [&](const char* secondary) {
    return slot.fail(msg::kCanNotModify, DEXC_MODIFY, secondary), nullptr;
  };
  if (connection == nullptr) return fail(msg::kNoOpenConnection);
  if (dn == nullptr) return fail(msg::kInvalidDn);
  if (set == nullptr) return fail(msg::kInvalidModificationSet);
  if (set->size() == 0) return fail(msg::kInvalidAttribute);
  for (Modification* modification = set->getFirstModification(); modification;
       modification = set->getNextModification()) {
    Attribute* attribute = modification->getAttribute();
    if (attribute == nullptr || attribute->getName() == nullptr)
      return fail(msg::kInvalidAttributeValue);
    // A delete without values is allowed, since in LDAP it removes the attribute with all its
    // values. Add and replace need at least one.
    if (attribute->size() == 0 && modification->getOp() != MOD_OP_DELETE)
      return fail(msg::kInvalidAttributeValue);
    const int op = ldapOperationOf(modification->getOp());
    if (op < 0) return fail(msg::kInvalidModificationOption);
    if (!LdapRequest::addMod(request, op, attribute)) return fail(msg::kInvalidAttributeValue);
  }
  slot.clear();
  return LdapRequest::finish(request);
}

void DConnection::add(DEntry* entry, DException** error) {
  const ForwardedStore store{lock, connection};
  if (store) return store->add(entry, error);
  Guard guard(lock);
  // Declared here so that it outlives the send; `mods` is built from it.
  AttrArray request;
  LDAPMod** mods = prepareAddRequest(entry, request, error);
  if (mods == nullptr) return;
  const int result = ds_add_s(connection, entry->getDN(), mods);
  if (result != 0) ErrorSlot(error).failLdap(msg::kCanNotAdd, DEXC_ADD, result);
}

int32_t DConnection::add_asyn(DEntry* entry, DException** error) {
  const ForwardedStore store{lock, connection};
  if (store) return store->add_asyn(entry, error);
  Guard guard(lock);
  AttrArray request;
  LDAPMod** mods = prepareAddRequest(entry, request, error);
  if (mods == nullptr) return -1;
  const int messageId = ds_add(connection, entry->getDN(), mods);
  // Only a failure to send is reported here. The server's verdict arrives later under the message
  // id.
  if (messageId == -1) ErrorSlot(error).fail(msg::kCanNotAdd, DEXC_ADD, msg::kAsynchronousError);
  return messageId;
}

void DConnection::modify(const char* dn, ModificationSet* set, DException** error) {
  const ForwardedStore store{lock, connection};
  if (store) return store->modify(dn, set, error);
  Guard guard(lock);
  AttrArray request;
  LDAPMod** mods = prepareModifyRequest(dn, set, request, error);
  if (mods == nullptr) return;
  const int result = ds_modify_s(connection, dn, mods);
  if (result != 0) ErrorSlot(error).failLdap(msg::kCanNotModify, DEXC_MODIFY, result);
}

int32_t DConnection::modify_asyn(const char* dn, ModificationSet* set, DException** error) {
  const ForwardedStore store{lock, connection};
  if (store) return store->modify_asyn(dn, set, error);
  Guard guard(lock);
  AttrArray request;
  LDAPMod** mods = prepareModifyRequest(dn, set, request, error);
  if (mods == nullptr) return -1;
  const int messageId = ds_modify(connection, dn, mods);
  if (messageId == -1)
    ErrorSlot(error).fail(msg::kCanNotModify, DEXC_MODIFY, msg::kAsynchronousError);
  return messageId;
}

// Wraps one modification so that the set versions can do all the work. The set lives only for one
// call while the modification still belongs to the caller, which is why it is added as DLIST_NONE.
ModificationSet* DConnection::singleModificationSet(Modification* modification) {
  ModificationSet* set = TevcppObjects::make<ModificationSet>();
  set->addModification(modification, DLIST_NONE);
  return set;
}

void DConnection::modify(const char* dn, Modification* modification, DException** error) {
  const ForwardedStore store{lock, connection};
  if (store) return store->modify(dn, modification, error);
  // Checked before the wrapping, because the set version sees only a set and could not report this
  // case by its own text.
  if (modification == nullptr)
    return ErrorSlot(error).fail(msg::kCanNotModify, DEXC_MODIFY, msg::kInvalidModification);
  ModificationSet* set = singleModificationSet(modification);
  // Takes the lock and does the remaining checks itself, including the one for an open connection.
  modify(dn, set, error);
  TevcppObjects::destroy(set);
}

int32_t DConnection::modify_asyn(const char* dn, Modification* modification, DException** error) {
  const ForwardedStore store{lock, connection};
  if (store) return store->modify_asyn(dn, modification, error);
  if (modification == nullptr)
    return ErrorSlot(error).fail(msg::kCanNotModify, DEXC_MODIFY, msg::kInvalidModification), -1;
  ModificationSet* set = singleModificationSet(modification);
  const int32_t messageId = modify_asyn(dn, set, error);
  // Destroyed as soon as the request is sent, so nothing that handles the answer may refer to this
  // set.
  TevcppObjects::destroy(set);
  return messageId;
}

void DConnection::remove(const char* dn, DException** error) {
  const ForwardedStore store{lock, connection};
  if (store) return store->remove(dn, error);
  const ErrorSlot slot(error);
  Guard guard(lock);
  if (connection == nullptr)
    return slot.fail(msg::kCanNotRemove, DEXC_REMOVE, msg::kNoOpenConnection);
  if (dn == nullptr) return slot.fail(msg::kCanNotRemove, DEXC_REMOVE, msg::kInvalidDn);
  slot.clear();
  const int result = ds_delete_s(connection, dn);
  // A code of its own lets callers tell an entry that still has children, which `removeTree` can
  // handle, from other failures.
  if (result == LDAP_NOT_ALLOWED_ON_NONLEAF)
    slot.failLdap(msg::kCanNotRemove, DEXC_REMOVE_NON_LEAF, result);
  else if (result != 0)
    slot.failLdap(msg::kCanNotRemove, DEXC_REMOVE, result);
}

// Returns the message id, or -1 when the request could not be sent. An entry with children is not
// noticed here: the server says so in its answer.
int32_t DConnection::remove_asyn(const char* dn, DException** error) {
  const ForwardedStore store{lock, connection};
  if (store) return store->remove_asyn(dn, error);
  const ErrorSlot slot(error);
  Guard guard(lock);
  if (connection == nullptr)
    return slot.fail(msg::kCanNotRemove, DEXC_REMOVE, msg::kNoOpenConnection), -1;
  if (dn == nullptr) return slot.fail(msg::kCanNotRemove, DEXC_REMOVE, msg::kInvalidDn), -1;
  slot.clear();
  const int messageId = ds_delete(connection, dn);
  if (messageId == -1) slot.fail(msg::kCanNotRemove, DEXC_REMOVE, msg::kAsynchronousError);
  return messageId;
}

// 1 when the rename must be followed by a move, 0 when not, -1 on failure.
int32_t DConnection::prepareRenameRequest(const char* dn, const char* newRdn, const char* newParent,
                                          DException** error) {
  const ErrorSlot slot(error);
  if (dn == nullptr) return slot.fail(msg::kCanNotRename, DEXC_RENAME, msg::kInvalidEntry), -1;
  if (newRdn == nullptr) return slot.fail(msg::kCanNotRename, DEXC_RENAME, msg::kInvalidRdn), -1;
  if (connection == nullptr)
    return slot.fail(msg::kCanNotRename, DEXC_RENAME, msg::kNoOpenConnection), -1;
  bool move = false;
  if (newParent != nullptr) {
    // Both names are normalised first, so that differences in case do not count. The two texts are
    // owned here and freed after the comparison.
    char* normalDn = normalizeDnUpper(dn);
    char* normalParent = normalizeDnUpper(newParent);
    move = std::strstr(normalDn, normalParent) == nullptr;
    freeTagged(normalDn);
    freeTagged(normalParent);
  }
  // The move is later carried out by copying one entry and removing the old one, which cannot take
  // children along. So an entry with children is refused here, before the rename has changed
  // anything.
  if (move) {
    DException* failure = nullptr;
    // Asks for names without values, as only the existence of a child matters. The callers already
    // hold the lock, and `search` can take it again because it is recursive.
    SearchResults* children = search(dn, DSCOPE_ONE_LEVEL, kAllEntries, nullptr, true, &failure);
    // Also true when the search failed, so the failure has to be examined before `leaf` is used.
    const bool leaf = children == nullptr || children->first() == nullptr;
    TevcppObjects::destroy(children);
    // A base the server does not know has no children.
    if (failure != nullptr && failure->getLdapErrorCode() != LDAP_NO_SUCH_OBJECT)
      return slot.put(failure), -1;
    TevcppObjects::destroy(failure);
    if (!leaf) return slot.fail(msg::kCanNotMove, DEXC_MOVE, msg::kNotALeaf), -1;
  }
  slot.clear();
  return move ? 1 : 0;
}

void DConnection::rename(const char* dn, const char* newRdn, bool deleteOldRdn,
                         DException** error) {
  // Without a new parent the request never asks for a move.
  rename(dn, newRdn, nullptr, deleteOldRdn, error);
}

void DConnection::rename(const char* dn, const char* newRdn, const char* newParent,
                         bool deleteOldRdn, DException** error) {
  // Works in two steps. With dn "cn=a,ou=x,o=t", new RDN "cn=b" and parent "ou=y,o=t", the entry
  // first becomes "cn=b,ou=x,o=t" in place, and `moveEntry` then takes it to "cn=b,ou=y,o=t". If
  // the second step fails, the rename of the first is not undone.
  const ForwardedStore store{lock, connection};
  if (store) return store->rename(dn, newRdn, newParent, deleteOldRdn, error);
  int result = 0;
  int32_t move = 0;
  {
    // Covers the check and the rename together, so the connection cannot be replaced between them.
    // `moveEntry` runs outside, and its operations lock one by one.
    Guard guard(lock);
    move = prepareRenameRequest(dn, newRdn, newParent, error);
    if (move < 0) return;
    result = ds_modrdn2_s(connection, dn, newRdn, deleteOldRdn ? 1 : 0);
  }
  if (result != 0) return ErrorSlot(error).failLdap(msg::kCanNotRename, DEXC_RENAME, result);
  if (move == 1) moveEntry(dn, newRdn, newParent, error);
}

int32_t DConnection::rename_asyn(const char* dn, const char* newRdn, bool deleteOldRdn,
                                 DException** error) {
  return rename_asyn(dn, newRdn, nullptr, deleteOldRdn, error);
}

int32_t DConnection::rename_asyn(const char* dn, const char* newRdn, const char* newParent,
                                 bool deleteOldRdn, DException** error) {
  const ForwardedStore store{lock, connection};
  if (store) return store->rename_asyn(dn, newRdn, newParent, deleteOldRdn, error);
  Guard guard(lock);
  const int32_t move = prepareRenameRequest(dn, newRdn, newParent, error);
  if (move < 0) return -1;
  const int messageId = ds_modrdn2(connection, dn, newRdn, deleteOldRdn ? 1 : 0);
  if (messageId == -1)
    return ErrorSlot(error).fail(msg::kCanNotRename, DEXC_RENAME, msg::kAsynchronousError), -1;
  // The move can follow only after the server has confirmed the rename, so its three names are
  // kept under the message id until the answer is handled.
  if (move == 1) addAsynValue(RES_RENAME, messageId, new RenameTexts{dn, newRdn, newParent});
  return messageId;
}

// Second step of a rename to a new parent: reads the entry under its renamed DN, adds it under the
// new parent and removes the old one. The new entry is added before the old one is removed, so a
// failed add loses nothing, and a failed remove leaves the entry in both places.
void DConnection::moveEntry(const char* dn, const char* newRdn, const char* newParent,
                            DException** error) {
  // The parent is found by RFC 4514: an escaped comma does not end the RDN.
  const std::string_view oldDn(dn);
  // For "cn=a\,b,ou=x" the result is 7, the index of the comma before "ou=x", because the comma at
  // index 5 is escaped. The parent is then everything from index 8.
  const std::size_t rdnEnd = ldapcore::firstRdnEnd(oldDn);
  // The DN consists of a single RDN, so there is no parent to build the renamed DN from.
  if (rdnEnd == oldDn.size())
    return ErrorSlot(error).fail(msg::kCanNotRename, DEXC_RENAME, msg::kInvalidDn);
  const std::string renamedDn = std::string(newRdn) + "," + std::string(oldDn.substr(rdnEnd + 1));
  DEntry* entry = read(renamedDn.c_str(), error);
  if (entry == nullptr) return;
  entry->setDN((std::string(newRdn) + "," + newParent).c_str());
  // `add` returns nothing, so a local slot is needed to see whether it failed; the old entry may
  // be removed only if it did not.
  DException* failure = nullptr;
  add(entry, &failure);
  TevcppObjects::destroy(entry);
  if (failure != nullptr) return ErrorSlot(error).put(failure);
  remove(renamedDn.c_str(), error);
}

// Deletes an entry with everything below it, children before their parent, since LDAP removes only
// leaves. Each level calls itself for its children while holding the lock, which works because the
// lock is recursive; other threads wait until the entire tree is done. Entries already deleted
// stay deleted when a later one fails.
void DConnection::removeTree(const char* dn, DException** error) {
  const ErrorSlot slot(error);
  Guard guard(lock);
  if (connection == nullptr)
    return slot.fail(msg::kCanNotRemove, DEXC_REMOVE, msg::kNoOpenConnection);
  // Tried first without a search, so a leaf costs a single request. Only the answer that the entry
  // has children leads on to the search.
  int result = ds_delete_s(connection, dn);
  if (result == 0) return slot.clear();
  if (result != LDAP_NOT_ALLOWED_ON_NONLEAF)
    return slot.failLdap(msg::kCanNotRemove, DEXC_REMOVE, result);
  DException* failure = nullptr;
  SearchResults* children = search(dn, DSCOPE_ONE_LEVEL, kAllEntries, nullptr, false, &failure);
  TevcppObjects::destroy(failure);
  // The server spoke of children but none can be seen, so a second delete would fail the same way.
  if (children == nullptr || children->first() == nullptr) {
    TevcppObjects::destroy(children);
    return slot.fail(msg::kCanNotRemove, DEXC_REMOVE, msg::kNoChildFound);
  }
  // Stops at the first child that fails. The DN belongs to the child, so the results must live
  // until the loop is over.
  for (DEntry* child = children->first(); child != nullptr && failure == nullptr;
       child = children->next())
    removeTree(child->getDN(), &failure);
  TevcppObjects::destroy(children);
  if (failure != nullptr) return slot.put(failure);
  // The children are gone, so the entry is now a leaf and the delete can succeed.
  result = ds_delete_s(connection, dn);
  if (result != 0) return slot.failLdap(msg::kCanNotRemove, DEXC_REMOVE, result);
  slot.clear();
}

// Checks the arguments, sets the limits and collects scope and attribute names. Null means that
// the error has been reported. Otherwise the caller owns the result and either deletes it or hands
// it to the list of pending operations.
SearchPar* DConnection::prepareSearchRequest(const char* base, int32_t scope, const char* filter,
                                             DList* attributeNames, SearchConstraints* constraints,
                                             DException** error) {
  const ErrorSlot slot(error);
  auto fail = [&](const char* secondary) {
    return slot.fail(msg::kCanNotSearch, DEXC_SEARCH, secondary), nullptr;
  };
  if (connection == nullptr) return fail(msg::kNoOpenConnection);
  if (base == nullptr) return fail(msg::kInvalidDn);
  if (filter == nullptr) return fail(msg::kInvalidFilter);
  // The LDAP scopes are 0 for the base, 1 for one level and 2 for the subtree.
  if (scope < 0 || scope > 2) return fail(msg::kInvalidSearchOption);
  slot.clear();
  // Constraints passed with the call replace the connection's defaults as a whole; the two are not
  // merged. This comes after the checks, so a rejected search leaves the limits untouched.
  applyLimits(ds_client(connection), constraints ? constraints : searchConstraints);
  return LdapRequest::makeSearchPar(scope, attributeNames);
}

SearchResults* DConnection::search(const char* base, int32_t scope, const char* filter,
                                   DList* attributeNames, bool namesOnly, DException** error) {
  return search(base, scope, filter, attributeNames, namesOnly, nullptr, error);
}

SearchResults* DConnection::search(const char* base, int32_t scope, const char* filter,
                                   DList* attributeNames, bool namesOnly,
                                   SearchConstraints* constraints, DException** error) {
  const ForwardedStore store{lock, connection};
  if (store)
    return store->search(base, scope, filter, attributeNames, namesOnly, constraints, error);
  // A negative scope asks for a search whose results are thrown away: -3, -2 and -1 become 0, 1
  // and 2. A value of -4 becomes -1 and is rejected as invalid. A file store gets the scope
  // unconverted, as it was forwarded above.
  const bool discarding = scope < 0;
  if (discarding) scope += 3;
  Guard guard(lock);
  SearchPar* request =
      prepareSearchRequest(base, scope, filter, attributeNames, constraints, error);
  if (request == nullptr) return nullptr;
  LDAPMessage* answer = nullptr;
  const int result = ds_search_s(connection, base, request->scope, filter, request->names(),
                                 namesOnly ? 1 : 0, &answer);
  // The request was needed only for the call that has just returned.
  delete request;
  if (result != 0) {
    // A failed search can still bring a message, for example the entries found before a limit was
    // hit. They are dropped and the memory is released here.
    if (answer != nullptr) ds_msgfree(answer);
    ErrorSlot(error).failLdap(msg::kCanNotSearch, DEXC_SEARCH, result);
    return nullptr;
  }
  // Null is the normal outcome here, so a caller that passes a negative scope must look at the
  // error to recognise a failure.
  if (discarding) {
    getNULLResult(answer);
    return nullptr;
  }
  return getSearchResult(answer);
}

int32_t DConnection::search_asyn(const char* base, int32_t scope, const char* filter,
                                 DList* attributeNames, bool namesOnly, DException** error) {
  return search_asyn(base, scope, filter, attributeNames, namesOnly, nullptr, error);
}

int32_t DConnection::search_asyn(const char* base, int32_t scope, const char* filter,
                                 DList* attributeNames, bool namesOnly,
                                 SearchConstraints* constraints, DException** error) {
  const ForwardedStore store{lock, connection};
  if (store)
    return store->search_asyn(base, scope, filter, attributeNames, namesOnly, constraints, error);
  // Stays locked until the id is registered, so no thread that takes the lock can see the search
  // as sent but not yet pending. Unlike in `search`, a negative scope is not converted and is
  // rejected as invalid.
  Guard guard(lock);
  SearchPar* request =
      prepareSearchRequest(base, scope, filter, attributeNames, constraints, error);
  if (request == nullptr) return -1;
  const int messageId =
      ds_search(connection, base, request->scope, filter, request->names(), namesOnly ? 1 : 0);
  // Nothing was sent, so no pending entry will take over the request and it has to be deleted
  // here.
  if (messageId == -1) {
    delete request;
    return ErrorSlot(error).failLdap(msg::kCanNotSearch, DEXC_SEARCH, -1), -1;
  }
  // From here on the request belongs to the pending operation and must not be deleted by this
  // method.
  addAsynValue(RES_SEARCH, messageId, request);
  return messageId;
}

DEntry* DConnection::read(const char* dn, DException** error) { return read(dn, nullptr, error); }

// A base search for exactly one DN. Null names put no restriction of their own on the attributes.
// When the search itself fails, it has already filled in the error.
DEntry* DConnection::read(const char* dn, DList* attributeNames, DException** error) {
  const ForwardedStore store{lock, connection};
  if (store) return store->read(dn, attributeNames, error);
  SearchResults* results = search(dn, DSCOPE_BASE, kAllEntries, attributeNames, false, error);
  if (results == nullptr) return nullptr;
  // Detached so that the entry outlives the results, which are destroyed next. The caller then
  // owns it.
  DElement* element = results->detachFirstElement();
  TevcppObjects::destroy(results);
  // The results can also hold an exception as an element, so the type must be checked before the
  // cast.
  if (element != nullptr && element->getType() == DELEMENT_ENTRY)
    return static_cast<DEntry*>(element);
  ErrorSlot(error).put(static_cast<DException*>(element));
  return nullptr;
}

int32_t DConnection::read_asyn(const char* dn, DException** error) {
  return read_asyn(dn, nullptr, error);
}

int32_t DConnection::read_asyn(const char* dn, DList* attributeNames, DException** error) {
  const ForwardedStore store{lock, connection};
  if (store) return store->read_asyn(dn, attributeNames, error);
  // Held until the operation is relabelled below, so that a thread which waits for the lock to
  // handle the answer cannot find it marked as a search.
  Guard guard(lock);
  const int32_t messageId = search_asyn(dn, DSCOPE_BASE, kAllEntries, attributeNames, false, error);
  if (messageId == -1) return -1;
  DListItem* item = getMsgItem(messageId);
  if (item == nullptr)
    return ErrorSlot(error).fail(msg::kCanNotRead, DEXC_READ, msg::kAsynchronousError), -1;
  // `search_asyn` registered the request as a search; the new mark lets the answer be treated as a
  // single read entry.
  static_cast<AsynVal*>(item->getPointer())->operation = RES_READ;
  return messageId;
}

// True only if the server confirms every value, with one request per value. If the attribute has
// "a" and "b" and the server holds only "a", the first compare is true, the second false, and so
// is the result. False is also returned on failure, so the error must be checked to tell the two
// apart.
bool DConnection::compare(const char* dn, Attribute* attribute, DException** error) {
  const ForwardedStore store{lock, connection};
  if (store) return store->compare(dn, attribute, error);
  const ErrorSlot slot(error);
  auto fail = [&](const char* secondary) {
    return slot.fail(msg::kCanNotCompare, DEXC_COMPARE, secondary), false;
  };
  if (dn == nullptr) return fail(msg::kInvalidDn);
  if (attribute == nullptr) return fail(msg::kInvalidAttribute);
  if (attribute->getName() == nullptr) return fail(msg::kInvalidAttributeName);
  if (!attribute->hasOnlyStringValues()) return fail(msg::kOnlyStringValues);
  slot.clear();
  for (DListItem* item = attribute->getFirstValueItem(); item;
       item = attribute->getNextValueItem()) {
    // Taken anew for each value, so other threads may work in between. That is why the connection
    // is checked again each time.
    Guard guard(lock);
    if (connection == nullptr) return fail(msg::kNoOpenConnection);
    const char* value = static_cast<const char*>(item->getPointer());
    const int result = ds_compare_s(connection, dn, attribute->getName(), value ? value : "");
    // Both compare outcomes are non-zero result codes, so the usual test against 0 would take them
    // for failures. Any other code, even 0, is reported as an error.
    if (result == LDAP_COMPARE_FALSE) return false;
    if (result != LDAP_COMPARE_TRUE)
      return slot.failLdap(msg::kCanNotCompare, DEXC_COMPARE, result), false;
  }
  return true;
}
