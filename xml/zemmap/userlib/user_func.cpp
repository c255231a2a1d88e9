// Construction and compile-time binding of user functions.
#include "userlib/user_func.h"

#include "vobmf/func_lib_def.h"
#include "vobutil/insert.h"
#include "vobutil/rc.h"
#include "vobutil/text_conversion.h"
#include "zemdata/complex_type.h"
#include "zemdata/definition.h"
#include "zemutil/return_codes.h"

namespace {

constexpr uint32_t kNoToString = 4;
// The number of a C record is stored unchanged, so a MaxArgs of this value also means no upper
// limit.
constexpr uint32_t kUnbounded = 0xFFFFFFFFu;

std::string text(const char* value) { return value != nullptr ? value : ""; }
std::string text(const std::u16string& value) {
  return vobToMbcs(value.data(), static_cast<uint32_t>(value.size()), false);
}

// Decides from types alone whether an argument could fit. Anything still open at compile time (ANY
// on either side, or NOTHING) passes here and is left to the conversion at call time.
bool canGive(const ZemDcDefinition& def, const ZemUfParam& param) {
  if (param.mode == ZemUfParam::ANY || def.isAny() || def.getType() == ZEMDC_NOTHING) return true;
  if (param.takesSingle() && def.canGet(param.types, kNoToString)) return true;
  if (param.takesArray() && def.isArray()) {
    // For arrays the element type is what counts; an array whose element definition is not
    // available is refused.
    const ZemRef<ZemDcDefinition> element = def.getArrayElementDef();
    return element && element->canGet(param.types, kNoToString);
  }
  return false;
}

}  // namespace

// Keeps the addresses of the record and the library, so both must outlive this object. Names and
// types are copied into its own members.
ZemMpUserFunc::ZemMpUserFunc(const ZEMFUN& record, ZemUserFuncLib& library)
    : record_(&record),
      library_(&library),
      minArgs_(record.MinArgs),
      maxArgs_(record.MaxArgs),
      result_(record.Result, std::string()),
      name_(text(record.Name)) {
  // A count above zero with a null array is read as no typed arguments.
  for (uint32_t i = 0; i < record.NumOfTypedArgs && record.TypedArgs != nullptr; ++i) {
    const ZEMFUNARG& arg = record.TypedArgs[i];
    params_.push_back({arg.Type, ZemUfParam(arg.Type, text(arg.Name))});
  }
}

ZemMpUserFunc::ZemMpUserFunc(const VobFunctionDefImpl& def)
    : result_(static_cast<uint32_t>(def.resultType().value()), std::string()),
      name_(text(def.name())) {
  const VobRange& range = def.numArgs().value();
  minArgs_ = static_cast<uint32_t>(range.lbound());
  // An unbounded range has no upper number to convert, so the marker takes its place.
  maxArgs_ = range.isUnbounded() ? kUnbounded : static_cast<uint32_t>(range.ubound());
  for (const VobFuncArgDefImpl& arg : def.argList()) {
    const auto set = static_cast<uint32_t>(arg.valueType().value());
    params_.push_back({set, ZemUfParam(set, text(arg.name()))});
  }
}

bool ZemMpUserFunc::acceptsCount(int32_t count) const {
  // Must come before the conversion: -1 would turn into 0xFFFFFFFF and pass for a function without
  // an upper limit.
  if (count < 0) return false;
  const auto n = static_cast<uint32_t>(count);
  return n >= minArgs_ && (maxArgs_ == kUnbounded || n <= maxArgs_);
}

ZemMpCallableRef ZemMpUserFunc::bind(VobRc& rc, ZemMpCallInfo& info) {
  if (!acceptsCount(info.count)) {
    rc.setRc(ZEMRC_INVALID_MAP, std::string("Wrong number of parameters."));
    return ZemMpCallableRef();
  }
  // Arguments beyond the declared ones go unchecked. For uflShout("a", 1, true) the smaller of 3
  // and 1 is 1, so only "a" is compared with a type.
  const size_t checked = std::min(static_cast<size_t>(info.count), params_.size());
  for (size_t i = 0; i < checked && i < info.defs.size(); ++i) {
    const ZemRef<ZemDcDefinition>& def = info.defs[i];
    // A missing definition means the type is not known yet, which is no reason to refuse the call.
    if (!def || canGive(*def, params_[i].accepts)) continue;
    rc.setRc(ZEMRC_INVALID_MAP,
             VobInsert::subst("Parameter '%s' on position %s has incompatible type.",
                              VobTextInsert(params_[i].accepts.shownName()),
                              VobIntInsert(static_cast<int64_t>(i + 1))));
    return ZemMpCallableRef();
  }
  // Tells the enclosing expression what type to expect, so nested calls can be checked in turn.
  info.resultDef = ZemDcDefinition::get(getStaticResultType());
  // The function binds to itself; no object is made per call, so expressions using it share this
  // one.
  return ZemMpCallableRef(static_cast<ZemMpCallable*>(this));
}
