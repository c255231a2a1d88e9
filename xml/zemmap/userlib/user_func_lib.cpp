// Loading a user function library and checking what it declares.
#include "zemconv/user_func_lib.h"

#include <set>
#include <string_view>

#include "userlib/guarded_call.h"
#include "userlib/handle_bridge.h"
#include "userlib/record_text.h"
#include "userlib/user_func.h"
#include "userlib/user_func_error.h"
#include "userlib/value_types.h"
#include "vobmf/func_lib_def.h"
#include "vobutil/error.h"
#include "vobutil/insert.h"
#include "vobutil/rc.h"
#include "vobutil/shared_lib.h"
#include "vobutil/text_conversion.h"
#include "vobutil/trace_stream.h"
#include "zemutil/error_handler.h"
#include "zemutil/error_raise.h"
#include "zemutil/return_codes.h"

RAS1_DEFINE_UNIT("ZEMMAPFL");

namespace {

// The one symbol a library has to export under exactly this name; everything else is reached
// through the table it hands out.
constexpr const char* kEntryName = "zemFunLibEntry";

// The position counts from zero, so a name with a wrong first character is reported at position 0.
std::string badName(const char* record, uint32_t position) {
  return VobInsert::subst("%s::%s has an invalid value. Wrong function name syntax at position %s.",
                          VobTextInsert(record), VobTextInsert("Name"), VobIntInsert(position));
}

// The file-name part: what follows the last separator.
std::string fileName(const std::string& path) {
  // Both kinds of slash count as separators on every platform.
  const size_t slash = path.find_last_of("/\\");
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The name the engine loads a library file by: lib<name>.so gives <name>;
// another file keeps its name.
std::string bareNameOf(const std::string& file) {
  // "libstr.so" gives "str". "lib.so" is kept whole, since nothing would remain between prefix and
  // suffix, and so is "libstr.so.1", which does not end in the suffix.
  constexpr std::string_view prefix = "lib", suffix = ".so";
  if (file.size() > prefix.size() + suffix.size() && file.starts_with(prefix) &&
      file.ends_with(suffix))
    return file.substr(prefix.size(), file.size() - prefix.size() - suffix.size());
  return file;
}

}  // namespace

// Loads by name; the loader gets the name as passed, while messages and lookups use only its file
// part. With a handler that collects errors the object exists even after a failed load, so the
// caller has to look at the handler.
ZemUserFuncLib::ZemUserFuncLib(const char* name, ZemErrorHandler& handler) {
  VOB_TRACE_ENTRY(<< "name(" << vobTraceStr(name) << ") ");
  if (name == nullptr) zemThrowCheck("name", __LINE__, "zemmapfl");
  name_ = fileName(name);
  open([name] { return std::make_unique<VobSharedLib>(name); }, handler);
}

// Loads exactly this file. Its name is reduced to the bare form, so "libstr.so" opened by path is
// known as "str", just as when it is opened by that name.
ZemUserFuncLib::ZemUserFuncLib(FromFile, const char* path, ZemErrorHandler& handler) {
  VOB_TRACE_ENTRY(<< "path(" << vobTraceStr(path) << ") ");
  if (path == nullptr) zemThrowCheck("path", __LINE__, "zemmapfl");
  name_ = bareNameOf(fileName(path));
  open([path] { return std::make_unique<VobSharedLib>(VobSharedLib::FromFile{}, path); }, handler);
}

// The way of opening is passed in so that both constructors share the error handling. The name
// must be set before this runs, because the error reporter takes it here.
template <typename Open>
void ZemUserFuncLib::open(Open open, ZemErrorHandler& handler) {
  ZemUserFuncError errors(handler, name_);
  try {
    library_ = open();
  } catch (const VobErrorFull& error) {
    // The loader's error keeps its details and only gets the return code of function library
    // errors. The caught object is const, hence the copy.
    VobErrorFull failure(error);
    failure.setReturnCode(ZEMRC_FUNCLIB_ERROR, "ZEMRC_FUNCLIB_ERROR");
    handler.handleError(failure);
    return;
  }
  load(errors);
}

// Finds the entry function, runs it and takes over the table it returns. Each failure is reported
// and ends the load before libInfo_ is set, so later code can take a set libInfo_ as proof that
// the entry function succeeded.
void ZemUserFuncLib::load(ZemUserFuncError& errors) {
  ZEMFUNENTRY entry = nullptr;
  try {
    entry = reinterpret_cast<ZEMFUNENTRY>(library_->getFuncAddress(kEntryName));
  } catch (const VobError& error) {
    errors.library(VobInsert::subst(error.getPosition() == VobSharedLib::kNotCode
                                        ? "The entry function '%s' is not a function."
                                        : "The entry function '%s' was not found.",
                                    VobTextInsert(kEntryName)));
    return;
  }
  // Ensures that the user message reported for a FALSE return comes from this entry call.
  resetLastError();
  // Starts as null so that an entry function which returns TRUE without giving a table is noticed
  // below.
  ZEMFUNLIB* info = nullptr;
  int32_t entered = 0;
  std::string thrown;
  if (!zemUfGuardedCall([&] { return entry(&info); }, entered, thrown)) {
    errors.library("Entry function threw an exception" + thrown + ".");
    return;
  }
  if (entered == 0) {
    errors.library("Entry function returned FALSE.", getLastError());
    return;
  }
  if (info == nullptr) {
    errors.library("Entry function returned NULL pointer to ZEMFUNLIB.");
    return;
  }
  // The table is not copied; it and its records lie in the library's memory, so the library has to
  // stay loaded as long as they are used.
  libInfo_ = info;
  checkTable(errors);
}

// Checks the table from the outside in and makes a function object for each record that passes.
// The signature comes first, and a wrong one ends the check, since the other fields then mean
// nothing.
void ZemUserFuncLib::checkTable(ZemUserFuncError& errors) {
  const ZEMFUNLIB& info = *libInfo_;
  if (info.Signature != ZEMFUNLIB_SIGNATURE) {
    errors.library(zemUfInvalidValue("ZEMFUNLIB", "Signature"));
    return;
  }
  if (info.Version != 1) errors.library(zemUfInvalidValue("ZEMFUNLIB", "Version"));
  if (info.ApiVersion == 0 || info.ApiVersion > 2)
    errors.library(zemUfInvalidValue("ZEMFUNLIB", "ApiVersion"));
  if (info.Functions == nullptr || info.Functions[0] == nullptr) {
    errors.library("No functions defined.");
    return;
  }
  for (int32_t i = 0; info.Functions[i] != nullptr; ++i) {
    errors.setFunction(nullptr, i);
    errors.clearArg();
    const ZEMFUN& function = *info.Functions[i];
    checkFunction(errors, function, info.ApiVersion);
    // The failed mark covers the whole library, not just this function. After a wrong Version, a
    // collecting handler still gets the problems of the first function, but no function object is
    // made. Functions made before a later bad record stay in the map.
    if (errors.failed()) return;
    auto made = std::make_unique<ZemMpUserFunc>(function, *this);
    // For a repeated name the first function stays in the map and the new object is dropped; the
    // problem is reported at library level.
    if (!functions_.emplace(zemUfWide(function.Name), std::move(made)).second)
      errors.library("Duplicate function name.");
  }
}

// Reports as many problems of one function as it can in one pass and stops early only at a wrong
// signature or a missing argument table. The result is also false when something was reported
// before this function.
bool ZemUserFuncLib::checkFunction(ZemUserFuncError& errors, const ZEMFUN& function,
                                   uint32_t apiVersion) {
  if (function.Signature != ZEMFUN_SIGNATURE) {
    errors.function(zemUfInvalidValue("ZEMFUN", "Signature"));
    return false;
  }
  if (zemUfIsEmpty(function.Name)) {
    errors.function("ZEMFUN::Name can't be a NULL or empty string.");
  } else {
    // From here on messages show the name beside the index. It is not set earlier, because the
    // name field means nothing until the signature has matched.
    errors.setFunctionName(function.Name);
    const uint32_t bad = validateName(function.Name);
    if (bad != kZemUfValidName) errors.function(badName("ZEMFUN", bad));
  }
  if (function.Version != 1) errors.function(zemUfInvalidValue("ZEMFUN", "Version"));
  if (function.Eval == nullptr) errors.function("ZEMFUN::Eval is NULL.");
  if (function.MinArgs > function.MaxArgs)
    errors.function("ZEMFUN::MinArgs should be <= ZEMFUN::MaxArgs.");
  if (function.NumOfTypedArgs != 0 && function.TypedArgs == nullptr)
    errors.function("ZEMFUN::NumOfTypedArgs is greater than zero but ZEMFUN::TypedArgs is NULL.");
  if (const char* problem = zemUfCheckResultType(function.Result, apiVersion))
    errors.function(VobInsert::subst("ZEMFUN::Result contains %s", VobTextInsert(problem)));
  // A count without a table has been reported above; leaving here keeps the loop from reading
  // through the null pointer.
  if (function.TypedArgs == nullptr) return !errors.failed();
  for (uint32_t j = 0; j < function.NumOfTypedArgs; ++j) {
    const ZEMFUNARG& arg = function.TypedArgs[j];
    // The argument is known by its index alone until its signature has been checked; then its name
    // is added.
    errors.setArg(nullptr, static_cast<int32_t>(j));
    if (arg.Signature != ZEMFUNARG_SIGNATURE) {
      errors.argument(zemUfInvalidValue("ZEMFUNARG", "Signature"));
      return false;
    }
    errors.setArg(arg.Name, static_cast<int32_t>(j));
    if (!zemUfIsEmpty(arg.Name)) {
      const uint32_t bad = validateName(arg.Name);
      if (bad != kZemUfValidName) errors.function(badName("ZEMFUNARG", bad));
    }
    if (arg.Version != 1) errors.argument(zemUfInvalidValue("ZEMFUNARG", "Version"));
    if (const char* problem = zemUfCheckArgType(arg.Type, apiVersion))
      errors.argument(VobInsert::subst("ZEMFUNARG::Type contains %s", VobTextInsert(problem)));
  }
  errors.clearArg();
  return !errors.failed();
}

// Makes functions that can be bound but not called, from a definition alone and without opening a
// library. The definition is checked first with a handler that throws, so an invalid one leaves no
// object behind.
ZemUserFuncLib::ZemUserFuncLib(const VobFuncLibDef& def) {
  name_ = vobToMbcs(def.id().name().data(), static_cast<uint32_t>(def.id().name().size()), false);
  ZemErrorThrower thrower;
  validate(def, thrower);
  for (const VobFunctionDefImpl& function : def.funcList())
    functions_.emplace(function.name(), std::make_unique<ZemMpUserFunc>(function));
}

ZemUserFuncLib::~ZemUserFuncLib() {
  try {
    // Runs in the destructor's body, before the members are destroyed, so the library's code is
    // still loaded when its Term is called.
    term();
  } catch (...) {
    // A library's termination never stops its unloading.
  }
}

// Runs the library's Init once, on the first call that needs it. Only success is remembered: after
// a failure or an exception the next call tries again.
bool ZemUserFuncLib::init(VobRc& rc) {
  // The usual way through, without a lock. The acquire pairs with the release below, so a thread
  // that sees true also sees what Init has written.
  if (initialised_.load(std::memory_order_acquire)) return true;
  if (libInfo_ == nullptr) zemThrowCheck("m_libInfo", __LINE__, "zemmapfl");
  if (libInfo_->Init == nullptr) return true;
  // The first callers of a library wait for one Init.
  std::lock_guard<std::mutex> guard(initLock_);
  // Another thread may have finished Init while this one waited for the lock; the lock itself
  // gives the ordering, so a relaxed load is enough.
  if (initialised_.load(std::memory_order_relaxed)) return true;
  resetLastError();
  int32_t done = 0;
  std::string thrown;
  if (!zemUfGuardedCall([&] { return libInfo_->Init(const_cast<ZEMFUNLIB*>(libInfo_)); }, done,
                        thrown)) {
    rc.setRc(ZEMRC_MAP_ERROR,
             VobInsert::subst("Initialization function of '%s' library threw an exception",
                              VobTextInsert(name_)) +
                 thrown + ".");
    return false;
  }
  if (done != 0) {
    initialised_.store(true, std::memory_order_release);
    return true;
  }
  rc.setRc(ZEMRC_MAP_ERROR, VobInsert::subst("Initialization function of '%s' library failed. ",
                                             VobTextInsert(name_)) +
                                ": " + getLastError() + ".");
  return false;
}

// Calls Term only after an Init that succeeded. The call is not guarded here; the destructor
// catches what it throws.
void ZemUserFuncLib::term() {
  VOB_TRACE_ENTRY();
  if (!initialised_.load(std::memory_order_acquire) || libInfo_ == nullptr ||
      libInfo_->Term == nullptr)
    return;
  if (trc.on(VOB_TRACE_FLOW))
    trc.os(__LINE__) << "Flow - Calling termination function for library '" << name_ << "'."
                     << std::flush;
  const bool ok = libInfo_->Term(const_cast<ZEMFUNLIB*>(libInfo_)) != 0;
  if (trc.on(VOB_TRACE_FLOW))
    trc.os(__LINE__) << "Flow - Result of '" << name_ << "' library termination function call is "
                     << (ok ? "TRUE" : "FALSE") << std::flush;
}

// Gives a function still owned by the library, or null. The exact search uses the map's key. The
// other one compares upper-case forms one by one, and if two names differ only in case, the first
// in map order is taken.
ZemMpUserFunc* ZemUserFuncLib::findFunc(const std::u16string& name, bool caseInsensitive) const {
  VOB_TRACE_ENTRY();
  ZemMpUserFunc* found = nullptr;
  if (!caseInsensitive) {
    const auto it = functions_.find(name);
    if (it != functions_.end()) found = it->second.get();
  } else {
    const std::u16string upper = vobToUpper(name);
    for (const auto& [key, function] : functions_) {
      if (vobToUpper(key) == upper) {
        found = function.get();
        break;
      }
    }
  }
  if (trc.on(VOB_TRACE_DETAIL))
    trc.os(__LINE__) << (found != nullptr
                             ? "Found info(ZEMFUN struct) in cache for function("
                             : "The info(ZEMFUN struct) is NOT found in cache for function(")
                     << name << ")" << std::flush;
  return found;
}

void ZemUserFuncLib::resetLastError() { zemUfResetLastError(); }

// Meant to be read right after a failed library call that resetLastError preceded; otherwise the
// text may belong to an earlier one.
std::string ZemUserFuncLib::getLastError() { return zemUfLastErrorText(); }
