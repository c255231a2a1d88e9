// Fields and messages as a whole: field handles, emptying, namespace
// declarations, descriptions and copies.
#include <cstring>
#include <memory>
#include <string>

#include "core/raise.h"
#include "core/text_cut.h"
#include "frame/arg_checks.h"
#include "frame/call_frame.h"
#include "handles/handle_checks.h"
#include "records/opt_checks.h"
#include "records/value_checks.h"
#include "values/field_access.h"
#include "values/value_records.h"
#include "zemhf/zemhf.h"
#include "zemphf/zem_field_format.h"
#include "zemutil/return_codes.h"

// Each exported function here traces its arguments first and then checks them, so a refused call
// still shows in the trace what it was given. The checks run in a fixed order, which decides the
// error a caller sees when several arguments are bad.
RAS1_DEFINE_UNIT("ZEM");

namespace {

using zemhf::checkReserved;

// The field an array index asks for: -1 itself, -2 its default, -3 its
// parent, else that element.
ZemField applyIndex(const ZemField& field, int32_t index) {
  // Only -1, -2 and -3 have a meaning of their own. Any other negative index goes on to at() as a
  // very large unsigned number, for example -4 as 4294967292.
  switch (index) {
    case -1:
      return field;
    case -2: {
      ZemField found = field.getDefault();
      // A missing default comes back as an invalid field, not as an exception, so it is turned
      // into an error here before a handle could be made for it.
      if (found.isInvalid())
        ZEMHF_RAISE(ZEMRC_NO_DEFAULT, "Field does not have a default value.", "zemGetField");
      return found;
    }
    case -3: {
      ZemField found = field.getParent();
      if (found.isInvalid())
        ZEMHF_RAISE(ZEMRC_PARENT_IS_ABSENT, "Root field does not have parent field .",
                    "zemGetField");
      return found;
    }
    default:
      return field.at(static_cast<unsigned int>(index));
  }
}

ZemField formatted(const ZemField& field, const ZEMFLDOPT* opt) {
  const uint32_t format = zemhf::fieldFormat(opt);
  // Format 0 means none was asked for, and the field is returned as it is.
  if (format == 0) return field;
  return field.applyFormat(ZemFieldFormat(static_cast<ZemFieldFormat::Format>(format)));
}

}  // namespace

int zemGetField(ZEMHANDLE message, const char* fieldName, int32_t indexInArray,
                const ZEMFLDOPT* opt, void* reserved, ZEMHANDLE* field) {
  ZEMHF_FRAME;
  // The name is copied before run() starts, and the body captures the copy by reference, so it has
  // to be declared outside the lambda.
  const zemhf::ObjName name(fieldName);
  return frame.run([&] {
    frame.args()
        .value("message", message)
        .text("fieldName", name.get())
        .value("indexInArray", indexInArray)
        .record("opt", opt)
        .value("field", field);
    checkReserved(reserved, "zemGetField");
    zemhf::zemMhCheckOpt(opt, 0, 0);
    ZemCFieldContainer& handle = zemhf::chkField(message);
    // The pointer is checked before it is written. From then on a failure leaves *field null,
    // while a failure in an earlier check leaves it as the caller had it.
    zemhf::checkPointer(field, ZEMRC_INVALID_POINTER, "Field pointer is NULL.", "zemGetField");
    *field = nullptr;
    // The name is resolved first, then the index, then the format, so a default or parent reached
    // by -2 or -3 is formatted too.
    const ZemField found =
        formatted(applyIndex(handle.getField(name.get(), opt), indexInArray), opt);
    // The new container is given the root of the handle, not the handle itself. A field fetched
    // through another field handle therefore also belongs to the message and ends with it. Each
    // call makes a new container, so the same field asked for twice has two different handles.
    auto* nested = new ZemCFieldContainer(new ZemField(found), handle.getRoot());
    *field = handle.addNestedField(nested)->handle();
    frame.results().value("*field", *field);
  });
}

int zemDeleteField(ZEMHANDLE message, const char* fieldName, const ZEMFLDOPT* opt, void* reserved) {
  ZEMHF_FRAME;
  const zemhf::ObjName name(fieldName);
  return frame.run([&] {
    frame.args().value("message", message).text("fieldName", name.get()).record("opt", opt);
    checkReserved(reserved, "zemDeleteField");
    zemhf::zemMhCheckOpt(opt, 0, 0);
    zemhf::locateField(message, name.get(), opt).setEmpty();
  });
}

int zemDeclareNs(ZEMHANDLE field, const char* fieldName, const ZEMFLDOPT* opt, const char* prefix,
                 int32_t prefixLen, const char* uri, int32_t uriLen) {
  ZEMHF_FRAME;
  const zemhf::ObjName name(fieldName);
  return frame.run([&] {
    // The prefix and the URI are not traced.
    frame.args().value("field", field).text("fieldName", name.get()).record("opt", opt);
    static constexpr const char* function = "zemDeclareNs";
    ZemCFieldContainer& handle = zemhf::chkField(field);
    zemhf::zemMhCheckOpt(opt, 0, 0);
    // Lengths are checked before pointers, the URI first. -1 means a NUL-terminated text; anything
    // lower is refused.
    zemhf::checkLength(uriLen, ZEMRC_INVALID_PARAM, function);
    zemhf::checkLength(prefixLen, ZEMRC_INVALID_PARAM, function);
    // A null text is an error only with a positive length: null with 3 raises, null with 0 or -1
    // counts as an empty text.
    if (!uri && uriLen > 0) zemhf::checkValue(uri, function);
    if (!prefix && prefixLen > 0) zemhf::checkValue(prefix, function);
    // After the length checks only -1 or a count from 0 up arrives here, so the cast to unsigned
    // keeps the value.
    auto text = [](const char* value, int32_t length) {
      if (!value) return ZemStr();
      return ZemStr(value, length == -1 ? ZemStr::MEASURE : static_cast<unsigned int>(length),
                    ZemStr::NATIVE);
    };
    const ZemStr fieldText = name.get() ? ZemStr(name.get(), ZemStr::NATIVE) : ZemStr();
    handle.field()->declareNs(fieldText, text(prefix, prefixLen), text(uri, uriLen));
  });
}

int zemGetFieldInfo(ZEMHANDLE field, const char* fieldName, int32_t fieldIndex,
                    const ZEMFLDOPT* opt, ZEMFIELDINFO* fieldInfo) {
  ZEMHF_FRAME;
  const zemhf::ObjName name(fieldName);
  return frame.run([&] {
    frame.args()
        .value("field", field)
        .text("fieldName", name.get())
        .value("fieldIndex", fieldIndex)
        .record("opt", opt)
        .record("fieldInfo", fieldInfo);
    zemhf::zemMhCheckValue(fieldInfo);
    ZemCFieldContainer& handle = zemhf::chkField(field);
    zemhf::zemMhCheckOpt(opt, ZEMFLDOPT_SCHEMA_FIELDS, 0);
    // The same feature value goes to getField and getNumOfFields below, so fieldIndex and
    // NumOfFields count over the same set of fields.
    const unsigned int feature = zemhf::hasFlag(opt, ZEMFLDOPT_SCHEMA_FIELDS) ? 1u : 0u;
    ZemField found = handle.getField(name.get(), opt);
    // Here the index picks a child by its position, unlike in zemGetField, where it picks an array
    // element. -1 stays on the named field.
    if (fieldIndex != -1) found = found.getField(static_cast<unsigned int>(fieldIndex), feature);
    const ZemStr fieldNameText = found.getName();
    zemhf::copyCut(fieldInfo->Name, sizeof fieldInfo->Name - 1,
                   std::string_view(fieldNameText.getNative() ? fieldNameText.getNative() : "",
                                    fieldNameText.getNativeLen()));
    const uint32_t version = fieldInfo->Version;
    // The type is taken before the format is applied, so Type describes the field itself, while
    // NumericType, the ranges and DateType describe the formatted one.
    uint32_t type = static_cast<uint32_t>(found.getType());
    // Version 1 callers are given the XML element and attribute types as plain strings.
    if (version == 1 && (type == ZEMFIELD_TYPE_XMLELEM || type == ZEMFIELD_TYPE_XMLATTR))
      type = ZEMFIELD_TYPE_STRING;
    fieldInfo->Type = type;
    if (opt && opt->Version >= 2)
      found = found.applyFormat(ZemFieldFormat(static_cast<ZemFieldFormat::Format>(opt->Format)));
    fieldInfo->NumericType = static_cast<uint32_t>(found.getNumericType());
    const ZemRange values = found.getValueLenRange();
    fieldInfo->ValueLenMin = values.getMin();
    fieldInfo->ValueLenMax = values.getMax();
    const ZemRange arrays = found.getArrayLenRange();
    fieldInfo->ArrayLenMin = arrays.getMin();
    fieldInfo->ArrayLenMax = arrays.getMax();
    fieldInfo->NumOfFields = found.getNumOfFields(feature);
    fieldInfo->DateType = static_cast<uint32_t>(found.getDateType());
    // Members of later versions are written only when the caller's Version covers them, since an
    // older record may end before them.
    if (version >= 2) fieldInfo->Flags = found.getFlags();
    if (version >= 3) {
      // All three texts start out empty, because the getters below can throw part of the way. If
      // getNsPrefix raises, LocalPart keeps its text and the other two stay empty with their
      // lengths set.
      const ZemStr none;
      fieldInfo->LocalPart = zemhf::keepNative(handle, none, fieldInfo->LocalPartLen);
      fieldInfo->NsPrefix = zemhf::keepNative(handle, none, fieldInfo->NsPrefixLen);
      fieldInfo->NsUri = zemhf::keepNative(handle, none, fieldInfo->NsUriLen);
      try {
        fieldInfo->LocalPart =
            zemhf::keepNative(handle, found.getLocalPart(), fieldInfo->LocalPartLen);
        fieldInfo->NsPrefix =
            zemhf::keepNative(handle, found.getNsPrefix(), fieldInfo->NsPrefixLen);
        fieldInfo->NsUri = zemhf::keepNative(handle, found.getNsUri(), fieldInfo->NsUriLen);
      } catch (const VobError& error) {
        // A field that is no XML field, or namespaces switched off: the
        // texts not filled stay empty.
        if (error.getReturnCode() != ZEMRC_NOT_XML_FIELD &&
            error.getReturnCode() != ZEMRC_XMLNS_DISABLED)
          throw;
      }
    }
    frame.results().record("fieldInfo", fieldInfo);
  });
}

int zemGetMessageInfo(ZEMHANDLE message, void* reserved, ZEMMSGINFO* info) {
  ZEMHF_FRAME;
  return frame.run([&] {
    frame.args().value("message", message).record("info", info);
    checkReserved(reserved, "zemGetMessageInfo");
    zemhf::zemMhCheckValue(info);
    // Only a message handle passes; a field handle is refused.
    ZemCFieldContainer& handle = zemhf::chkMessage(message);
    const ZemStr format = handle.msg()->getFormatName();
    // FormatName is an array inside the record and is cut to fit, while XmlDocName is a pointer
    // with its own length and is not cut.
    zemhf::copyCut(
        info->FormatName, sizeof info->FormatName - 1,
        std::string_view(format.getNative() ? format.getNative() : "", format.getNativeLen()));
    info->XmlDocName =
        zemhf::keepNative(handle, handle.msg()->getXmlDocName(), info->XmlDocNameLen);
    info->NumOfFields = handle.msg()->getNumOfFields();
    frame.results().record("info", info);
  });
}

int zemCopyMessage(ZEMHANDLE message, ZEMHANDLE* copyMsg) {
  ZEMHF_FRAME;
  return frame.run([&] {
    frame.args().value("message", message).value("copyMsg", copyMsg);
    const ZemCFieldContainer& handle = zemhf::chkMessage(message);
    zemhf::checkPointer(copyMsg, ZEMRC_INVALID_MESSAGE, "Pointer is NULL.", "zemCopyMessage");
    // The unique_ptr holds the copy until the container exists. If creating the container throws,
    // the copy is freed; release() comes after that, once the container has taken it over.
    // *copyMsg is written last, so a failed call leaves it unchanged.
    auto copy = std::make_unique<ZemMessage>(*handle.msg());
    auto* container = new ZemCFieldContainer(copy.get());
    copy.release();
    *copyMsg = container->handle();
    frame.results().value("*copyMsg", *copyMsg);
  });
}
