#include "functions/func_loader.h"

#include "userlib/user_func.h"
#include "vobcore/impl/rep_interface.h"
#include "vobmf/func_lib_def.h"
#include "vobutil/error.h"
#include "vobutil/insert.h"
#include "vobutil/rc.h"
#include "vobutil/text_conversion.h"
#include "vobutil/trace_stream.h"
#include "zemconv/user_func_lib.h"
#include "zemdata/conversion.h"
#include "zemutil/error_handler.h"
#include "zemutil/return_codes.h"

RAS1_DEFINE_UNIT("ZEMMAPFL");

namespace {

std::string narrow(const std::u16string& text) {
  return vobToMbcs(text.data(), static_cast<uint32_t>(text.size()), false);
}

bool passes(const VobErrorFull& error) {
  return error.getReturnCode() == ZEMRC_INVALID_MAP || error.getReturnCode() == ZEMRC_FUNCLIB_ERROR;
}

}  // namespace

struct ZemFunLoader::Node {
  using Names = std::map<std::u16string, std::pair<std::string, VobCountRef<VobObject>>>;
  VobId id;
  Node* parent = nullptr;
  std::unique_ptr<Names> names;
};

ZemFunLoader::ZemFunLoader() = default;

// Each library runs its Term as it is destroyed.
ZemFunLoader::~ZemFunLoader() = default;

void ZemFunLoader::termLibraries() {
  std::lock_guard<std::recursive_mutex> guard(lock_);
  for (auto& [name, library] : libraries_) library->term();
  if (default_) default_->term();
}

ZemUserFuncLib* ZemFunLoader::defaultLibrary() {
  if (default_ || defaultFailed_) return default_.get();
  try {
    ZemErrorThrower thrower;
    default_ = std::make_unique<ZemUserFuncLib>(kDefaultLibrary, thrower);
  } catch (const VobErrorFull& error) {
    if (error.getReturnCode() != ZEMRC_FUNCLIB_ERROR) throw;
    defaultFailed_ = true;
  }
  return default_.get();
}

ZemMpUserFunc& ZemFunLoader::getFun(const std::u16string& name, VobRepInterface& repository,
                                    const VobId& nameSpace, bool caseInsensitive,
                                    bool definitionsOnly) {
  VOB_TRACE_ENTRY();
  std::lock_guard<std::recursive_mutex> guard(lock_);
  if (definitionsOnly) definitionsOnly_ = true;
  const int mods = repository.modsCount();
  if (mods != lastModsCount_) {
    nodes_.clear();
    lastModsCount_ = mods;
  }
  if (ZemUserFuncLib* library = defaultLibrary()) {
    if (ZemMpUserFunc* found = library->findFunc(name, caseInsensitive)) return *found;
  }
  ZemMpUserFunc* found = nullptr;
  if (trc.on(VOB_TRACE_DETAIL))
    trc.os(__LINE__) << "Searching function(" << narrow(name) << ")"
                     << " in namespace(" << nameSpace.print() << ")" << std::flush;
  try {
    found = findFuncImpl(name, findNsNode(repository, nameSpace, nullptr), caseInsensitive);
  } catch (const VobErrorFull& error) {
    if (passes(error)) throw;
    // Other repository failures leave the name unknown.
  }
  if (found != nullptr) return *found;
  VobRc rc;
  rc.setRc(ZEMRC_INVALID_MAP,
           VobInsert::subst("Unknown function '%s'.", VobTextInsert(narrow(name))));
  zemThrowRcConv(rc);
}

ZemFunLoader::Node& ZemFunLoader::findNsNode(VobRepInterface& repository, const VobId& id,
                                             VobId* rangeTop) {
  VOB_TRACE_ENTRY();
  if (const auto cached = nodes_.find(id); cached != nodes_.end()) {
    if (trc.on(VOB_TRACE_DETAIL)) trc.os(__LINE__) << "Found node " << id.print() << std::flush;
    return *cached->second;
  }
  auto node = std::make_unique<Node>();
  node->id = id;
  if (trc.on(VOB_TRACE_DETAIL))
    trc.os(__LINE__) << "New namespace node " << id.print() << " allocated." << std::flush;
  VobId ownTop = id;
  VobId* top = rangeTop != nullptr ? rangeTop : &ownTop;
  *top = id;
  if (!id.isRoot()) {
    node->parent = &findNsNode(repository, id.scope(), top);
    if (trc.on(VOB_TRACE_DETAIL))
      trc.os(__LINE__) << "New node " << node->parent->id.print() << " assigned." << std::flush;
  }
  if (rangeTop == nullptr) disperseFuncLibNames(repository, id, *top, *node);
  Node& entered = *node;
  nodes_[id] = std::move(node);
  if (trc.on(VOB_TRACE_DETAIL))
    trc.os(__LINE__) << "New node in node cach for namespace " << id.print() << " added in cache."
                     << std::flush;
  return entered;
}

void ZemFunLoader::disperseFuncLibNames(VobRepInterface& repository, const VobId& from,
                                        const VobId& to, Node& start) {
  VOB_TRACE_ENTRY();
  const std::unique_ptr<VobFuncLibDef::LibList> libs =
      VobFuncLibDef::findLibs(repository, from, to);
  if (trc.on(VOB_TRACE_DETAIL))
    trc.os(__LINE__) << "Count of the user libraries in loaded range: " << libs->size()
                     << std::flush;
  for (const VobCountRef<VobFuncLibDef>& lib : *libs) addFunLibToNode(*lib, start);
}

void ZemFunLoader::addFunLibToNode(const VobFuncLibDef& lib, Node& start) {
  VOB_TRACE_ENTRY();
  const VobId nameSpace = lib.id().scope();
  Node* node = &start;
  while (node != nullptr && !(node->id == nameSpace)) {
    if (node->id.isRoot()) {
      if (trc.on(VOB_TRACE_DETAIL))
        trc.os(__LINE__) << "Root namespace node arrived. The namespace node for specified "
                            "namespace id "
                         << nameSpace.print() << " not found" << std::flush;
      return;
    }
    node = node->parent;
  }
  if (node == nullptr) return;
  if (!node->names) {
    if (trc.on(VOB_TRACE_DETAIL))
      trc.os(__LINE__) << "Allocating FuncNameToLibNameMap for node: " << node->id.print()
                       << std::flush;
    node->names = std::make_unique<Node::Names>();
  }
  const std::string libName = narrow(lib.id().name());
  const VobFuncLibDefImpl::Functions* functions = &lib.funcList();
  const char* from = " from MDR UFL definition for user function library: ";
  if (functions->empty()) {
    // The definition lists nothing: the library file itself tells.
    if (trc.on(VOB_TRACE_DETAIL)) {
      trc.os(__LINE__) << "The function list is absent in MDR UFL definition." << std::flush;
      trc.os(__LINE__) << "Trying to obtain the function library list directly from the user "
                          "function library file."
                       << std::flush;
    }
    functions = &loadUFLib(libName, lib).getDef().funcList();
    from = " from the user function library: ";
  }
  if (trc.on(VOB_TRACE_DETAIL))
    trc.os(__LINE__) << "Count of the functions: " << functions->size() << from << libName
                     << std::flush;
  const VobCountRef<VobObject> held(const_cast<VobFuncLibDef*>(&lib));
  for (const VobFunctionDefImpl& function : *functions) {
    if (trc.on(VOB_TRACE_DETAIL))
      trc.os(__LINE__) << "Adding user function name: " << narrow(function.name()) << " in cach."
                       << std::flush;
    (*node->names)[function.name()] = {libName, held};
  }
}

ZemMpUserFunc* ZemFunLoader::findFuncImpl(const std::u16string& name, Node& start,
                                          bool caseInsensitive) {
  VOB_TRACE_ENTRY();
  const std::u16string upper = caseInsensitive ? vobToUpper(name) : std::u16string();
  for (Node* node = &start; node != nullptr; node = node->parent) {
    if (!node->names) continue;
    const Node::Names::value_type* hit = nullptr;
    if (!caseInsensitive) {
      const auto found = node->names->find(name);
      if (found != node->names->end()) hit = &*found;
    } else {
      for (const auto& entry : *node->names) {
        if (vobToUpper(entry.first) == upper) {
          hit = &entry;
          break;
        }
      }
    }
    if (hit == nullptr) continue;
    if (trc.on(VOB_TRACE_DETAIL))
      trc.os(__LINE__) << "Found function(" << narrow(name) << ") in user function library("
                       << hit->second.first << ")" << std::flush;
    const auto& def = *vobPtrCast<VobFuncLibDef>(hit->second.second.get());
    return loadUFLib(hit->second.first, def).findFunc(name, caseInsensitive);
  }
  return nullptr;
}

ZemUserFuncLib& ZemFunLoader::loadUFLib(const std::string& name, const VobFuncLibDef& def) {
  VOB_TRACE_ENTRY();
  auto loaded = libraries_.find(name);
  if (loaded != libraries_.end() && trc.on(VOB_TRACE_DETAIL))
    trc.os(__LINE__) << "Found the user function library: " << name
                     << " in cach of loading libraries." << std::flush;
  if (loaded == libraries_.end()) {
    if (trc.on(VOB_TRACE_DETAIL))
      trc.os(__LINE__) << "Loadind the user function library: " << name << std::flush;
    std::unique_ptr<ZemUserFuncLib> library;
    if (definitionsOnly_ && !def.funcList().empty()) {
      library = std::make_unique<ZemUserFuncLib>(def);
    } else {
      ZemErrorThrower thrower;
      library = std::make_unique<ZemUserFuncLib>(name.c_str(), thrower);
    }
    loaded = libraries_.emplace(name, std::move(library)).first;
  }
  VobRc rc;
  loaded->second->checkDefCompatibility(rc, def);
  if (rc.isError()) zemThrowRcConv(rc);
  return *loaded->second;
}
