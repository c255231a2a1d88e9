// The one entry point of the LDAP object API: a connection to an LDAP
// server, a list of servers (given or published in DNS), or the LDIF file
// store, chosen by the URL; and the factory of every value class.
//
// Every operation that can fail takes a last DException** (or null): null
// on success, a new error on failure, freed with deleteObject. Nothing is
// thrown. Objects handed out are freed with deleteObject, texts with
// freeString.
#pragma once

#include <cstdint>
#include <mutex>
#include <string>

#include "tevcpp/attribute.h"
#include "tevcpp/attribute_set.h"
#include "tevcpp/comparator.h"
#include "tevcpp/dexception.h"
#include "tevcpp/dlist.h"
#include "tevcpp/entry.h"
#include "tevcpp/memory.h"
#include "tevcpp/modification.h"
#include "tevcpp/results.h"
#include "tevcpp/search_constraints.h"
#include "tevcpp/search_results.h"
#include "tevcpp_export.h"

struct DS_LDAP;
struct ldapmod;
struct SearchPar;
class FFConnection;

// Option numbers of setOption and getOption.
enum DConnectionOption : int32_t { DCONN_OPT_MAX_RESULTS = 0, DCONN_OPT_TIME_LIMIT = 1 };

// Search scopes; a negative scope (-3 to -1) runs the search and discards
// its answer.
enum DSearchScope : int32_t { DSCOPE_BASE = 0, DSCOPE_ONE_LEVEL = 1, DSCOPE_SUBTREE = 2 };

class TEVCPP_EXPORT DConnection {
 public:
  DConnection();
  // Stores host and port (389 for 0); opens nothing.
  DConnection(const char* host, int32_t port);
  ~DConnection();
  DConnection(const DConnection&) = delete;
  DConnection& operator=(const DConnection&) = delete;

  // Opens the directory a URL names: "LDAP://" (a ';'-separated list),
  // "DNS:" name, "FILE:///" path, or a plain host; then binds anonymously.
  void connect(const char* url, int32_t port, DException** error);
  void connect(const char* url, int32_t port, const char* dn, const char* password,
               DException** error);
  void authenticate(const char* dn, const char* password, DException** error);
  void authenticate(int32_t method, const char* dn, const char* password, DException** error);
  int32_t authenticate_asyn(const char* dn, const char* password, DException** error);
  int32_t authenticate_asyn(int32_t method, const char* dn, const char* password,
                            DException** error);
  void disconnect(DException** error);
  bool isConnected();
  bool isAuthenticated();
  // New copies; free with freeString.
  char* getAuthenticationDN();
  char* getAuthenticationPassword();

  // The URL element in use, with the server as the handle reports it and
  // the element's tail (such as a base DN); owned by the connection and
  // valid until the next getHost.
  const char* getHost();
  // The URL text as last given, owned by the connection.
  const char* getHostUrl() const { return hostUrl; }
  int32_t getPort();
  // 1 once after the server list moved to another server.
  int32_t isHostChanged();
  // 1 when the directory changed since the last check.
  int32_t isChanged();
  int32_t getModCount();

  void enableCache(int32_t timeout, int32_t maxMemory, DException** error);
  void disableCache();
  void setTimeout(int32_t seconds, DException** error);
  // Bounds, on a direct connection to one server, the connect and each
  // wait for an answer (0, the default: no bound). It holds for the open
  // connection and for later connects; an operation that runs out fails
  // with the client's time-out code.
  void setOperationTimeout(int32_t seconds);
  void setOption(int32_t option, int32_t value);
  int32_t getOption(int32_t option);
  SearchConstraints* getSearchConstraints();

  // Directory operations. The asynchronous forms return the message id (or
  // -1); their answers are collected with getResult.
  void add(DEntry* entry, DException** error);
  int32_t add_asyn(DEntry* entry, DException** error);
  void modify(const char* dn, Modification* modification, DException** error);
  int32_t modify_asyn(const char* dn, Modification* modification, DException** error);
  void modify(const char* dn, ModificationSet* set, DException** error);
  int32_t modify_asyn(const char* dn, ModificationSet* set, DException** error);
  void remove(const char* dn, DException** error);
  int32_t remove_asyn(const char* dn, DException** error);
  void rename(const char* dn, const char* newRdn, bool deleteOldRdn, DException** error);
  void rename(const char* dn, const char* newRdn, const char* newParent, bool deleteOldRdn,
              DException** error);
  int32_t rename_asyn(const char* dn, const char* newRdn, bool deleteOldRdn, DException** error);
  int32_t rename_asyn(const char* dn, const char* newRdn, const char* newParent, bool deleteOldRdn,
                      DException** error);
  DEntry* read(const char* dn, DException** error);
  DEntry* read(const char* dn, DList* attributeNames, DException** error);
  int32_t read_asyn(const char* dn, DException** error);
  int32_t read_asyn(const char* dn, DList* attributeNames, DException** error);
  SearchResults* search(const char* base, int32_t scope, const char* filter, DList* attributeNames,
                        bool namesOnly, DException** error);
  SearchResults* search(const char* base, int32_t scope, const char* filter, DList* attributeNames,
                        bool namesOnly, SearchConstraints* constraints, DException** error);
  int32_t search_asyn(const char* base, int32_t scope, const char* filter, DList* attributeNames,
                      bool namesOnly, DException** error);
  int32_t search_asyn(const char* base, int32_t scope, const char* filter, DList* attributeNames,
                      bool namesOnly, SearchConstraints* constraints, DException** error);
  bool compare(const char* dn, Attribute* attribute, DException** error);
  // The answer of an asynchronous request (-1: any), waiting at most
  // milliseconds (0: no limit); null on time-out. An answer that cannot
  // come (a request of an earlier or a lost connection, an id never handed
  // out or already collected) is not waited for: a Results of kind
  // RES_UNKNOWN with 613 comes at once, carrying the server-down code
  // (0x51) for a lost request and "no results returned" (0x5E) otherwise.
  // Any answer with nothing sent: null when a time-out was given.
  Results* getResult(int32_t messageId);
  Results* getResult(int32_t messageId, int32_t milliseconds);

  // Factory.
  AttributeSet* newAttributeSet();
  Attribute* newAttribute();
  Attribute* newAttribute(const char* name);
  Attribute* newAttribute(const char* name, Dbinary* value);
  Attribute* newAttribute(const char* name, int value);
  Attribute* newAttribute(const char* name, const char* value);
  DEntry* newDEntry();
  DEntry* newDEntry(const char* dn);
  DEntry* newDEntry(const char* dn, AttributeSet* set);
  DException* newDException();
  DException* newDException(const char* message);
  DException* newDException(const char* message, int32_t code, const char* secondary);
  DException* newDException(const char* message, int32_t code, const char* secondary,
                            const char* text);
  CompareAttrNames* newCompareAttrNames(const char* name);
  CompareAttrNames* newCompareAttrNames(const char* name, bool ascending);
  CompareAttrNames* newCompareAttrNames(DList* names);
  CompareAttrNames* newCompareAttrNames(DList* names, DList* orders, DException** error);
  DList* newDList();
  DListItem* newDListItem();
  DListItem* newDListItem(void* value, int type, void (*freeFunction)(void*));
  Modification* newModification();
  Modification* newModification(int operation, Attribute* attribute);
  ModificationSet* newModificationSet();
  Results* newResults();
  SearchConstraints* newSearchConstraints();
  SearchConstraints* newSearchConstraints(int32_t timeLimit, int32_t maxResults);
  SearchResults* newSearchResults();

  void deleteObject(AttributeSet* object);
  void deleteObject(Attribute* object);
  void deleteObject(DEntry* object);
  void deleteObject(DException* object);
  void deleteObject(CompareAttrNames* object);
  void deleteObject(EntryComparator* object);
  void deleteObject(DList* object);
  void deleteObject(DListItem* object);
  void deleteObject(Modification* object);
  void deleteObject(ModificationSet* object);
  void deleteObject(Results* object);
  void deleteObject(SearchConstraints* object);
  void deleteObject(SearchResults* object);
  // Frees a text the library handed out.
  void freeString(char* text);

  // Host, port, bind DN, flag and limits; never the password.
  char* ToString();

 private:
  void storeHost(const char* text);
  void storeCredentials(const char* dn, const char* password);
  void* ldapClient() const;
  // The request builders run under the lock, which the caller keeps until
  // the request is sent.
  ldapmod** prepareAddRequest(DEntry* entry, struct AttrArray& values, DException** error);
  ldapmod** prepareModifyRequest(const char* dn, ModificationSet* set, struct AttrArray& values,
                                 DException** error);
  SearchPar* prepareSearchRequest(const char* base, int32_t scope, const char* filter,
                                  DList* attributeNames, SearchConstraints* constraints,
                                  DException** error);
  int32_t prepareRenameRequest(const char* dn, const char* newRdn, const char* newParent,
                               DException** error);
  void moveEntry(const char* dn, const char* newRdn, const char* newParent, DException** error);
  // Deletes dn with everything below it.
  void removeTree(const char* dn, DException** error);
  // A set holding the caller's modification without owning it.
  static ModificationSet* singleModificationSet(Modification* modification);
  void addAsynValue(int32_t operation, int32_t messageId, void* data);
  DListItem* getMsgItem(int32_t messageId);
  void freeAsynValue(DListItem* item);
  SearchResults* getSearchResult(void* answer);
  void getNULLResult(void* answer);
  void fillResults(Results* results, void* answer, int32_t type, int32_t code);

  char* host = nullptr;
  int32_t port = 389;
  int32_t operationTimeout = 0;
  char* authenticationDN = nullptr;
  char* authenticationPassword = nullptr;
  char* hostUrl = nullptr;
  char* currentServer = nullptr;
  bool authenticated = false;
  DS_LDAP* connection = nullptr;
  SearchConstraints* searchConstraints = nullptr;
  DList* pendingOperations = nullptr;
  std::recursive_mutex lock;
  char* hostText = nullptr;
};
