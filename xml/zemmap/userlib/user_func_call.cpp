// Running a user function: the library's Init, the arguments checked and
// converted by the declaration and handed over as message handles, Eval,
// and the result handle turned back into a value of the declared kind.
#include <memory>
#include <vector>

#include "machine/vm.h"
#include "userlib/guarded_call.h"
#include "userlib/handle_bridge.h"
#include "userlib/user_func.h"
#include "vobutil/insert.h"
#include "vobutil/rc.h"
#include "zemconv/user_func_lib.h"
#include "zemdata/array.h"
#include "zemdata/variable.h"
#include "zemdata/xml_doc.h"
#include "zemdata/xml_elem.h"
#include "zemdata/xml_field.h"
#include "zemutil/error_raise.h"
#include "zemutil/return_codes.h"

namespace {

// Flag given when viewing a value as an array and when converting elements and results; the
// conversion of a single argument passes 0 instead.
constexpr uint32_t kNoToString = 4;

// The handles of one call; every one the engine made is closed on every
// way out.
struct CallHandles {
  // One slot for each argument of the call. An argument without a value keeps a null slot, which
  // the library sees as a null handle.
  std::vector<ZEMFUNHANDLE> args;
  // Kept apart from the answer's Handle field, which the library can overwrite, so that the handle
  // opened for the call is still the one closed.
  ZEMFUNHANDLE result = nullptr;
  ~CallHandles() {
    for (ZEMFUNHANDLE handle : args) {
      if (handle != nullptr) zemUfCloseHandle(handle);
    }
    if (result != nullptr) zemUfCloseHandle(result);
  }
};

ZemDcRef<ZemDcArray> asArray(VobRc& rc, const ZemDcObjectRef& value) {
  return ZemDcRef<ZemDcArray>(rc, value, kNoToString);
}

}  // namespace

// Tries the array reading first and the single one second when the declaration takes both. The
// argument is replaced only once a whole conversion has succeeded, so a failed attempt leaves the
// caller's value as it was.
bool ZemMpUserFunc::convertArg(VobRc& rc, const ZemUfParam& param, ZemDcObjectRef& arg,
                               const VobFastHeapRef& heap) {
  // An absent argument passes as it is; call has already turned away those whose declaration does
  // not allow nothing.
  if (!arg || param.mode == ZemUfParam::ANY) return true;
  if (param.takesArray()) {
    const ZemDcRef<ZemDcArray> array = asArray(rc, arg);
    if (array && rc.isOk()) {
      // The elements go into a new array, so a failure halfway leaves the original intact for the
      // single conversion below.
      const ZemDcRef<ZemDcObjectArray> converted = zemDcCreate<ZemDcObjectArray>(heap);
      const uint32_t length = array->getLen();
      converted->setLen(length);
      bool ok = true;
      for (uint32_t i = 0; ok && i < length; ++i) {
        const ZemDcObjectRef element = array->getAt(rc, i, 0);
        if (rc.isError()) ok = false;
        // A null element is skipped but keeps its position: in a, null, b the third element is
        // still written at index 2.
        if (!ok || !element) continue;
        const ZemDcObjectRef value = element->getObjectOfType(rc, param.types, kNoToString, heap);
        ok = rc.isOk() && value;
        if (ok) converted->setAt(rc, i, value, 0);
        ok = ok && rc.isOk();
      }
      if (ok) {
        arg = converted;
        return true;
      }
    }
    // A declaration of arrays only ends here. An error from an element is kept; the general text
    // is set only when there was none.
    if (!param.takesSingle()) {
      if (rc.isOk()) rc.setRc(ZEMRC_MAP_ERROR, std::string("The value is not an array."));
      return false;
    }
  }
  // Drops what a failed array attempt left behind, since the error test below would otherwise
  // reject a good single conversion.
  rc = VobRc();
  const ZemDcObjectRef value = arg->getObjectOfType(rc, param.types, 0, heap);
  if (rc.isError() || !value) {
    if (rc.isOk()) rc.setRc(ZEMRC_MAP_ERROR, std::string("The value has no such type."));
    return false;
  }
  arg = value;
  return true;
}

// Unwraps what the library gave, then matches it against the declared kinds. An empty reference
// with rc still ok means no value; a mismatch sets rc.
ZemDcObjectRef ZemMpUserFunc::takeResult(VobRc& rc, ZemDcObjectRef value,
                                         const VobFastHeapRef& heap) const {
  if (!value.hasValue()) return ZemDcObjectRef();
  // A document counts as its root element unless documents are declared. This also holds for a
  // result declared as any, because its type set is left empty.
  if (value->getClassId() == ZEMDC_XMLDOC && !result_.types.isMember(ZEMDC_XMLDOC)) {
    auto* doc = static_cast<ZemDcXmlDoc*>(value->cast(ZEMDC_XMLDOC));
    value = ZemDcObjectRef(doc != nullptr ? doc->getRoot() : nullptr);
  }
  // The result handle was opened on a variable; if that variable itself comes back, its content is
  // the result.
  if (value && value->getClassId() == ZEMDC_VARIABLE)
    value = static_cast<ZemDcVariable*>(value->cast(ZEMDC_VARIABLE))->getValue();
  // An XML field handed back may not redeclare its document's schema
  // prefixes, as the result of a map call may not.
  ZemDcXmlField::setCanRedeclareMdrPfx(value, false);
  // Checked again because the steps above can leave nothing, as with a document that has no root
  // or a variable holding no value.
  if (!value.hasValue()) return ZemDcObjectRef();
  if (result_.mode == ZemUfParam::ANY) return value;
  // Here the single reading goes first, the reverse of convertArg. Each attempt has its own return
  // code, so a failed first try does not spoil the second.
  if (result_.takesSingle()) {
    VobRc converted;
    ZemDcObjectRef single = value->getObjectOfType(converted, result_.types, kNoToString, heap);
    if (converted.isOk() && single) return single;
  }
  if (result_.takesArray()) {
    VobRc viewed;
    const ZemDcRef<ZemDcArray> array = asArray(viewed, value);
    if (viewed.isOk() && array) return array;
  }
  rc.setRc(ZEMRC_MAP_ERROR,
           std::string("User-defined function return value type does not match declaration."));
  return ZemDcObjectRef();
}

// Converts the arguments in the caller's own array. An empty return means an error when rc is set,
// and no value otherwise.
ZemDcObjectRef ZemMpUserFunc::call(VobRc& rc, ZemMpFunction&, ZemMpVm& vm, int32_t count,
                                   ZemDcObjectRef* args, bool) {
  // Stored definitions only bind; their libraries were never loaded.
  if (library_ == nullptr || record_ == nullptr) {
    rc.setRc(ZEMRC_FUNCLIB_ERROR,
             VobInsert::subst("The function '%s' comes from a library definition and cannot be "
                              "called.",
                              VobTextInsert(name_)));
    return ZemDcObjectRef();
  }
  if (!library_->init(rc)) return ZemDcObjectRef();
  const VobFastHeapRef& heap = vm.getHeap();
  // Arguments beyond the declared ones are handed over unconverted: with two typed parameters and
  // five arguments, the last three go as they are. A negative count is taken as zero.
  const size_t typed = std::min(static_cast<size_t>(std::max(count, 0)), params_.size());
  for (size_t i = 0; i < typed; ++i) {
    // A missing argument that the declaration does not allow makes the whole call give nothing,
    // without an error and without running Eval.
    if ((params_[i].set & ZEMVALTYPE_NOTHING) == 0 && !args[i].hasValue()) return ZemDcObjectRef();
    VobRc converted;
    if (!convertArg(converted, params_[i].accepts, args[i], heap)) {
      rc.setRc(ZEMRC_MAP_ERROR,
               VobInsert::subst("Error in converting %s parameter: %s",
                                VobIntInsert(static_cast<int64_t>(i + 1)),
                                VobTextInsert(converted.getMsg() ? converted.getMsg() : "")));
      return ZemDcObjectRef();
    }
  }

  CallHandles handles;
  handles.args.resize(static_cast<size_t>(std::max(count, 0)), nullptr);
  for (size_t i = 0; i < handles.args.size(); ++i) {
    if (args[i].hasValue()) handles.args[i] = zemUfOpenHandle(args[i]);
  }
  const ZemDcObjectRef variable = zemDcCreate<ZemDcVariable>(heap, ZemDcObjectRef());
  handles.result = zemUfOpenHandle(variable);
  // The request points into the vector's storage, so the vector must not be resized before Eval
  // has returned.
  ZEMFUNCALL request{ZEMFUNCALL_SIGNATURE, 1, record_, static_cast<uint32_t>(handles.args.size()),
                     handles.args.data()};
  ZEMFUNRESULT answer{ZEMFUNRESULT_SIGNATURE, 1, handles.result};

  // Cleared first so that the text read after a failed Eval cannot stem from an earlier call.
  ZemUserFuncLib::resetLastError();
  int32_t evaluated = 0;
  std::string thrown;
  if (!zemUfGuardedCall([&] { return record_->Eval(&request, &answer); }, evaluated, thrown)) {
    rc.setRc(ZEMRC_MAP_ERROR, "User-defined function threw an exception" + thrown + ".");
    return ZemDcObjectRef();
  }
  if (evaluated == 0) {
    std::string text = ZemUserFuncLib::getLastError();
    if (text.empty()) text = "User-defined function failed.";
    rc.setRc(ZEMRC_MAP_ERROR,
             VobInsert::subst("User-defined function returned error: %s.", VobTextInsert(text)));
    return ZemDcObjectRef();
  }
  if (answer.Handle == nullptr) return ZemDcObjectRef();
  // The answer starts out with a handle in it, so a function declared to return nothing has to set
  // that field to null or it ends here.
  if (getStaticResultType() == ZEMDC_NOTHING) {
    rc.setRc(ZEMRC_MAP_ERROR, std::string("User-defined function was declared as returning no "
                                          "value but returned some value."));
    return ZemDcObjectRef();
  }
  return takeResult(rc, zemUfHandleValue(answer.Handle), heap);
}
