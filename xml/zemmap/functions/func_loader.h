// ZemFunLoader: which user function a name in a map stands for. A name is
// looked up in the default library "zemfun", then in the libraries stored
// in the map's namespace, then in each enclosing namespace up to the root;
// the nearest namespace that declares it wins, and of two libraries of one
// namespace the one listed later. Which names a namespace's libraries
// declare is cached per namespace until the repository counts a change;
// each library actually used is loaded once and kept for the process.
// One per process, owned by the function registry; every lookup runs under
// its lock, calls of the functions found do not.
#pragma once
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <utility>

#include "vobcore/count_ref.h"
#include "vobcore/id.h"

class VobFuncLibDef;
class VobObject;
class VobRepInterface;
class ZemMpUserFunc;
class ZemUserFuncLib;

class ZemFunLoader {
 public:
  static constexpr const char* kDefaultLibrary = "zemfun";

  ZemFunLoader();
  ZemFunLoader(const ZemFunLoader&) = delete;
  ZemFunLoader& operator=(const ZemFunLoader&) = delete;
  ~ZemFunLoader();

  // The user function of the name for a map of the namespace. With
  // definitionsOnly (a cache that keeps nothing: validation) libraries
  // loaded from now on are built from their stored definitions. Raises
  // 20001 "Unknown function '%s'." when no library declares it, 20017 when
  // a library cannot be loaded or does not match its definition.
  ZemMpUserFunc& getFun(const std::u16string& name, VobRepInterface& repository,
                        const VobId& nameSpace, bool caseInsensitive, bool definitionsOnly);
  // Runs Term of every loaded library (they stay loaded).
  void termLibraries();

 private:
  struct Node;
  struct IdHash {
    size_t operator()(const VobId& id) const { return id.hash(); }
  };

  Node& findNsNode(VobRepInterface& repository, const VobId& id, VobId* rangeTop);
  void disperseFuncLibNames(VobRepInterface& repository, const VobId& from, const VobId& to,
                            Node& start);
  void addFunLibToNode(const VobFuncLibDef& lib, Node& start);
  ZemMpUserFunc* findFuncImpl(const std::u16string& name, Node& start, bool caseInsensitive);
  ZemUserFuncLib& loadUFLib(const std::string& name, const VobFuncLibDef& def);
  ZemUserFuncLib* defaultLibrary();

  std::recursive_mutex lock_;
  std::unordered_map<VobId, std::unique_ptr<Node>, IdHash> nodes_;
  std::map<std::string, std::unique_ptr<ZemUserFuncLib>> libraries_;
  std::unique_ptr<ZemUserFuncLib> default_;
  bool defaultFailed_ = false;
  int lastModsCount_ = 0;
  bool definitionsOnly_ = false;
};
