// A connection to the LDIF file store: a view of the process-wide tree
// with its own flags, credentials, counters and asynchronous results.
#pragma once

#include <cstdint>
#include <ctime>
#include <deque>
#include <mutex>
#include <string>
#include <string_view>

class Attribute;
class AttributeSet;
class DListItem;
class DEntry;
class DException;
class DList;
class FFNode;
class FFRecord;
class Modification;
class ModificationSet;
class Results;
class SearchConstraints;
class SearchResults;

class FFConnection {
 public:
  FFConnection();
  ~FFConnection();
  FFConnection(const FFConnection&) = delete;
  FFConnection& operator=(const FFConnection&) = delete;

  // Loads the file the URL names, or shares the tree already loaded (read
  // again first when the file changed and the tree holds nothing unsaved).
  void connect(const char* url, int32_t port, DException** error);
  // Saves when this connection changed the tree.
  void disconnect(DException** error);

  void add(DEntry* entry, DException** error);
  void modify(const char* dn, ModificationSet* set, DException** error);
  void modify(const char* dn, Modification* modification, DException** error);
  void remove(const char* dn, DException** error);
  void rename(const char* dn, const char* newRdn, const char* newParent, bool deleteOldRdn,
              DException** error);
  DEntry* read(const char* dn, DList* attributeNames, DException** error);
  SearchResults* search(const char* base, int32_t scope, const char* filter, DList* attributeNames,
                        bool namesOnly, SearchConstraints* constraints, DException** error);
  bool compare(const char* dn, Attribute* attribute, DException** error);
  void authenticate(const char* dn, const char* password, DException** error);

  int32_t add_asyn(DEntry* entry, DException** error);
  int32_t modify_asyn(const char* dn, ModificationSet* set, DException** error);
  int32_t modify_asyn(const char* dn, Modification* modification, DException** error);
  int32_t remove_asyn(const char* dn, DException** error);
  int32_t rename_asyn(const char* dn, const char* newRdn, const char* newParent, bool deleteOldRdn,
                      DException** error);
  int32_t read_asyn(const char* dn, DList* attributeNames, DException** error);
  int32_t search_asyn(const char* base, int32_t scope, const char* filter, DList* attributeNames,
                      bool namesOnly, SearchConstraints* constraints, DException** error);
  int32_t authenticate_asyn(const char* dn, const char* password, DException** error);
  Results* getResult(int32_t messageId, int32_t milliseconds);

  int32_t isChanged();
  int32_t isHostChanged() const { return 0; }
  int32_t getPort() const { return port; }
  const char* getHost() const;
  SearchConstraints* getSearchConstraints() const { return nullptr; }
  void enableCache(int32_t timeout, int32_t maxMemory, DException** error);
  void disableCache() {}
  void setTimeout(int32_t seconds, DException** error);
  void setOption(int32_t /*option*/, int32_t /*value*/) {}
  int32_t getOption(int32_t /*option*/) const { return 0; }
  bool isConnected() const { return authenticated; }
  bool isAuthenticated() const { return authenticated; }
  // New copies, freed by the caller with DConnection::freeString.
  char* getAuthenticationDN() const;
  char* getAuthenticationPassword() const;

 private:
  std::unique_lock<std::recursive_mutex> lockStore() const;
  // add; false when the entry was not added.
  bool addEntry(DEntry* entry, DException** error);
  // add of an entry read from the file, its DN normalized; the record is
  // moved into the tree when it was added.
  bool addRecord(FFRecord& record, DException** error);
  // The checks and the storing that both adds share.
  bool insertRecord(FFRecord& record, DException** error);
  void loadFile(const char* url, DException** error);
  // Before a change: takes the file's write lock and reads the file again
  // when another process saved it since. 0, or the LDAP result that ends
  // the change.
  int32_t prepareWrite();
  bool addPendingEntries(std::deque<FFRecord>& pending, DException** error);
  FFNode* findEntryNode(std::string_view dn) const;
  void clearPendingResults();
  void saveIfDirty(DException** error);
  void changed();
  DEntry* resultEntry(const FFRecord& stored, DList* attributeNames, bool namesOnly) const;
  // Puts entry in the node's place; false, and nothing changed, when the
  // file could not hold it (LDAP_ADMINLIMIT_EXCEEDED).
  static bool replaceEntry(FFNode* node, const DEntry& entry);
  DEntry* makeMonitorEntry() const;
  // Applies one modification to a working copy; the LDAP result of a
  // failure, else 0.
  static int32_t applyModification(DEntry* work, const Modification& modification);
  static void moveToEnd(AttributeSet* set, Attribute* attribute);
  static bool removeEqualValue(Attribute* stored, const DListItem& item);
  bool passwordAccepted(const char* dn, const char* password) const;
  void queueResult(int type, int32_t messageId, DException* error, DEntry* entry,
                   SearchResults* results);
  int32_t queue(int type, DException** error, DException* localError, DEntry* entry = nullptr,
                SearchResults* results = nullptr);

  // Puts the connection's hold on the tree, or lets go of it.
  void holdTree();
  void letGoOfTree();

  bool dirty = false;
  bool authenticated = false;
  bool holdsTree = false;
  int32_t port = 0;
  char* bindDn = nullptr;
  char* bindPassword = nullptr;
  int32_t lastMessageId = 0;
  std::deque<Results*> pendingResults;
  int32_t opsInitiated = 0;
  int32_t connections = 0;
  int32_t modsCompleted = 0;
  int32_t entriesSent = 0;
  int32_t lastSeenMods = 0;
  std::time_t startTime;
};
