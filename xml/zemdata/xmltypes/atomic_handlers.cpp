// The atomic value handlers: the cached value, and how each value type is
// written to and read from a field's text.
#include "core/rc_set.h"
#include "vobdom/xml_checks.h"
#include "vobutil/insert.h"
#include "xmltypes/check.h"
#include "xmltypes/nan_text.h"
#include "xmltypes/xml_text_check.h"
#include "zemdata/bool_value.h"
#include "zemdata/conversion.h"
#include "zemdata/date_time.h"
#include "zemdata/duration.h"
#include "zemdata/num_helper.h"
#include "zemdata/options.h"
#include "zemdata/string_value.h"
#include "zemdata/type_table.h"
#include "zemdata/xml_doc.h"
#include "zemdata/xml_type_handlers.h"
#include "zemutil/return_codes.h"

namespace {

const VobUniString& textOf(const ZemDcObjectRef& string) {
  return static_cast<ZemDcString*>(string->cast(ZEMDC_STRING))->getString();
}

}  // namespace

bool zemDcCheckXmlText(VobRc& rc, const VobUniString& text) {
  char reason[128] = {};
  if (vobCheckXmlText(text.data(), text.length(), reason)) return true;
  zemDcSetRcBuilt(rc, ZEMRC_CONVERSION_FAILED, [&] {
    return VobInsert::subst("Cannot store text to XML, text contains not-allowed characters: %s.",
                            VobTextInsert(reason));
  });
  return false;
}

void ZemDcXmlAtomicTypeHandler::setValue(VobRc& rc, ZemDcXmlTypeHandlerField* field,
                                         const ZemDcObjectRef& value, uint32_t options) {
  rc.setOk();
  if (!value) {
    cached_.reset();
    field->emptyField(rc);
    return;
  }
  ZemDcObjectRef written = value;
  const VobUniString text = toText(rc, field, written, options);
  if (rc.getRc() == 0) zemDcNanTextKeeps(rc, *value, text);
  if (rc.getRc() != 0) {
    cached_.reset();
    return;
  }
  field->setFieldText(rc, text);
  cached_ = rc.getRc() == 0 ? written : ZemDcObjectRef();
}

ZemDcObjectRef ZemDcXmlAtomicTypeHandler::getValue(VobRc& rc, ZemDcXmlTypeHandlerField* field,
                                                   ZemDcTypeId type, uint32_t options) {
  rc.setOk();
  const ZemDcTypeId valueType = getTypeInfo().getValueComplexType().getValueType();
  if (cached_) {
    const ZemDcTypeId held = cached_->getClassId();
    if (type == ZEMDC_NONE ? held == valueType : ZemDcType::canCast(held, type)) return cached_;
  }
  const VobUniString text = field->getFieldText(rc);
  if (rc.getRc() != 0) return ZemDcObjectRef();
  cached_ = fromText(rc, field, text, type == ZEMDC_NONE ? valueType : type, options);
  return cached_;
}

VobUniString ZemDcXmlAtomicTypeHandler::toText(VobRc& rc, ZemDcXmlTypeHandlerField*,
                                               ZemDcObjectRef& value, uint32_t options) {
  return defaultToText(rc, value, options);
}

VobUniString ZemDcXmlAtomicTypeHandler::defaultToText(VobRc& rc, ZemDcObjectRef& value,
                                                      uint32_t options) {
  ZemDcObjectRef string = value->getObjectOfType(
      rc, ZEMDC_STRING, options & ~ZemDcOptions::NO_TO_STRING, VobFastHeapRef());
  return string ? textOf(string) : VobUniString();
}

VobFastHeapRef ZemDcXmlAtomicTypeHandler::valueHeap(ZemDcXmlTypeHandlerField* field) {
  ZemDcXmlDoc* doc = field ? field->getXmlDoc() : nullptr;
  return doc ? doc->getFastHeap() : VobFastHeapRef();
}

// ---- strings ----

uint32_t ZemDcXmlStringTypeHandler::adjustOptions(ZemDcXmlTypeHandlerField* field,
                                                  uint32_t options) {
  using namespace ZemDcOptions;
  if (field) {
    ZemDcXmlDoc* doc = field->getXmlDoc();
    if (doc && (doc->getOptions() & ZemDcXmlDoc::OLD_TEXT_FORMAT))
      options |= COMPAT_FORMATS;
    else
      options &= ~COMPAT_FORMATS;
  }
  if (options & COMPAT_FORMATS) options &= ~(OPT_BINARY_HEX | OPT_BINARY_BASE64);
  if (!(options & NO_CONVERT)) options &= ~NO_TO_STRING;
  return options;
}

VobUniString ZemDcXmlStringTypeHandler::toText(VobRc& rc, ZemDcXmlTypeHandlerField* field,
                                               ZemDcObjectRef& value, uint32_t options) {
  if (ZemDcType::canCast(value->getClassId(), ZEMDC_STRING)) {
    ZemDcObjectRef string = value->getObjectOfType(rc, ZEMDC_STRING, 0, VobFastHeapRef());
    if (!string) zemThrowRcCore(rc);
    const VobUniString& text = textOf(string);
    return zemDcCheckXmlText(rc, text) ? text : VobUniString();
  }
  ZemDcObjectRef string =
      value->getObjectOfType(rc, ZEMDC_STRING, adjustOptions(field, options), VobFastHeapRef());
  if (!string) return VobUniString();
  value = string;
  return textOf(string);
}

ZemDcObjectRef ZemDcXmlStringTypeHandler::fromText(VobRc& rc, ZemDcXmlTypeHandlerField* field,
                                                   const VobUniString& text, ZemDcTypeId type,
                                                   uint32_t options) {
  const VobFastHeapRef heap = valueHeap(field);
  ZemDcObjectRef string = zemDcCreate<ZemDcString>(heap, VobUniString(heap, text));
  return string->getObjectOfType(rc, type == ZEMDC_NONE ? ZEMDC_STRING : type,
                                 adjustOptions(field, options), heap);
}

// ---- values of the built-in table ----

const ZemDcXmlValueTypeInfo& ZemDcXmlValueTypeHandler::valueInfo() const {
  return static_cast<const ZemDcXmlValueTypeInfo&>(getTypeInfo());
}

ZemDcObjectRef ZemDcXmlValueTypeHandler::fromText(VobRc& rc, ZemDcXmlTypeHandlerField* field,
                                                  const VobUniString& text, ZemDcTypeId,
                                                  uint32_t options) {
  return valueInfo().getEntry().parse(rc, valueHeap(field), text,
                                      options | ZemDcOptions::NO_CONVERT);
}

VobUniString ZemDcXmlDecimalTypeHandler::toText(VobRc& rc, ZemDcXmlTypeHandlerField*,
                                                ZemDcObjectRef& value, uint32_t options) {
  const VobUniString text = defaultToText(rc, value, options);
  if (rc.getRc() != 0) return text;
  const auto& info = static_cast<const ZemDcXmlDecimalTypeInfo&>(getTypeInfo());
  return ZemDcNumHelper::truncate(rc, text, info.getTotalDigits(), info.getFractionDigits());
}

VobUniString ZemDcXmlDateTimeTypeHandler::toText(VobRc& rc, ZemDcXmlTypeHandlerField*,
                                                 ZemDcObjectRef& value, uint32_t options) {
  ZemDcObjectRef date = value->getObjectOfType(rc, ZEMDC_GBASE, options, VobFastHeapRef());
  if (!date) return VobUniString();
  const auto& info = static_cast<const ZemDcXmlDateTimeTypeInfo&>(getTypeInfo());
  const int32_t digits = info.getFractionDigits();
  return static_cast<ZemDcGBase*>(date->cast(ZEMDC_GBASE))
      ->format(options, static_cast<ZemDcGBase::FormatOption>(info.getZoneForm()),
               digits < 0 ? UINT32_MAX : static_cast<uint32_t>(digits));
}

VobUniString ZemDcXmlBooleanTypeHandler::toText(VobRc& rc, ZemDcXmlTypeHandlerField*,
                                                ZemDcObjectRef& value, uint32_t) {
  ZemDcObjectRef boolean = value->getObjectOfType(rc, ZEMDC_BOOLEAN, 0, VobFastHeapRef());
  if (!boolean) zemThrowRcCore(rc);
  const bool words = static_cast<const ZemDcXmlBooleanTypeInfo&>(getTypeInfo()).getWords();
  ZemDcObjectRef string = boolean->getObjectOfType(
      rc, ZEMDC_STRING, words ? 0 : ZemDcOptions::COMPAT_FORMATS, VobFastHeapRef());
  return string ? textOf(string) : VobUniString();
}

VobUniString ZemDcXmlDurationTypeHandler::toText(VobRc& rc, ZemDcXmlTypeHandlerField*,
                                                 ZemDcObjectRef& value, uint32_t options) {
  ZemDcObjectRef duration = value->getObjectOfType(rc, ZEMDC_DURATION, options, VobFastHeapRef());
  if (!duration) return VobUniString();
  if (static_cast<ZemDcDuration*>(duration->cast(ZEMDC_DURATION))->isZero())
    return static_cast<const ZemDcXmlDurationTypeInfo&>(getTypeInfo()).getZeroForm();
  return defaultToText(rc, value, options);
}

namespace {

uint32_t encodingOf(const ZemDcXmlTypeInfo& info) {
  return static_cast<const ZemDcXmlBinaryTypeInfo&>(info).getEncodingOption();
}

}  // namespace

VobUniString ZemDcXmlBinaryTypeHandler::toText(VobRc& rc, ZemDcXmlTypeHandlerField*,
                                               ZemDcObjectRef& value, uint32_t) {
  return defaultToText(rc, value, encodingOf(getTypeInfo()));
}

ZemDcObjectRef ZemDcXmlBinaryTypeHandler::fromText(VobRc& rc, ZemDcXmlTypeHandlerField* field,
                                                   const VobUniString& text, ZemDcTypeId type,
                                                   uint32_t) {
  return ZemDcXmlValueTypeHandler::fromText(rc, field, text, type, encodingOf(getTypeInfo()));
}
