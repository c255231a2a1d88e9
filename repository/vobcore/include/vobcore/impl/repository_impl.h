// VobRepositoryImpl: the implementation repository handles share. It is
// the root namespace object and the repository's lookup interface at once;
// it owns the stanza directory, the object cache and the managers, and
// objects attached to it hold a reference to it.
//
// Lock design (one lock per repository, the lookup lock):
// - Cache lookups (load included) and pins of the repository's objects all
//   run under the repository's recursive lookup lock; a factory that pins
//   during a load, or a pin that loads, re-enters it on the same thread.
// - So two threads pinning a cycle from opposite ends take one lock, never
//   two in opposite orders: the second waits until the first has pinned
//   the whole cycle. The lock is never taken while holding another lock of
//   the object model: the object's own mutex (its public object only), the
//   count mutexes, the managers' mutex, the shared-connection mutex, the
//   module list, the stanza directory's and the LDAP adapters' locks are
//   all taken inside it or on their own and are released before returning.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "vobcore/impl/rep_interface.h"
#include "vobcore/namespace_object.h"
#include "vobcore/stanza/stanza_dir.h"

class VobManager;
class VobObjCache;
class VobTypeInfo;

class VOBCORE_EXPORT VobRepositoryImpl : public VobNamespaceImpl, public VobRepInterface {
 public:
  using VobRepInterface::get;

  // Over the directory (owned).
  explicit VobRepositoryImpl(std::unique_ptr<VobStanzaDir> dir);
  // Over a directory made from the settings text (PYLDIR's form); connects
  // to read the node settings.
  explicit VobRepositoryImpl(const std::string& serverData);
  ~VobRepositoryImpl() override;

  // The process-wide implementation built from PYLDIR, with one more
  // reference for the caller.
  static VobCountRef<VobRepositoryImpl> getSharedConnection();
  // A handle's share: the first attaches the root namespace to itself, the
  // last detaches it (and empties the cache unless this is the shared
  // connection). Each drops or takes one reference.
  void share();
  void unshare();
  int sharesCount() const;

  VobCountRef<VobObject> get(const VobId& id) override;
  VobId defaultNamespace() const override;
  int modsCount() override;
  // False only for VOBRC_UNKNOWN_OBJECT.
  bool exists(const VobId& id);
  // The names of the domain's entries in the namespace.
  std::vector<std::u16string> listDomain(const VobId& nameSpace, const VobDomain& domain);
  // The manager of the class, made once by the modules; VOBRC_API_ERROR
  // when no module makes one.
  VobManager& getManager(const VobTypeInfo& type);
  // Empties the cache, then the managers' caches.
  void clearCache();
  // The default namespace for null, else the identifier made absolute.
  VobId checkDefaultNamespace(const VobId& id) const;
  VobStanzaDir& dir() const;
  VobObjCache& cache() const;
  const VobNodeSettings& nodeSettings() const { return m_nodeSettings; }
  // (size, bucket size) of the node record's "entry" line "<name>=%i:%i";
  // out-of-range numbers raise VOBRC_ENV_INVALID.
  std::pair<int, int> getNodeCacheSize(const char* name, int defaultSize,
                                       int defaultBucketSize) const;
  // The lookup lock (see above).
  VobMutex& lookupMutex() const { return m_lookupMutex; }

 protected:
  // The root namespace without directory (for repositories that serve
  // objects from elsewhere); detached.
  VobRepositoryImpl();

 private:
  void init(std::unique_ptr<VobStanzaDir> dir);
  VobCountRef<VobObjectImpl> getFromCache(const VobId& id);

  mutable VobMutex m_lookupMutex;
  std::unique_ptr<VobObjCache> m_cache;
  std::unique_ptr<VobStanzaDir> m_dir;
  std::mutex m_managersMutex;
  std::vector<std::unique_ptr<VobManager>> m_managers;
  int m_sharesCnt = 0;
  VobNodeSettings m_nodeSettings;
};
