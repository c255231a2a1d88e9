// getObjectOfType: an object as a wanted type, by cast, supported value,
// text form or conversion; and the raise functions that turn a failed
// return code into a thrown error.
#include <string>

#include "core/rc_set.h"
#include "vobutil/error.h"
#include "vobutil/insert.h"
#include "vobutil/trace_stream.h"
#include "zemdata/complex_type.h"
#include "zemdata/conversion.h"
#include "zemdata/string_value.h"
#include "zemdata/type_table.h"
#include "zemutil/error_raise.h"
#include "zemutil/rc_names.h"

RAS1_DEFINE_UNIT("ZEM");

namespace {

constexpr const char* kEmptyField = "Field is empty.";
constexpr const char* kStringDisabled = "Conversion to string is disabled.";
constexpr const char* kUnsupported =
    "Requested type(s) is not supported by the object and conversion cannot be done.";
constexpr const char* kConversionFailed = "Conversion failed.";

// The set holds the type or a type derived from it.
bool reaches(const ZemDcTypeIdSet& set, ZemDcTypeId type) { return set.isMemberOrBase(type); }

// The conversion log, a trace block of its own.
RAS1_FunctionBlock g_conversionLog = {
    &RAS1__unit, "LOG",        3, 62, &RAS1_changeCounter, RAS1_DEFAULT_FUNCTION_LEVEL,
    {0},         {0xFFFFFFFFu}};

// All bits of the mask have to be on, not just one of them.
bool conversionLogOn(uint32_t mask) { return (RAS1_Level(&g_conversionLog) & mask) == mask; }

void traceFailedConversion(const VobRc& rc) {
  // Tested first, so that no message text is built while the log is off.
  if (!conversionLogOn(VOB_TRACE_DETAIL)) return;
  RAS1_Printf(&g_conversionLog, 62, "%s",
              VobInsert::subst("Conversion failed. %s", VobTextInsert(rc.getMsg())).c_str());
}

}  // namespace

// The steps of getObjectOfType over one object; a friend of ZemDcObject.
class ZemDcConversion {
 public:
  // Made for one request: it refers to the caller's object and return code and must not outlive
  // them. Without a heap from the caller the object's own is used. kind_ keeps just the MH_API
  // bit, which selects the set of conversions looked up in the type table.
  ZemDcConversion(ZemDcObject& object, VobRc& rc, uint32_t options, const VobFastHeapRef& heap)
      : object_(object),
        rc_(rc),
        options_(options),
        heap_(heap ? heap : object.getFastHeap()),
        classId_(object.getClassId()),
        classRow_(ZemDcType::getType(classId_)),
        kind_(options & ZemDcOptions::MH_API) {}

  ZemDcObjectRef single(ZemDcTypeId wanted) {
    // The result is the object itself, not a copy, and its complex type need not be asked for.
    if (wanted == classId_ || classRow_.getBaseTypes().isMember(wanted))
      return ZemDcObjectRef(&object_);
    // From here the supported value decides: if it is empty or fails, that is the result, and
    // neither text form nor conversion is tried.
    if (type().getSupportedTypes().isMemberOrBase(wanted)) return supported(wanted);
    if (wanted == ZEMDC_STRING) {
      // With this option a request for a string ends here, even if a conversion to string is
      // announced. In list() the option just skips the text step.
      if (options_ & ZemDcOptions::NO_TO_STRING) {
        zemDcSetRc(rc_, ZEMRC_UNSUPPORTED_TYPE, kStringDisabled);
        return ZemDcObjectRef();
      }
      bool found = false;
      ZemDcObjectRef text = textForm(found);
      // An empty text still counts when found is set; the conversions below are reached only if
      // neither the class nor a supported type has a text form.
      if (found) return text;
    }
    if (!(options_ & ZemDcOptions::NO_CONVERT)) {
      if (reaches(type().getConvertToTypes(), wanted) ||
          reaches(classRow_.getCanConvertToTypes(kind_), wanted))
        return object_.convert(rc_, heap_, wanted, options_);
      const ZemDcTypeIdList& list = type().getSupportedTypes();
      for (uint32_t i = 0; i < list.size(); ++i) {
        ZemDcTypeId s = list.at(i);
        // The first supported type with a fitting conversion settles the matter; if its value is
        // missing or its conversion fails, later types are not tried.
        if (!reaches(ZemDcType::getType(s).getCanConvertToTypes(kind_), wanted)) continue;
        ZemDcObjectRef value = supported(s);
        if (!value) return value;
        return value->convert(rc_, heap_, wanted, options_);
      }
    }
    zemDcSetRc(rc_, ZEMRC_UNSUPPORTED_TYPE, kUnsupported);
    return ZemDcObjectRef();
  }

  ZemDcObjectRef list(const ZemDcTypeIdList& wanted) {
    // A list of one type follows the rules of single(), including its refusal of strings.
    if (wanted.size() == 1) return single(wanted.at(0));
    if (wanted.isMemberOrDerived(classId_)) return ZemDcObjectRef(&object_);
    const ZemDcTypeIdList& supportedList = type().getSupportedTypes();
    // The order of the object's supported types decides, not the order of the wanted list.
    for (uint32_t i = 0; i < supportedList.size(); ++i)
      if (wanted.isMemberOrDerived(supportedList.at(i))) return supported(supportedList.at(i));
    if (!(options_ & ZemDcOptions::NO_TO_STRING) && wanted.isMember(ZEMDC_STRING)) {
      bool found = false;
      ZemDcObjectRef text = textForm(found);
      if (found) return text;
    }
    if (!(options_ & ZemDcOptions::NO_CONVERT)) {
      bool failed = false;
      ZemDcObjectRef own = convertOwn(wanted, failed);
      // Three outcomes: a result is returned, a failure ends the search with its code, and when
      // neither holds the supported types get their turn.
      if (own || failed) return own;
      for (uint32_t i = 0; i < supportedList.size(); ++i) {
        ZemDcObjectRef converted = convertSupported(supportedList.at(i), wanted, failed);
        if (converted || failed) return converted;
      }
    }
    zemDcSetRc(rc_, ZEMRC_UNSUPPORTED_TYPE, kUnsupported);
    return ZemDcObjectRef();
  }

 private:
  const ZemDcComplexType& type() {
    if (!type_) type_ = &object_.getComplexType();
    return *type_;
  }

  // The object's supported value of the type; an empty one is an empty field.
  ZemDcObjectRef supported(ZemDcTypeId type) {
    ZemDcObjectRef value = object_.getSupportedType(rc_, type);
    // A missing value without an error would look like success to the caller, so it gets a code. A
    // value delivered together with an error is dropped.
    if (rc_.isOk() && !value) zemDcSetRc(rc_, ZEMRC_EMPTY_FIELD, kEmptyField);
    return rc_.isOk() ? value : ZemDcObjectRef();
  }

  // The text form of the object, or of its first supported type that has
  // one; `found` is false when neither has a text form.
  ZemDcObjectRef textForm(bool& found) {
    // Set before the search, so that a supported type whose value is missing still counts as the
    // answer and its error is passed on. It is taken back only when the whole list has no text
    // form.
    found = true;
    if (classRow_.supportsToString()) return ZemDcObjectRef(object_.toString(heap_, options_));
    const ZemDcTypeIdList& list = type().getSupportedTypes();
    for (uint32_t i = 0; i < list.size(); ++i) {
      ZemDcTypeId s = list.at(i);
      if (!ZemDcType::getType(s).supportsToString()) continue;
      ZemDcObjectRef value = supported(s);
      if (!value) return value;
      return ZemDcObjectRef(value->toString(heap_, options_));
    }
    found = false;
    return ZemDcObjectRef();
  }

  // One attempt of a loop of conversions: from the second on the return
  // code is cleared first; a result with the code at 0 ends the loop.
  ZemDcObjectRef attempt(const ZemDcObject& from, ZemDcTypeId type, int& attempts) {
    if (++attempts > 1) rc_.setOk();
    ZemDcObjectRef result = from.convert(rc_, heap_, type, options_);
    // An empty result counts as a failed attempt even when the code is 0.
    if (rc_.isOk() && result) return result;
    traceFailedConversion(rc_);
    return ZemDcObjectRef();
  }

  // After a loop: several failed attempts become one summary code.
  void endLoop(int attempts, bool& failed) {
    // A single failed attempt keeps its own, more exact code. With no attempt at all the code is
    // untouched, so if it was 0, failed becomes false and list() goes on to the next supported
    // type.
    if (attempts > 1) zemDcSetRc(rc_, ZEMRC_CONVERSION_FAILED, kConversionFailed);
    failed = rc_.isError();
  }

  ZemDcObjectRef convertOwn(const ZemDcTypeIdList& wanted, bool& failed) {
    int attempts = 0;
    for (uint32_t i = 0; i < wanted.size(); ++i) {
      ZemDcTypeId t = wanted.at(i);
      // Types that neither the class row nor the complex type can convert to are passed over and
      // do not count as attempts.
      if (!reaches(classRow_.getCanConvertToTypes(kind_), t) &&
          !type().getConvertToTypes().isMemberOrBase(t))
        continue;
      ZemDcObjectRef result = attempt(object_, t, attempts);
      if (result) return result;
    }
    endLoop(attempts, failed);
    return ZemDcObjectRef();
  }

  ZemDcObjectRef convertSupported(ZemDcTypeId s, const ZemDcTypeIdList& wanted, bool& failed) {
    int attempts = 0;
    const ZemDcTypeIdSet& targets = ZemDcType::getType(s).getCanConvertToTypes(kind_);
    for (uint32_t i = 0; i < wanted.size(); ++i) {
      ZemDcTypeId t = wanted.at(i);
      if (!reaches(targets, t)) continue;
      // Counted ahead so that an old error is cleared before supported() tests the code, then
      // taken back because attempt() counts too. For the second target attempts goes from 1 to 2,
      // back to 1 and to 2 again; without the decrement one failure would count as several.
      if (++attempts > 1) rc_.setOk();
      ZemDcObjectRef value = supported(s);
      if (!value) {
        // Without the value no other target can succeed either, so failed makes list() stop and
        // keep the code set by supported().
        failed = true;
        return value;
      }
      --attempts;
      ZemDcObjectRef result = attempt(*value, t, attempts);
      if (result) return result;
    }
    endLoop(attempts, failed);
    return ZemDcObjectRef();
  }

  ZemDcObject& object_;
  VobRc& rc_;
  uint32_t options_;
  const VobFastHeapRef& heap_;
  ZemDcTypeId classId_;
  const ZemDcType& classRow_;
  uint32_t kind_;
  // Asked only when the class itself does not answer: an XML element's
  // complex type follows its xsi:type and costs a look-up.
  const ZemDcComplexType* type_ = nullptr;
};

namespace {

// Errors of the object's own operations become the result; internal check
// failures go on.
template <typename Run>
ZemDcObjectRef caught(VobRc& rc, Run run) {
  try {
    return run();
  } catch (const VobErrorFull& error) {
    // Rethrown as the same exception. Exceptions not derived from VobErrorFull are not caught here
    // and pass through as well.
    if (error.getReturnCode() == ZEMRC_INTERNAL_ERROR) throw;
    zemDcSetRcBuilt(rc, error.getReturnCode(), [&] { return error.getErrString(); });
    return ZemDcObjectRef();
  }
}

}  // namespace

ZemDcObjectRef ZemDcObject::getObjectOfType(VobRc& rc, ZemDcTypeId type, uint32_t options,
                                            const VobFastHeapRef& heap) {
  return caught(rc, [&] { return ZemDcConversion(*this, rc, options, heap).single(type); });
}

ZemDcObjectRef ZemDcObject::getObjectOfType(VobRc& rc, const ZemDcTypeIdList& types,
                                            uint32_t options, const VobFastHeapRef& heap) {
  return caught(rc, [&] { return ZemDcConversion(*this, rc, options, heap).list(types); });
}

// ---- raise functions ----

namespace {

// What differs between the raise functions. The line and function are fixed values that go into
// the error, not the place where it is thrown.
struct RaiseLayer {
  uint32_t layer;
  const char* layerName;
  int line;
  const char* function;
};

[[noreturn]] void raiseRc(const VobRc& rc, const RaiseLayer& layer) {
  // An error object held by the return code is raised as it is, with its own details, and the
  // layer is not used. Otherwise a new error is built from the code and message.
  if (const VobError* error = rc.getErrorObj()) error->raise();
  const char* message = rc.getMsg();
  // A std::string cannot be made from a null pointer, so a missing message becomes the text NULL.
  std::string detail = message ? message : "NULL";
  const auto code = static_cast<uint32_t>(rc.getRc());
  zemThrow(code, zemGetRcName(code), layer.layer, layer.layerName, detail.c_str(), 0, layer.line,
           layer.function, "$Revision: 1.3 $", "zemdata/zemdcobj", zemBuildDate(), nullptr,
           VobError::ERROR, 0, nullptr);
}

}  // namespace

void zemThrowRcCore(const VobRc& rc) {
  VOB_TRACE_ENTRY(<< "");
  raiseRc(rc, {ZEMOP_CORE, "ZEMOP_CORE", 499, "zemThrowRcCore"});
}

void zemThrowRcConv(const VobRc& rc) {
  VOB_TRACE_ENTRY(<< "");
  raiseRc(rc, {ZEMOP_CONVERSION, "ZEMOP_CONVERSION", 512, "zemThrowRcConv"});
}

void zemThrowRcHf(const VobRc& rc) {
  VOB_TRACE_ENTRY(<< "");
  raiseRc(rc, {ZEMOP_HFAPI, "ZEMOP_HFAPI", 525, "zemThrowRcHF"});
}

// Gives the options as readable text: NO_CONVERT with NO_TO_STRING and the label "opt" becomes
// "opt(NO_CONVERT & NO_TO_STRING)". A null label counts as empty. Bits outside the table are not
// shown, so such a bit alone gives empty brackets.
std::string zemDcOptionsText(uint32_t options, const char* label) {
  std::string text = std::string(label ? label : "") + "(";
  if (options == 0) return text + "NONE)";
  static const struct {
    uint32_t bit;
    const char* name;
  } kNames[] = {{ZemDcOptions::MH_API, "MH_API"},
                {ZemDcOptions::NO_CONVERT, "NO_CONVERT"},
                {ZemDcOptions::NO_TO_STRING, "NO_TO_STRING"},
                {ZemDcOptions::NO_EXCEPTION, "NO_EXCEPTION"}};
  bool first = true;
  for (const auto& name : kNames) {
    if (!(options & name.bit)) continue;
    if (!first) text += " & ";
    text += name.name;
    first = false;
  }
  return text + ")";
}
