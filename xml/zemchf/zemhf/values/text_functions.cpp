// Texts (native and UTF-16), byte blocks and whole field values. What a
// getter hands out is a copy kept by the handle passed in.
#include <memory>
#include <string>

#include "core/raise.h"
#include "frame/arg_checks.h"
#include "frame/call_frame.h"
#include "handles/handle_checks.h"
#include "records/opt_checks.h"
#include "values/field_access.h"
#include "values/value_records.h"
#include "zemhf/zemhf.h"
#include "zemphf/zem_access.h"
#include "zemutil/return_codes.h"

RAS1_DEFINE_UNIT("ZEM");

namespace {

using zemhf::checkReserved;

// What the trace shows of a value: the value, or the mask for a secret.
const char* shownValue(bool secret, const char* value) {
  return secret && value ? ZemFieldAccess::SECRET_MASK : value;
}

// The field's text, or its character data under the property; *secret
// tells whether the field holds one, when asked.
ZemStr readText(ZEMHANDLE handle, const char* name, const ZEMFLDOPT* opt, bool* secret) {
  const ZemField located = zemhf::locateField(handle, name, opt);
  if (secret) *secret = ZemFieldAccess::holdsSecret(located);
  if (zemhf::asksProperty(opt)) return located.getCharacterData();
  ZemStr text;
  located.get(text);
  return text;
}

// The checks every text setter makes before its text is looked at.
void checkTextArguments(const void* value, int32_t length, const ZEMFLDOPT* opt,
                        const void* reserved, const char* function) {
  checkReserved(reserved, function);
  zemhf::checkLength(length, ZEMRC_INVALID_PARAM, function);
  if (!value && length > 0) zemhf::checkValue(value, function);
  zemhf::zemMhCheckOpt(opt, ZEMFLDOPT_AS_NUMBER, ZEMFLDOPT_PROPERTY_CHARDATA);
}

// The text a setter stores, in the native code page, as an argument record.
void traceNative(zemhf::CallFrame& frame, const ZemStr& text, bool secret) {
  if (!frame.on(zemhf::TRACE_INPUT)) return;
  if (secret) {
    frame.args().text("str.getNative()", ZemFieldAccess::SECRET_MASK);
    return;
  }
  try {
    const std::string native(text.getNative() ? text.getNative() : "", text.getNativeLen());
    frame.args().text("str.getNative()", native.c_str());
  } catch (const VobError&) {
    // A text the native code page cannot hold fails in the store, not here.
  }
}

// Stores the text as character data, as a number, or as the value; the
// input level shows it first, masked when the field holds a secret.
void writeText(zemhf::CallFrame& frame, ZEMHANDLE handle, const char* name, const ZEMFLDOPT* opt,
               const ZemStr& text) {
  ZemField located = zemhf::locateField(handle, name, opt);
  if (frame.on(zemhf::TRACE_INPUT)) traceNative(frame, text, ZemFieldAccess::holdsSecret(located));
  if (zemhf::asksProperty(opt))
    located.setCharacterData(text);
  else if (zemhf::hasFlag(opt, ZEMFLDOPT_AS_NUMBER))
    ZemFieldAccess::setNumber(located, text);
  else
    located.set(text);
}

unsigned int textLength(int32_t length) {
  return length == -1 ? ZemStr::MEASURE : static_cast<unsigned int>(length);
}

// A getter of text: the outputs cleared after the pointer check, then the
// text (or character data) kept by the handle in the form keep makes.
template <typename Char, typename Keep>
void getText(ZEMHANDLE handle, const char* name, const Char** value, uint32_t* valueLength,
             const ZEMFLDOPT* opt, const void* reserved, const char* function, Keep keep,
             bool* secret) {
  checkReserved(reserved, function);
  zemhf::checkValue(value, function);
  *value = nullptr;
  if (valueLength) *valueLength = 0;
  zemhf::zemMhCheckOpt(opt, 0, ZEMFLDOPT_PROPERTY_CHARDATA);
  uint32_t length = 0;
  *value = keep(zemhf::chkField(handle), readText(handle, name, opt, secret), length);
  if (valueLength) *valueLength = length;
}

}  // namespace

int zemGetString(ZEMHANDLE message, const char* fieldName, const char** value,
                 uint32_t* valueLength, const ZEMFLDOPT* opt, void* reserved) {
  ZEMHF_FRAME;
  const zemhf::ObjName name(fieldName);
  return frame.run([&] {
    frame.args().value("message", message).text("fieldName", name.get()).record("opt", opt);
    bool secret = false;
    getText(message, name.get(), value, valueLength, opt, reserved, "zemGetString",
            zemhf::keepNative, frame.on(zemhf::TRACE_OUTPUT) ? &secret : nullptr);
    frame.results().text("*value", shownValue(secret, *value));
    if (valueLength) frame.results().value("*valueLength", *valueLength);
  });
}

int zemGetUString(ZEMHANDLE field, const char* fieldName, const ZEMUCHAR** value,
                  uint32_t* valueLength, const ZEMFLDOPT* opt, void* reserved) {
  ZEMHF_FRAME;
  const zemhf::ObjName name(fieldName);
  return frame.run([&] {
    frame.args().value("field", field).text("fieldName", name.get()).record("opt", opt);
    bool secret = false;
    getText(field, name.get(), value, valueLength, opt, reserved, "zemGetUString", zemhf::keepUtf16,
            frame.on(zemhf::TRACE_OUTPUT) ? &secret : nullptr);
    if (secret)
      frame.results().text("*value", ZemFieldAccess::SECRET_MASK);
    else
      frame.results().text("*value", *value);
    if (valueLength) frame.results().value("*valueLength", *valueLength);
  });
}

int zemGetBinary(ZEMHANDLE message, const char* fieldName, const void** value,
                 uint32_t* valueLength, const ZEMFLDOPT* opt, void* reserved) {
  ZEMHF_FRAME;
  const zemhf::ObjName name(fieldName);
  return frame.run([&] {
    frame.args()
        .value("message", message)
        .text("fieldName", name.get())
        .value("value", value)
        .value("valueLength", valueLength)
        .record("opt", opt);
    checkReserved(reserved, "zemGetBinary");
    zemhf::checkValue(value, "zemGetBinary");
    zemhf::checkValue(valueLength, "zemGetBinary");
    *value = nullptr;
    *valueLength = 0;
    zemhf::zemMhCheckOpt(opt, 0, 0);
    auto bytes = std::make_unique<ZemCDataBuffer>();
    const ZemField located = zemhf::locateField(message, name.get(), opt);
    located.get(*bytes);
    const uint32_t length = bytes->getDataLen();
    *value = zemhf::chkField(message).addBuffer(std::move(bytes));
    *valueLength = length;
    if (!frame.on(zemhf::TRACE_OUTPUT)) return;
    if (ZemFieldAccess::holdsSecret(located))
      frame.results().text("value", ZemFieldAccess::SECRET_MASK);
    else
      frame.results().bytes("value", *value, length);
  });
}

int zemSetString(ZEMHANDLE message, const char* fieldName, const char* value, int32_t valueLength,
                 const ZEMFLDOPT* opt, void* reserved) {
  ZEMHF_FRAME;
  const zemhf::ObjName name(fieldName);
  return frame.run([&] {
    frame.args().value("message", message).text("fieldName", name.get()).record("opt", opt);
    checkTextArguments(value, valueLength, opt, reserved, "zemSetString");
    const ZemStr text = value ? ZemStr(value, textLength(valueLength), ZemStr::NATIVE) : ZemStr();
    writeText(frame, message, name.get(), opt, text);
  });
}

int zemSetUString(ZEMHANDLE field, const char* fieldName, const ZEMUCHAR* value,
                  int32_t valueLength, const ZEMFLDOPT* opt, void* reserved) {
  ZEMHF_FRAME;
  const zemhf::ObjName name(fieldName);
  return frame.run([&] {
    frame.args().value("field", field).text("fieldName", name.get()).record("opt", opt);
    checkTextArguments(value, valueLength, opt, reserved, "zemSetUString");
    const ZemStr text = value ? ZemStr(value, textLength(valueLength)) : ZemStr();
    writeText(frame, field, name.get(), opt, text);
  });
}

int zemSetField(ZEMHANDLE field, const char* fieldName, ZEMHANDLE value, const ZEMFLDOPT* opt,
                void* reserved) {
  ZEMHF_FRAME;
  const zemhf::ObjName name(fieldName);
  return frame.run([&] {
    zemhf::traceValueArgs(frame, "field", field, name.get(), value, opt);
    checkReserved(reserved, "zemSetField");
    zemhf::chkField(field);
    const ZemCFieldContainer& source = zemhf::chkField(value);
    zemhf::zemMhCheckOpt(opt, 0, 0);
    zemhf::locateField(field, name.get(), opt).set(*source.field());
  });
}

int zemSetBinary(ZEMHANDLE message, const char* fieldName, const void* value, uint32_t valueLength,
                 const ZEMFLDOPT* opt, void* reserved) {
  ZEMHF_FRAME;
  const zemhf::ObjName name(fieldName);
  return frame.run([&] {
    zemhf::TraceRecords args = frame.args();
    args.value("message", message).text("fieldName", name.get());
    if (frame.on(zemhf::TRACE_INPUT) && zemhf::writesSecret(message, name.get()))
      args.text("value", ZemFieldAccess::SECRET_MASK);
    else
      args.bytes("value", value, valueLength);
    args.record("opt", opt);
    checkReserved(reserved, "zemSetBinary");
    if (!value && valueLength != 0) zemhf::checkValue(value, "zemSetBinary");
    zemhf::zemMhCheckOpt(opt, 0, 0);
    // A view of the caller's bytes; the field copies them.
    const ZemDataBuffer bytes(static_cast<char*>(const_cast<void*>(value)), valueLength);
    zemhf::locateField(message, name.get(), opt).set(bytes);
  });
}
