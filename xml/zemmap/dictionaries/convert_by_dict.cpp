#include "dictionaries/convert_by_dict.h"

#include "builtins/routine_args.h"
#include "functions/registry.h"
#include "machine/vm.h"
#include "vobutil/error.h"
#include "zemconv/map_cache_intf.h"
#include "zemdata/string_value.h"
#include "zemutil/return_codes.h"

namespace {
constexpr ZemMpFuncParam kLiteralText{ZEMDC_STRING, ZEMMP_PARAM_LITERAL_TO_BIND};
constexpr ZemMpFuncSignature kConvertByDictionary{
    2, 3, ZEMDC_STRING, {kLiteralText, {ZEMDC_STRING, 0}, kLiteralText}, 0};

// The text of an argument of the bind: a literal (not converted yet) at
// compile time, a converted value at run time.
VobUniString bindText(VobRc& rc, const ZemDcObjectRef& value) {
  const ZemDcRef<ZemDcString> text(rc, value, ZemDcOptions::NO_TO_STRING);
  return text ? text->getString() : VobUniString();
}
}  // namespace

ZemMpConvertByDictFunc::ZemMpConvertByDictFunc(VobRc& rc, const ZemMpCallInfo& info,
                                               VobRepInterface& repository) {
  const VobUniString name = bindText(rc, info.values[0]);
  if (rc.isError()) return;
  ZemMpDictTable::Match match = ZemMpDictTable::MATCH_NAME;
  if (info.count > 2) {
    const VobUniString option = bindText(rc, info.values[2]);
    if (rc.isError()) return;
    if (!ZemMpDictTable::parseMatch(option, match)) {
      rc.setRc(ZEMRC_MAP_ERROR, VobStaticString{"Unknown option."});
      return;
    }
  }
  table_.read(rc, repository, name, match);
}

ZemDcObjectRef ZemMpConvertByDictFunc::invoke(VobRc&, ZemMpVm& vm, int32_t, ZemDcObjectRef* args) {
  const VobUniString* found = table_.find(zemMpArg<ZemDcString>(args, 1).getString());
  if (found == nullptr) return ZemDcObjectRef();
  return zemDcCreate<ZemDcString>(vm.getHeap(), *found);
}

ZemMpConvertByDictSigned::ZemMpConvertByDictSigned()
    : ZemMpSignedFunc("convertByDictionary", kConvertByDictionary) {}

ZemMpCallableRef ZemMpConvertByDictSigned::getCallable(VobRc& rc, ZemMpCallInfo& info) {
  try {
    auto* call = new ZemMpConvertByDictFunc(rc, info, info.getMapCache().getRep());
    ZemMpCallableRef callable(call);
    if (rc.isError()) return ZemMpCallableRef();
    return callable;
  } catch (const VobError& error) {
    // The process-wide cache and its repository are made on first use.
    rc.setErrorObj(error);
    return ZemMpCallableRef();
  }
}

void zemMpRegisterConvertByDictionary(ZemMpFuncRegistry& registry) {
  static ZemMpConvertByDictSigned function;
  registry.registerFunction(function);
}
