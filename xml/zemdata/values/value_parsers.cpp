#include "values/value_parsers.h"

#include "zemdata/bool_value.h"
#include "zemdata/duration.h"
#include "zemdata/string_value.h"
#include "zemdata/time_zone.h"
#include "zemdata/xml_name.h"

namespace {

using Parser = ZemDcObjectRef (*)(VobRc&, const VobFastHeapRef&, const VobUniString&, uint32_t);

template <typename T>
ZemDcObjectRef parse(VobRc& rc, const VobFastHeapRef& heap, const VobUniString& text,
                     uint32_t options) {
  return ZemDcObjectRef(T::fromString(rc, heap, text, options));
}

// The numbers, binaries, dates and times have their parsers in their own
// value units; until those exist their rows stay empty.
Parser parserOf(ZemDcTypeId type) {
  switch (type) {
    case ZEMDC_STRING:
      return parse<ZemDcString>;
    case ZEMDC_BOOLEAN:
      return parse<ZemDcBool>;
    case ZEMDC_DURATION:
      return parse<ZemDcDuration>;
    case ZEMDC_TIMEZONE:
      return parse<ZemDcTimeZone>;
    case ZEMDC_XMLQNAME:
      return parse<ZemDcXmlQName>;
    default:
      return nullptr;
  }
}

}  // namespace

ZemDcObjectRef zemDcParseValue(VobRc& rc, const VobFastHeapRef& heap, const VobUniString& text,
                               ZemDcTypeId type, uint32_t options) {
  Parser parser = type < ZEMDC_TYPEID_MAX ? parserOf(type) : nullptr;
  if (!parser) {
    rc.changeRc(-1);
    return ZemDcObjectRef();
  }
  return parser(rc, heap, text, options);
}
