// User function libraries and their repository definitions: the
// definition of a loaded library, the comparison with a stored one, the
// checks of stored functions and of names.
#include <set>

#include <xercesc/util/XMLChar.hpp>

#include "userlib/record_text.h"
#include "userlib/value_types.h"
#include "vobmf/def_domains.h"
#include "vobmf/func_lib_def.h"
#include "vobutil/error.h"
#include "vobutil/insert.h"
#include "vobutil/rc.h"
#include "vobutil/text_conversion.h"
#include "zemconv/user_func_lib.h"
#include "zemutil/error_handler.h"
#include "zemutil/error_raise.h"
#include "zemutil/return_codes.h"

namespace {

// The MaxArgs value by which a record says that the number of arguments has no upper limit.
constexpr uint32_t kUnboundedArgs = 0xFFFFFFFFu;
// The version stored functions are checked against, so they may use each kind that version 2
// knows.
constexpr uint32_t kLatestApi = 2;

// Translates the limit into the form definitions use: 3 stays 3, while 0xFFFFFFFF becomes
// VobRange::kUnbounded.
int32_t storedCount(uint32_t count) {
  return count == kUnboundedArgs ? VobRange::kUnbounded : static_cast<int32_t>(count);
}

// Compares what matters to a caller: name, argument counts, result type and the typed arguments in
// order. Descriptions are left out, so rewording them does not make a stored definition
// incompatible.
bool sameFunction(const VobFunctionDefImpl& stored, const ZEMFUN& loaded) {
  if (stored.name() != zemUfWide(loaded.Name) ||
      stored.numArgs().value() !=
          VobRange(storedCount(loaded.MinArgs), storedCount(loaded.MaxArgs)) ||
      static_cast<uint32_t>(stored.resultType().value()) != loaded.Result ||
      stored.argList().size() != loaded.NumOfTypedArgs)
    return false;
  // The sizes were found equal above, so one index serves both lists.
  for (uint32_t i = 0; i < loaded.NumOfTypedArgs; ++i) {
    const VobFuncArgDefImpl& arg = stored.argList()[i];
    if (arg.name() != zemUfWide(loaded.TypedArgs[i].Name) ||
        static_cast<uint32_t>(arg.valueType().value()) != loaded.TypedArgs[i].Type)
      return false;
  }
  return true;
}

}  // namespace

// Returns the zero-based position of the first character that breaks the XML 1.0 name rules, or
// kZemUfValidName. An empty name gives 0, as does "1ab"; "a b" gives 1.
uint32_t ZemUserFuncLib::validateName(const std::u16string& name) {
  if (name.empty() || !XERCES_CPP_NAMESPACE::XMLChar1_0::isFirstNameChar(name[0])) return 0;
  for (size_t i = 1; i < name.size(); ++i) {
    if (!XERCES_CPP_NAMESPACE::XMLChar1_0::isNameChar(name[i])) return static_cast<uint32_t>(i);
  }
  return kZemUfValidName;
}

uint32_t ZemUserFuncLib::validateName(const char* name) { return validateName(zemUfWide(name)); }

// Builds the definition on the first request and keeps it, under defLock_, so later callers get
// the same object. It needs the table of a loaded library and raises a check error without one.
const VobFuncLibDef& ZemUserFuncLib::getDef() {
  std::lock_guard<std::mutex> guard(defLock_);
  if (def_) return *vobPtrCast<VobFuncLibDef>(def_.get());
  if (libInfo_ == nullptr) zemThrowCheck("m_libInfo", __LINE__, "zemmapfl");
  auto* impl = new VobFuncLibDefImpl;
  // Holds the new object while it is being filled, so an exception on the way releases it.
  VobCountRef<VobObjectImpl> owner(impl);
  // Only the last extension is cut off: "a.b.so" gives the id "a.b", and a name without a dot is
  // used whole.
  const size_t dot = name_.rfind('.');
  impl->setId(VobFuncLibDefDomain::getInstance().parseId(
      zemUfWide(name_.substr(0, dot == std::string::npos ? name_.size() : dot).c_str())));
  if (!zemUfIsEmpty(libInfo_->Description))
    impl->setDescription(VobTypeHolder(zemUfWide(libInfo_->Description)));
  // The function table has no count; a null entry ends it.
  for (int32_t i = 0; libInfo_->Functions != nullptr && libInfo_->Functions[i] != nullptr; ++i) {
    const ZEMFUN& loaded = *libInfo_->Functions[i];
    VobFunctionDefImpl function;
    function.name() = zemUfWide(loaded.Name);
    if (!zemUfIsEmpty(loaded.Description)) function.description() = zemUfWide(loaded.Description);
    function.numArgs() = VobRange(storedCount(loaded.MinArgs), storedCount(loaded.MaxArgs));
    function.resultType() = static_cast<int32_t>(loaded.Result);
    for (uint32_t j = 0; j < loaded.NumOfTypedArgs && loaded.TypedArgs != nullptr; ++j) {
      const ZEMFUNARG& typed = loaded.TypedArgs[j];
      VobFuncArgDefImpl arg;
      if (!zemUfIsEmpty(typed.Name)) arg.name() = zemUfWide(typed.Name);
      if (!zemUfIsEmpty(typed.Description)) arg.description() = zemUfWide(typed.Description);
      arg.valueType() = static_cast<int32_t>(typed.Type);
      function.argList().push_back(std::move(arg));
    }
    impl->funcList().push_back(std::move(function));
  }
  def_ = impl->getPeer();
  return *vobPtrCast<VobFuncLibDef>(def_.get());
}

// Compares position by position, so the same functions in another order are incompatible. A
// definition without functions, or a library without a table, has nothing to compare and passes.
void ZemUserFuncLib::checkDefCompatibility(VobRc& rc, const VobFuncLibDef& def) const {
  const auto& stored = def.funcList();
  if (stored.empty() || libInfo_ == nullptr) return;
  size_t i = 0;
  bool same = libInfo_->Functions != nullptr;
  for (; same && i < stored.size(); ++i) {
    // A null entry makes the comparison fail and ends the loop, so nothing past the end of the
    // table is read.
    const ZEMFUN* loaded = libInfo_->Functions[i];
    same = loaded != nullptr && sameFunction(stored[i], *loaded);
  }
  // After all stored functions have matched, the table must end too: with three stored and four
  // loaded, entry 3 is not null and the definition is refused. The index is valid here only
  // because same is tested first.
  if (same && libInfo_->Functions[i] == nullptr) return;
  rc.setRc(ZEMRC_FUNCLIB_ERROR,
           VobInsert::subst("The function library '%s' is not compatible with the MDR definition "
                            "'%s'. Reimport function library into MDR.",
                            VobTextInsert(name_), VobUniInsert(def.id().toString())));
}

// Applies the name and type rules of a loaded library to a stored function, but only says yes or
// no. An argument may be unnamed; a function may not.
bool ZemUserFuncLib::validate(const VobFunctionDefImpl& function) {
  if (function.name().empty() || validateName(function.name()) != kZemUfValidName) return false;
  for (const VobFuncArgDefImpl& arg : function.argList()) {
    if (!arg.name().empty() && validateName(arg.name()) != kZemUfValidName) return false;
    if (zemUfCheckArgType(static_cast<uint32_t>(arg.valueType().value()), kLatestApi) != nullptr)
      return false;
  }
  return zemUfCheckResultType(static_cast<uint32_t>(function.resultType().value()), kLatestApi) ==
         nullptr;
}

// Reports one error for each invalid or repeated function. Whether the loop goes on after an error
// is up to the handler, which may throw.
void ZemUserFuncLib::validate(const VobFuncLibDef& def, ZemErrorHandler& handler) {
  std::set<std::u16string> names;
  for (const VobFunctionDefImpl& function : def.funcList()) {
    // The name is recorded before the function is checked, so a second function of that name
    // counts as repeated even if the first was invalid.
    const bool repeated = !names.insert(function.name()).second;
    if (!repeated && validate(function)) continue;
    const VobErrorFull error(
        VOBRC_INVALID_OBJECT, "VOBRC_INVALID_OBJECT", 110, "(110)", 0, nullptr, 0, VobError::ERROR,
        __LINE__, "ZemUserFuncLib::validate", "1.0", "zemmapfl", zemBuildDate(),
        VobInsert::subst("The function library definition '%s' is invalid. Reimport function "
                         "library definition using the zemufimp utility.",
                         VobUniInsert(def.id().toString())),
        nullptr);
    handler.handleError(error);
  }
}
