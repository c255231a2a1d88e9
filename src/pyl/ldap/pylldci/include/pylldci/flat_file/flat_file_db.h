// FlatFileDB: the process's in-memory store of one LDIF file. Objects keep
// the order they were added in (file order, then later additions; a rename
// keeps the place). Objects are indexed by normalised DN and under their
// parent's normalised DN, so look-ups, additions, removals, renames and
// scoped searches cost the same whatever the store's size. Every change is
// written back by Save, which replaces the file only once the new one is
// complete on disk.
//
// Not safe for concurrent use: callers hold lock 3 of the lock table from
// their first store call to their last, scans included.
#pragma once

#include <cstdint>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "pylldci/flat_file/ff_object.h"
#include "pylldci/flat_file/pyl_hashtable.h"
#include "pylldci_export.h"

struct PYLXCTL;
class FFFilter;
namespace ldapcore {
struct LdifRecord;
}

struct FFPredicate {
  std::string name;
  std::string value;
  bool set = false;
  bool nameHasWildcards = false;
  bool valueHasWildcards = false;
};

// One running object scan, owned by the caller.
struct PYLLDCI_EXPORT FFScanContext {
  FFScanContext();
  ~FFScanContext();
  FFScanContext(const FFScanContext&) = delete;
  FFScanContext& operator=(const FFScanContext&) = delete;

  class FlatFileDB* store = nullptr;
  FFObject* current = nullptr;
  int32_t wantedType = -1;
  int32_t predicateCount = 0;
  bool typeRestricted = false;
  FFPredicate predicates[6];
  std::unique_ptr<FFFilter> filter;
  bool filterMode = false;
};

class PYLLDCI_EXPORT FlatFileDB {
 public:
  // Largest record the loader accepts, and the file it accepts with it.
  static constexpr size_t kMaxRecordBytes = 16 * 1024 * 1024;

  // The process's store; made and loaded from path when there is none. A
  // store that fails to load is destroyed and null returned.
  static FlatFileDB* Instance(PYLXCTL* ctl, const char* path, const char* backupPath);
  static FlatFileDB* GetFFPtr();
  // Destroys the process's store (saving it first when modified).
  static void DeleteInstance();

  FlatFileDB() = default;
  ~FlatFileDB();
  FlatFileDB(const FlatFileDB&) = delete;
  FlatFileDB& operator=(const FlatFileDB&) = delete;

  bool connected() const { return loaded_; }
  bool Load(PYLXCTL* ctl, const char* path, const char* backupPath);
  // Reads LDIF records from an open stream (LF or CR LF lines).
  bool LoadStream(PYLXCTL* ctl, std::FILE* in);
  // Writes the file when forced or modified; false when it was not written
  // whole, and then the previous file is left as it was.
  bool Save(bool force, PYLXCTL* ctl);
  // Keeps the previous file at the backup path once per store.
  bool PrepareWrite(PYLXCTL* ctl);

  // Appends an object (now owned); refuses a DN already present.
  bool AddObject(PYLXCTL* ctl, FFObject* object);
  // Unlinks and destroys an object of the store; refuses an incomplete one.
  bool RemoveObject(FFObject* object);
  // Gives the object a new cn and dn.
  bool RenameObject(PYLXCTL* ctl, FFObject* object, const char* oldRdn, const char* oldDn,
                    const char* newRdn, const char* newDn);
  // The first object added under the DN (compared as normalised DNs).
  FFObject* FindObject(const char* dn) const;
  // The objects right below dn, and dn with everything below it, in store
  // order.
  std::vector<FFObject*> Children(const char* dn) const;
  std::vector<FFObject*> Subtree(const char* dn) const;

  // A scan by type (-1: any) and up to five name/value predicates (a null
  // value stands for "*"); an object is answered when as many of its
  // attributes match some predicate as there are predicates.
  void StartObjectScan(FFScanContext& scan, int32_t type, const char* n1 = nullptr,
                       const char* v1 = nullptr, const char* n2 = nullptr, const char* v2 = nullptr,
                       const char* n3 = nullptr, const char* v3 = nullptr, const char* n4 = nullptr,
                       const char* v4 = nullptr, const char* n5 = nullptr,
                       const char* v5 = nullptr);
  // A scan by search filter; an invalid filter answers nothing.
  void StartObjectScan(FFScanContext& scan, const char* filter);
  FFObject* NextObject(FFScanContext& scan);
  FFObject* NextObjectWithFilter(FFScanContext& scan);
  void EndObjectScan(FFScanContext& scan);
  FFObject* FirstObject(int32_t type, const char* n1 = nullptr, const char* v1 = nullptr);
  static void setpredicate(FFScanContext& scan, int slot, const char* name, const char* value);

  // The store's word-wise wildcard matcher (ff_wildcard.h).
  static bool substringwithwildcards(const char* subject, size_t subjectLength, const char* pattern,
                                     size_t patternLength);

  // Builds one object of one LDIF record and adds it. A record from which
  // no DN can be read is reported with the file and its first line, and
  // left out: written back it could not be read again.
  bool cacheone(PYLXCTL* ctl, const ldapcore::LdifRecord& record);

  FFObject* head() const { return head_; }
  int32_t count() const { return count_; }
  bool modified() const { return modified_; }
  const std::string& path() const { return path_; }

 private:
  bool predicatesMatch(FFScanContext& scan, FFObject* object);
  void link(FFObject* object);
  void index(FFObject* object);
  void unindex(FFObject* object);
  bool writeObjects(PYLXCTL* ctl, std::FILE* out);

  std::unique_ptr<pylHashtable> index_ = std::make_unique<pylHashtable>(64);
  // Objects under the normalised DN of their parent, by store order.
  std::unordered_map<std::string, std::map<uint64_t, FFObject*>> children_;
  // Objects by their RDNs from the root down, so a subtree is one range.
  std::multimap<std::string, FFObject*> byPath_;
  bool loaded_ = false;
  std::string path_;
  std::string backupPath_;
  FFObject* head_ = nullptr;
  FFObject* tail_ = nullptr;
  int32_t count_ = 0;
  uint64_t nextSequence_ = 0;
  bool modified_ = false;
  bool backupDone_ = false;
  // Store records loaded with duplicates must not lose objects on save.
  bool loading_ = false;
  // The file line where the record being loaded begins, for reports.
  size_t recordLine_ = 0;
};
