// VobRepository: what callers hold of a repository. Handles made without
// arguments share one process-wide connection built from PYLDIR; a handle
// made over settings text or a stanza directory has a private one. A
// handle finds objects by identifier, relative ones in the default
// namespace or up the scopes of a context.
#pragma once

#include <memory>
#include <string>
#include <utility>

#include "vobcore/impl/repository_impl.h"

class VOBCORE_EXPORT VobRepository final : public VobRepInterface {
 public:
  VobRepository();
  explicit VobRepository(const std::string& serverData);
  explicit VobRepository(std::unique_ptr<VobStanzaDir> dir);
  VobRepository(const VobRepository& other);
  VobRepository& operator=(const VobRepository& other);
  ~VobRepository();

  using VobRepInterface::get;
  VobCountRef<VobObject> get(const VobId& id) override;
  VobId defaultNamespace() const override;
  int modsCount() override;
  bool exists(const VobId& id);
  // The root namespace.
  VobNamespace& root();
  void clearCache();
  void checkConnect();
  VobManager& getManager(const VobTypeInfo& type);
  const VobNodeSettings& nodeSettings() const;
  std::pair<int, int> getNodeCacheSize(const char* name, int defaultSize,
                                       int defaultBucketSize) const;
  VobRepositoryImpl& impl() const { return *m_impl; }

  // The namespace every repository of the process works in from now on.
  static void overrideDefaultNamespace(const VobId& nameSpace);

 private:
  void init(VobRepositoryImpl* impl);

  VobRepositoryImpl* m_impl = nullptr;
};
