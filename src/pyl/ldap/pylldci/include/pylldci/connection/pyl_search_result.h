// The result of a directory connection's last search. It owns a storage of
// one of two kinds: LdapEntriesStorage keeps the LDAP result message and
// reads entries on demand; FileEntriesStorage keeps free-form copies of the
// flat-file objects found. Arrays and the entry handed out stay valid until
// the next search, the next call of the same operation or the destruction.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "pylldci/entry_model/pyl_free_form.h"
#include "pylldci/flat_file/pyl_llist.h"
#include "pylldci_export.h"

struct st_ldapcext;
struct ldapmsg;
class FFObject;

// A list of flat-file objects (FFObject pointers, not owned).
class PYLLDCI_EXPORT FFObjectLList : public pylLList {};

class PYLLDCI_EXPORT EntriesStorage {
 public:
  EntriesStorage() = default;
  virtual ~EntriesStorage();
  EntriesStorage(const EntriesStorage&) = delete;
  EntriesStorage& operator=(const EntriesStorage&) = delete;

  virtual int CountEntries() = 0;
  // The first cn of every entry (the empty text for none) and the DN of
  // every entry, each array ended by a null slot; null when it cannot be
  // built.
  virtual char** getCNs() = 0;
  virtual char** getDNs() = 0;
  // A new storage holding copies of this one's entries, at *destination.
  virtual void CopyTo(EntriesStorage** destination) const = 0;
  virtual pylFreeFormImpl& operator[](int position) = 0;
  void CNstorageFree();
  void DNstorageFree();

 protected:
  // Replaces the array by new[] copies of texts and a null slot.
  static char** buildArray(char**& array, const std::vector<std::string>& texts);
  static void freeArray(char**& array);

  pylFreeFormImpl held_;
  char** cns_ = nullptr;
  char** dns_ = nullptr;
};

class PYLLDCI_EXPORT LdapEntriesStorage : public EntriesStorage {
 public:
  LdapEntriesStorage() = default;
  // Takes over the result message.
  LdapEntriesStorage(st_ldapcext* ld, ldapmsg* message);
  ~LdapEntriesStorage() override;

  int CountEntries() override;
  char** getCNs() override;
  char** getDNs() override;
  // The copy is a file storage of free-form copies of the entries.
  void CopyTo(EntriesStorage** destination) const override;
  // Beyond the count: the entry held before; at the count: an empty entry;
  // a negative position: the first entry.
  pylFreeFormImpl& operator[](int position) override;
  void StorageFree();

 private:
  template <class Text>
  char** collect(char**& array, Text text);

  st_ldapcext* ld_ = nullptr;
  ldapmsg* message_ = nullptr;
};

class PYLLDCI_EXPORT FileEntriesStorage : public EntriesStorage {
 public:
  FileEntriesStorage() = default;
  explicit FileEntriesStorage(const FFObjectLList& objects);
  explicit FileEntriesStorage(std::vector<std::unique_ptr<pylFreeFormImpl>> entries);
  FileEntriesStorage(const FileEntriesStorage& other);
  FileEntriesStorage& operator=(const FileEntriesStorage& other);
  ~FileEntriesStorage() override;

  int CountEntries() override { return count_; }
  char** getCNs() override;
  char** getDNs() override;
  void CopyTo(EntriesStorage** destination) const override;
  // An empty entry outside 0 to count - 1.
  pylFreeFormImpl& operator[](int position) override;

 private:
  std::vector<std::unique_ptr<pylFreeFormImpl>> entries_;
  int count_ = 0;
};

class PYLLDCI_EXPORT LdapSearchResult {
 public:
  LdapSearchResult() = default;
  ~LdapSearchResult();
  LdapSearchResult(const LdapSearchResult& other);
  LdapSearchResult& operator=(const LdapSearchResult& other);

  // The result of an LDAP search; the message is taken over.
  void UpdateSearchResult(st_ldapcext* ld, ldapmsg* message);
  // Copies of the objects of a flat-file search.
  void UpdateSearchResult(const FFObjectLList& objects);
  int CountEntries() const;
  char** getCNs();
  char** getDNs();
  // The entry at the position; an empty entry without a search.
  pylFreeFormImpl& operator[](int position) const;

 private:
  std::unique_ptr<EntriesStorage> storage_;
  mutable pylFreeFormImpl empty_;
};
