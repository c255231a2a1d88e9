// ZemUserFuncLib: one user function library as the engine holds it. Made
// from a library name, it loads the shared library, takes its ZEMFUNLIB
// from "zemFunLibEntry", checks every record and keeps its functions by
// name; every problem goes to the error handler (a thrower ends the
// construction at the first, a collector gathers them). Made from a stored
// definition, it loads nothing and its functions serve compiling and
// validating only. The import utility builds one from a library and takes
// its repository definition (getDef).
#pragma once
#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "vobcore/count_ref.h"
#include "zemconv/zemfunlib.h"
#include "zemconv_export.h"

class VobFuncLibDef;
class VobFunctionDefImpl;
class VobObject;
class VobRc;
class VobSharedLib;
class ZemErrorHandler;
class ZemMpUserFunc;
class ZemUserFuncError;

class ZEMCONV_EXPORT ZemUserFuncLib {
 public:
  // Loads the library of a bare name (lib<name>.so from the project's and
  // the configured plug-in folders; a name with a path is refused).
  ZemUserFuncLib(const char* name, ZemErrorHandler& handler);
  // The import utility's one exception: the library file its user named
  // by path. The library's name is what the engine will load it by:
  // "lib<name>.so" gives <name>.
  struct FromFile {};
  ZemUserFuncLib(FromFile, const char* path, ZemErrorHandler& handler);
  // Functions of a stored definition; an invalid definition raises 21002.
  explicit ZemUserFuncLib(const VobFuncLibDef& def);
  ZemUserFuncLib(const ZemUserFuncLib&) = delete;
  ZemUserFuncLib& operator=(const ZemUserFuncLib&) = delete;
  // Terminates (when an Init succeeded) and unloads.
  ~ZemUserFuncLib();

  // True when the library is ready for calls; the first caller runs Init
  // (serialised; retried after a failure). False with 20002 in rc.
  bool init(VobRc& rc);
  // Runs Term when an Init succeeded.
  void term();
  // The function of a name (optionally in any letter case), or null.
  ZemMpUserFunc* findFunc(const std::u16string& name, bool caseInsensitive) const;
  // The repository definition of the loaded library, built once.
  const VobFuncLibDef& getDef();
  const ZEMFUNLIB* getLibInfo() const { return libInfo_; }
  const std::string& getName() const { return name_; }
  bool isLoaded() const { return library_ != nullptr; }
  // Leaves rc untouched when the loaded library matches the definition,
  // else sets 20017.
  void checkDefCompatibility(VobRc& rc, const VobFuncLibDef& def) const;

  // Reports each invalid function of a stored definition (21002).
  static void validate(const VobFuncLibDef& def, ZemErrorHandler& handler);
  static bool validate(const VobFunctionDefImpl& function);
  static void resetLastError();
  static std::string getLastError();
  // 0x7FFFFFFF for a valid XML name, else the position of the first
  // offending UTF-16 unit (0 for an empty name).
  static uint32_t validateName(const std::u16string& name);
  static uint32_t validateName(const char* name);

 private:
  // Takes the shared library made by open, or reports its load failure.
  template <typename Open>
  void open(Open open, ZemErrorHandler& handler);
  void load(ZemUserFuncError& errors);
  void checkTable(ZemUserFuncError& errors);
  bool checkFunction(ZemUserFuncError& errors, const ZEMFUN& function, uint32_t apiVersion);

  std::map<std::u16string, std::unique_ptr<ZemMpUserFunc>> functions_;
  std::unique_ptr<VobSharedLib> library_;
  VobCountRef<VobObject> def_;
  std::mutex defLock_;
  const ZEMFUNLIB* libInfo_ = nullptr;
  std::string name_;
  std::atomic<bool> initialised_{false};
  std::mutex initLock_;
};
