// The process store, its object list and its DN and parent indexes.
#include "pylldci/flat_file/flat_file_db.h"

#include <new>

#include "entry_model/control_block.h"
#include "ldapcore/dn.h"
#include "pylldci/flat_file/ff_filter.h"
#include "pylxtra/pyl_error_codes.h"
#include "pylxtra/pyl_trace.h"

// Keeps one store per process: a doubly linked list that owns the objects, plus three indexes that
// only point at them, by DN, by parent and by root-first path. Adding links an object and then
// indexes it, removal undoes both, and a rename takes the object out of the indexes while its DN
// changes. The sequence number given at linking lets the parent and path lookups be tied back to
// store order.
PYL_TRACE_UNIT("pyllbff");

namespace {

constexpr const char* kUnit = "pyllbff";
FlatFileDB* instance_ = nullptr;
constexpr char kPathSeparator = '\x01';  // escaped wherever a DN holds it

// The RDNs of a normalised DN from the root down, kPathSeparator between.
std::string pathKeyOf(const std::string& normal) {
  std::string path;
  size_t end = normal.size();
  // Walks from the end, so "cn=a,ou=b,o=c" gives o=c, ou=b, cn=a with a separator between them,
  // and an entry's descendants share its path as a prefix.
  for (size_t i = normal.size(); i-- > 0;) {
    size_t backslashes = 0;
    while (i > backslashes && normal[i - backslashes - 1] == '\\') ++backslashes;
    // A comma after an odd run of backslashes is escaped and belongs to the RDN; after an even
    // run, the backslashes escape each other and the comma separates.
    if (normal[i] != ',' || backslashes % 2 == 1) continue;
    path.append(normal, i + 1, end - i - 1);
    path += kPathSeparator;
    end = i;
  }
  path.append(normal, 0, end);
  return path;
}

}  // namespace

FFScanContext::FFScanContext() = default;
FFScanContext::~FFScanContext() = default;

// Once a store exists the arguments are ignored and that store is returned. A failed load deletes
// the new store and yields null, so a later call can try again.
FlatFileDB* FlatFileDB::Instance(PYLXCTL* ctl, const char* path, const char* backupPath) {
  if (instance_) return instance_;
  auto* store = new (std::nothrow) FlatFileDB;
  if (!store) return nullptr;
  instance_ = store;
  if (!store->Load(ctl, path, backupPath)) {
    PYL_TRACE_FUNCTION("(%p)", static_cast<void*>(ctl));
    PYL_TRACE_NOTE("%s", "Deleting instance_ !!!");
    DeleteInstance();
  }
  return instance_;
}

FlatFileDB* FlatFileDB::GetFFPtr() { return instance_; }

void FlatFileDB::DeleteInstance() {
  FlatFileDB* store = instance_;
  instance_ = nullptr;
  delete store;
}

FlatFileDB::~FlatFileDB() {
  // Saving must come before the objects are freed, since it walks the list. A store that never
  // finished loading is not saved, which keeps a partial read from replacing the file.
  if (loaded_) Save(false, nullptr);
  while (head_) {
    FFObject* next = head_->next_;
    delete head_;
    head_ = next;
  }
  if (instance_ == this) instance_ = nullptr;
}

FFObject* FlatFileDB::FindObject(const char* dn) const {
  if (!dn || !index_) return nullptr;
  return static_cast<FFObject*>(index_->getHashEntry(ldapcore::dnKey(dn).c_str()));
}

void FlatFileDB::index(FFObject* object) {
  const char* dn = object->getDn();
  if (!dn || !index_) return;
  object->indexKey_ = ldapcore::dnKey(dn);
  object->parentKey_ = ldapcore::dnKey(ldapcore::parentOf(dn));
  // An object that cannot be indexed stays in the list: scans still reach it, but lookups by DN do
  // not.
  if (index_->addHashEntry(object->indexKey_.c_str(), object) != 0) return;
  try {
    object->pathKey_ = pathKeyOf(object->indexKey_);
    children_[object->parentKey_][object->sequence_] = object;
    byPath_.emplace(object->pathKey_, object);
  } catch (const std::bad_alloc&) {
    index_->deleteHashEntry(object->indexKey_.c_str());
    return;
  }
  // Set only when all three indexes hold the object; unindex does nothing without it.
  object->indexed_ = true;
}

// Drops the object's own entries, leaving others under the same DN.
void FlatFileDB::unindex(FFObject* object) {
  if (!object->indexed_) return;
  object->indexed_ = false;
  // Passing the object as well as the key matters because a loaded file may hold several objects
  // with one DN.
  if (index_) index_->deleteHashEntry(object->indexKey_.c_str(), object);
  auto [first, last] = byPath_.equal_range(object->pathKey_);
  for (auto it = first; it != last; ++it) {
    if (it->second != object) continue;
    byPath_.erase(it);
    break;
  }
  auto siblings = children_.find(object->parentKey_);
  if (siblings == children_.end()) return;
  siblings->second.erase(object->sequence_);
  if (siblings->second.empty()) children_.erase(siblings);
}

void FlatFileDB::link(FFObject* object) {
  object->next_ = nullptr;
  object->prev_ = tail_;
  if (tail_)
    tail_->next_ = object;
  else
    head_ = object;
  tail_ = object;
  // Numbers only grow and objects are only appended, so ascending sequence is the same as list
  // order.
  object->sequence_ = nextSequence_++;
  ++count_;
}

// On true the store owns the object; on false the caller still does and must free it.
bool FlatFileDB::AddObject(PYLXCTL* ctl, FFObject* object) {
  if (!object) return false;
  // Duplicates are refused only outside loading. Those read from the file are all kept, and
  // FindObject then answers the earliest one.
  if (!loading_ && object->getDn() && FindObject(object->getDn())) {
    pylldci::recordError(ctl, PYLRC_LDIF_ADD_FAILURE, PYLOPTYPE_LDIF, PYLRC_LDIF_ADD_FAILURE, 1,
                         "Attempted to add duplicate object", __LINE__, kUnit);
    return false;
  }
  link(object);
  modified_ = true;
  index(object);
  return true;
}

bool FlatFileDB::RemoveObject(FFObject* object) {
  if (!object || object->isIncomplete()) return false;
  bool inStore = object->indexed_;
  // An indexed object is known to be in the list, so only an unindexed one costs a walk.
  for (FFObject* o = head_; o && !inStore; o = o->next_) inStore = o == object;
  if (!inStore) return false;
  if (object->prev_)
    object->prev_->next_ = object->next_;
  else
    head_ = object->next_;
  if (object->next_)
    object->next_->prev_ = object->prev_;
  else
    tail_ = object->prev_;
  unindex(object);
  delete object;
  --count_;
  modified_ = true;
  return true;
}

bool FlatFileDB::RenameObject(PYLXCTL* ctl, FFObject* object, const char* oldRdn, const char* oldDn,
                              const char* newRdn, const char* newDn) {
  if (!object || !oldRdn || !oldDn || !newRdn || !newDn || !object->cnAttr_ || !object->dnAttr_)
    return false;
  auto* cn = new (std::nothrow) FFAttribute("cn", newRdn);
  auto* dn = new (std::nothrow) FFAttribute("dn", newDn);
  // Both attributes are built before anything changes, so running out of memory here leaves the
  // object as it was.
  if (!cn || !dn || !cn->getName() || !dn->getName()) {
    delete cn;
    delete dn;
    return false;
  }
  // Must run while the stored keys still describe the old DN, as index() overwrites them below.
  unindex(object);
  FFAttribute* oldCn = object->cnAttr_;
  FFAttribute* oldDnAttribute = object->dnAttr_;
  object->cnAttr_ = nullptr;
  object->dnAttr_ = nullptr;
  object->RemoveAttribute(oldCn);
  object->RemoveAttribute(oldDnAttribute);
  // The old parent goes too, so that scans see only the new place.
  if (object->parentAttr_) object->RemoveAttribute(object->parentAttr_);
  object->AddAttribute(ctl, cn);
  object->AddAttribute(ctl, dn);
  index(object);
  modified_ = true;
  return true;
}

std::vector<FFObject*> FlatFileDB::Children(const char* dn) const {
  std::vector<FFObject*> found;
  if (!dn) return found;
  auto siblings = children_.find(ldapcore::dnKey(dn));
  if (siblings == children_.end()) return found;
  found.reserve(siblings->second.size());
  for (const auto& [sequence, object] : siblings->second) found.push_back(object);
  return found;
}

std::vector<FFObject*> FlatFileDB::Subtree(const char* dn) const {
  std::vector<FFObject*> found;
  if (!dn) return found;
  std::string base = pathKeyOf(ldapcore::dnKey(dn));
  // Keyed by sequence, this turns path order into store order and drops an object that both loops
  // meet.
  std::map<uint64_t, FFObject*> ordered;
  auto [first, last] = byPath_.equal_range(base);
  for (auto it = first; it != last; ++it) ordered.emplace(it->second->sequence_, it->second);
  // The separator keeps the base o=c from also taking in o=cd. An empty base gives an empty
  // prefix, which every path matches.
  std::string below = base.empty() ? std::string() : base + kPathSeparator;
  for (auto it = byPath_.lower_bound(below);
       it != byPath_.end() && it->first.compare(0, below.size(), below) == 0; ++it)
    ordered.emplace(it->second->sequence_, it->second);
  found.reserve(ordered.size());
  for (const auto& [sequence, object] : ordered) found.push_back(object);
  return found;
}
