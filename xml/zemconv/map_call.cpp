/*
 * Binds and runs the built-in "map". Binding loads the called map by name, either while the
 * calling map compiles, where the result definition and the argument are also settled, or from the
 * running machine. Invoking converts the value, element by element for an array, through the
 * called map's convert on the same machine. Both phases hand on the chain of maps in progress,
 * which load checks before it asks the cache for a map.
 */
#include "map_call.h"

#include "compiler/compiler.h"
#include "functions/registration.h"
#include "functions/registry.h"
#include "machine/vm.h"
#include "map_run.h"
#include "vobcore/accessor_error.h"
#include "vobcore/repository.h"
#include "vobmf/def_domains.h"
#include "vobmf/map_def.h"
#include "vobutil/insert.h"
#include "zemconv/map.h"
#include "zemconv/map_cycle.h"
#include "zemdata/array.h"
#include "zemdata/field_path.h"
#include "zemdata/string_value.h"
#include "zemdata/xml_doc.h"
#include "zemdata/xml_elem.h"
#include "zemdata/xml_field.h"
#include "zemfmt/fmt_cache.h"
#include "zemfmt/mdr_definition.h"
#include "zemutil/return_codes.h"

namespace {

constexpr ZemMpFuncSignature kMapSignature{
    1,
    2,
    ZEMDC_ANY,
    {{ZEMDC_STRING, ZEMMP_PARAM_LITERAL_TO_BIND}, {ZEMDC_ANY, ZEMMP_PARAM_ACCEPTS_NOTHING}},
    0};

// A value that does not give a string yields an empty name, which load then parses like any other.
VobUniString nameOf(const ZemDcObjectRef& value) {
  const ZemDcRef<ZemDcString> text(value);
  return text ? text->getString() : VobUniString();
}

}  // namespace

ZemMpMapFunc::ZemMpMapFunc() : ZemMpSignedFunc("map", kMapSignature) {}

ZemMpCallableRef ZemMpMapFunc::getCallable(VobRc& rc, ZemMpCallInfo& info) {
  // The counted reference owns the new call, so a failed bind releases it on return.
  ZemMpCallableRef call(new ZemMpMapCall(rc, info));
  if (rc.isError()) return ZemMpCallableRef();
  return call;
}

ZemMpMapCall::ZemMpMapCall(VobRc& rc, ZemMpCallInfo& info) {
  if (info.compiler != nullptr) {
    const ZemMpCompiler& compiler = *info.compiler;
    load(rc, nameOf(info.values[0]), compiler.getContext(), compiler.getMap(), compiler.getCycle());
    // map_ is still null after a failed load, so nothing below may run.
    if (rc.isError()) return;
    // A missing value argument is NOTHING: the called map runs on an empty
    // source, so there is nothing to assign.
    ZemRef<ZemDcDefinition> value = info.count > 1 ? info.defs[1] : ZemRef<ZemDcDefinition>();
    // With an unknown argument type it cannot be told whether one result or an array of results
    // comes back, so the result stays open as well.
    if (value && value->isAny()) {
      info.resultDef = ZemDcDefinition::getAny();
      return;
    }
    const ZemMap& called = map_->getMap();
    info.resultDef = ZemDcMdrDefinition::get(called.getTgtFmt());
    if (!value || value->getType() == ZEMDC_NOTHING) return;
    // An array is converted element by element, so the result becomes an array of the target and
    // the check below compares a single element with the source format.
    if (value->isArray()) {
      info.resultDef = info.resultDef->createArrayDef();
      value = value->getArrayElementDef();
    }
    // Refused here, the call fails the compile of the calling map.
    ZemDcAssignment::create(rc, ZemDcMdrDefinition::get(called.getSrcFmt()), value, 0);
    return;
  }
  // The chain comes from the machine and includes the link convert made for the running map.
  // Without a running map, load searches the repository of the format cache instead.
  load(rc, nameOf(info.values[0]), info.vm->getMapCache(), ZemMapRun::runningMap(*info.vm),
       info.vm->getMapChain());
}

void ZemMpMapCall::load(VobRc& rc, const VobUniString& name, ZemMapCacheIntf& cache,
                        const ZemMap* calling, const ZemMapCycle* chain) {
  const VobId id = VobMapDefDomain::getInstance().parseId(std::u16string(name.c_str()));
  VobCountRef<VobObject> found;
  if (calling != nullptr) {
    // A relative name is searched from the calling map's scope upwards.
    found = cache.getRep().get(calling->getMap(), id);
  } else {
    found = zemGetFmtCache().getRep().get(id);
  }
  const auto* def = vobPtrCast<VobMapDef>(found.get());
  if (def == nullptr) VobAccessorError::badCast(*found, VobMapDef::rttiClassInfo());
  if (chain != nullptr) {
    // Compares the found definition's own identifier, since the name may be relative. This must
    // precede getMap: the cache stores a map only after its compile, so a map calling itself would
    // start compiling again without end. If A calls B and B calls A, the message shows A->B->A.
    const std::vector<VobId> cycle = chain->checkCycle(def->id());
    if (!cycle.empty()) {
      rc.setRc(ZEMRC_INVALID_MAP, VobInsert::subst("Map '%s' recursively calls itself.\n%s",
                                                   VobTextInsert(name.toString()),
                                                   VobTextInsert(ZemMapCycle::print(cycle))));
      return;
    }
  }
  map_ = cache.getMap(def->id(), chain, def);
}

// The machine reads failures from rc, so a VobError raised by the conversion is turned into one
// here; exceptions of other types pass through.
ZemDcObjectRef ZemMpMapCall::invoke(VobRc& rc, ZemMpVm& vm, int32_t count, ZemDcObjectRef* args) {
  try {
    const ZemDcObjectRef value = count > 1 ? args[1] : ZemDcObjectRef();
    // Takes the failure of the array cast, so that a single value is not reported as an error.
    VobNullRc notArray;
    ZemDcRef<ZemDcArray> array;
    if (value) array = ZemDcRef<ZemDcArray>(notArray, value);
    if (!array) return convertOne(vm, value);
    const uint32_t length = array->getLen();
    auto results = zemDcCreate<ZemDcObjectArray>(vm.getHeap());
    results->reserve(length);
    // An empty array that counts as a value gives an empty array, otherwise NOTHING.
    if (length == 0) return value.hasValue() ? ZemDcObjectRef(results) : ZemDcObjectRef();
    bool any = false;
    for (uint32_t i = 0; i < length && rc.isOk(); ++i) {
      const ZemDcObjectRef element = array->getAt(rc, i, 0);
      if (rc.isError()) break;
      const ZemDcObjectRef converted = convertOne(vm, element);
      // Results keep the index of their source element: if the second of 3 elements gives NOTHING,
      // results stand at 0 and 2. When no element gives a result, the whole call gives NOTHING.
      if (!converted) continue;  // NOTHING leaves a hole
      results->setAt(rc, i, converted, vm.getAssignOptions());
      any = true;
    }
    // An error part way drops the results gathered so far.
    return rc.isOk() && any ? ZemDcObjectRef(results) : ZemDcObjectRef();
  } catch (const VobError& error) {
    rc.setRc(error.getReturnCode(), std::string(error.getErrorMessage()));
    return ZemDcObjectRef();
  }
}

ZemDcObjectRef ZemMpMapCall::convertOne(ZemMpVm& vm, const ZemDcObjectRef& value) const {
  ZemDcObjectRef result = map_->getMap().convert(value, vm.getHeap(), &vm, vm.getMapChain());
  // A target without an actual value counts as NOTHING, which is what leaves the hole in invoke.
  if (!result || !result->hasActualValue()) return ZemDcObjectRef();
  if (result->canCast(ZEMDC_XMLDOC)) {
    auto* doc = static_cast<ZemDcXmlDoc*>(result->cast(ZEMDC_XMLDOC));
    // Hands on the root element in place of its document, as convert does with its input.
    if (doc != nullptr && doc->getRoot() != nullptr) result = ZemDcObjectRef(doc->getRoot());
  }
  ZemDcXmlField::setCanRedeclareMdrPfx(result, false);
  return result;
}

namespace {
ZemMpMapFunc g_mapFunc;
}  // namespace

void zemMpRegisterMapFunc(ZemMpFuncRegistry& registry) { registry.registerFunction(g_mapFunc); }
