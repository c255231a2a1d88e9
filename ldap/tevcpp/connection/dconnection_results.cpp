// Answers of the server turned into the API's objects, and the pending
// asynchronous requests.
#include <string>

#include "connection/ds_ldap.h"
#include "connection/ldap_request.h"
#include "connection/store_forward.h"
#include "file_store/connection.h"
#include "tevcpp/dconnection.h"
#include "values/error_slot.h"
#include "values/error_texts.h"
#include "values/tagged_memory.h"
#include "values/tevcpp_objects.h"

namespace {

using Guard = std::lock_guard<std::recursive_mutex>;

timeval waitOf(int32_t milliseconds) {
  return timeval{milliseconds / 1000, static_cast<suseconds_t>((milliseconds % 1000) * 1000)};
}

}  // namespace

void DConnection::addAsynValue(int32_t operation, int32_t messageId, void* data) {
  Guard guard(lock);
  if (pendingOperations == nullptr)
    pendingOperations = TevcppObjects::makeTagged<DList>(MEM_DEFAULT);
  auto* pending = static_cast<AsynVal*>(allocTagged(sizeof(AsynVal)));
  *pending = AsynVal{operation, messageId, data};
  pendingOperations->append(pending, DLIST_ASYNVAL);
}

DListItem* DConnection::getMsgItem(int32_t messageId) {
  if (pendingOperations == nullptr) return nullptr;
  for (DListItem* item = pendingOperations->getFirstItem(); item;
       item = pendingOperations->getNextItem())
    if (static_cast<AsynVal*>(item->getPointer())->messageId == messageId) return item;
  return nullptr;
}

void DConnection::freeAsynValue(DListItem* item) {
  auto* pending = static_cast<AsynVal*>(item->getPointer());
  if (pending == nullptr) return;
  if (pending->operation == RES_RENAME)
    delete static_cast<RenameTexts*>(pending->data);
  else
    delete static_cast<SearchPar*>(pending->data);
  pending->data = nullptr;
}

SearchResults* DConnection::getSearchResult(void* message) {
  auto* answer = static_cast<LDAPMessage*>(message);
  auto* results = TevcppObjects::make<SearchResults>();
  if (ds_count_entries(connection, answer) > 0) {
    for (LDAPMessage* entry = ds_first_entry(connection, answer); entry;
         entry = ds_next_entry(connection, entry)) {
      char* dn = ds_get_dn(connection, entry);
      auto* set = TevcppObjects::makeTagged<AttributeSet>(MEM_DEFAULT);
      BerElement* position = nullptr;
      for (char* name = ds_first_attribute(connection, entry, &position); name;
           name = ds_next_attribute(connection, entry, position)) {
        auto* attribute =
            TevcppObjects::makeTagged<Attribute>(MEM_DEFAULT, static_cast<const char*>(name));
        berval** values = ds_get_values_len(connection, entry, name);
        for (berval** value = values; value && *value; ++value)
          attribute->addValueItem(makeBinary((*value)->bv_val, (*value)->bv_len), DLIST_BINARY);
        attribute->setBerVal(values);
        if (!set->add(attribute)) TevcppObjects::destroy(attribute);
        ds_memfree(name);
      }
      if (position != nullptr) ber_free(position, 0);
      results->addEntry(TevcppObjects::makeTagged<DEntry>(MEM_DEFAULT, dn, set));
      ds_memfree(dn);
    }
  } else {
    results->addException(
        TevcppObjects::make<DException>(msg::kCanNotSearch, DEXC_SEARCH, msg::kNoSuchObject));
  }
  ds_msgfree(answer);
  return results;
}

void DConnection::getNULLResult(void* message) {
  // Reading the answer through is what the caller asked for.
  TevcppObjects::destroy(getSearchResult(message));
}

Results* DConnection::getResult(int32_t messageId) { return getResult(messageId, 0); }

Results* DConnection::getResult(int32_t messageId, int32_t milliseconds) {
  const ForwardedStore store{lock, connection};
  if (store) return store->getResult(messageId, milliseconds);
  timeval wait = waitOf(milliseconds);
  LDAPMessage* answer = nullptr;
  std::unique_lock<std::recursive_mutex> guard(lock);
  if (connection == nullptr) return nullptr;
  const int type =
      ds_result(connection, messageId, LDAP_MSG_ALL, milliseconds == 0 ? nullptr : &wait, &answer);
  if (type == 0) return nullptr;
  auto* results = TevcppObjects::make<Results>();
  results->setID(messageId);
  if (type == -1) {
    int code = 0;
    ldap_get_option(ds_client(connection), LDAP_OPT_RESULT_CODE, &code);
    results->setException(TevcppObjects::make<DException>(msg::kCanNotGetResult, DEXC_GET_RESULT,
                                                          ds_classic_code(code)));
    return results;
  }
  if (messageId == -1) results->setID(ldap_msgid(answer));
  const int code = ds_result2error(connection, answer, 0);
  auto failWith = [&](const char* message, int32_t apiCode) {
    if (code != 0) results->setException(TevcppObjects::make<DException>(message, apiCode, code));
  };
  DListItem* pendingItem = getMsgItem(results->getID());
  AsynVal* pending = pendingItem ? static_cast<AsynVal*>(pendingItem->getPointer()) : nullptr;
  bool answerTaken = false;
  switch (type) {
    case LDAP_RES_BIND:
      results->setType(RES_AUTHENTICATE);
      failWith(msg::kCanNotAuthenticate, DEXC_AUTHENTICATE);
      if (code == 0) authenticated = true;
      break;
    case LDAP_RES_SEARCH_ENTRY:
    case LDAP_RES_SEARCH_RESULT:
    case LDAP_RES_MODRDN:
      if (pending == nullptr) {
        const bool rename = type == LDAP_RES_MODRDN;
        results->setType(rename ? RES_RENAME : RES_SEARCH);
        failWith(rename ? msg::kCanNotRename : msg::kCanNotSearch,
                 rename ? DEXC_RENAME : DEXC_SEARCH);
        break;
      }
      results->setType(pending->operation);
      if (pending->operation == RES_RENAME) {
        failWith(msg::kCanNotRename, DEXC_RENAME);
        if (code == 0) {
          const RenameTexts texts = *static_cast<RenameTexts*>(pending->data);
          guard.unlock();
          DException* failure = nullptr;
          moveEntry(texts.dn.c_str(), texts.newRdn.c_str(), texts.newParent.c_str(), &failure);
          guard.lock();
          results->setException(failure);
          pendingItem = getMsgItem(results->getID());
        }
      } else if (code != 0) {
        failWith(msg::kCanNotSearch, DEXC_SEARCH);
      } else {
        results->setSearchResult(getSearchResult(answer));
        answerTaken = true;
        if (pending->operation == RES_READ) {
          DElement* element = results->searchResult->detachFirstElement();
          if (element != nullptr && element->getType() == DELEMENT_ENTRY)
            results->setReadResult(static_cast<DEntry*>(element));
          else
            results->setException(static_cast<DException*>(element));
        }
      }
      if (pendingItem != nullptr) {
        freeAsynValue(pendingItem);
        pendingOperations->removeIt();
      }
      break;
    case LDAP_RES_MODIFY:
      results->setType(RES_MODIFY);
      failWith(msg::kCanNotModify, DEXC_MODIFY);
      break;
    case LDAP_RES_ADD:
      results->setType(RES_ADD);
      failWith(msg::kCanNotAdd, DEXC_ADD);
      break;
    case LDAP_RES_DELETE:
      results->setType(RES_REMOVE);
      failWith(msg::kCanNotRemove, DEXC_REMOVE);
      break;
    default:
      results->setType(RES_UNKNOWN);
      failWith(msg::kCanNotGetResult, DEXC_GET_RESULT);
      break;
  }
  if (!answerTaken) ds_msgfree(answer);
  return results;
}
