#include "values/value_parsers.h"

#include "core/rc_set.h"
#include "vobutil/insert.h"
#include "zemdata/type_table.h"
#include "zemutil/return_codes.h"

#include "zemdata/binary_value.h"
#include "zemdata/bool_value.h"
#include "zemdata/date_time.h"
#include "zemdata/duration.h"
#include "zemdata/number_values.h"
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

Parser parserOf(ZemDcTypeId type) {
  switch (type) {
    case ZEMDC_STRING:
      return parse<ZemDcString>;
    case ZEMDC_BINARY:
      return parse<ZemDcBinary>;
    case ZEMDC_BOOLEAN:
      return parse<ZemDcBool>;
    case ZEMDC_NUMBER:
      return parse<ZemDcNumber>;
    case ZEMDC_INTEGER:
      return parse<ZemDcInteger>;
    case ZEMDC_INT64:
      return parse<ZemDcInt64>;
    case ZEMDC_UINT64:
      return parse<ZemDcUInt64>;
    case ZEMDC_INT32:
      return parse<ZemDcInt32>;
    case ZEMDC_UINT32:
      return parse<ZemDcUInt32>;
    case ZEMDC_INT16:
      return parse<ZemDcInt16>;
    case ZEMDC_UINT16:
      return parse<ZemDcUInt16>;
    case ZEMDC_INT8:
      return parse<ZemDcInt8>;
    case ZEMDC_UINT8:
      return parse<ZemDcUInt8>;
    case ZEMDC_BIGINTEGER:
      return parse<ZemDcBigInteger>;
    case ZEMDC_DECIMAL:
      return parse<ZemDcDecimal>;
    case ZEMDC_DOUBLE:
      return parse<ZemDcDouble>;
    case ZEMDC_FLOAT:
      return parse<ZemDcFloat>;
    case ZEMDC_GBASE:
      return parse<ZemDcGBase>;
    case ZEMDC_DATE:
      return parse<ZemDcDate>;
    case ZEMDC_TIME:
      return parse<ZemDcTime>;
    case ZEMDC_DATETIME:
      return parse<ZemDcDateTime>;
    case ZEMDC_GYEAR:
      return parse<ZemDcGYear>;
    case ZEMDC_GYEARMONTH:
      return parse<ZemDcGYearMonth>;
    case ZEMDC_GMONTH:
      return parse<ZemDcGMonth>;
    case ZEMDC_GDAY:
      return parse<ZemDcGDay>;
    case ZEMDC_GMONTHDAY:
      return parse<ZemDcGMonthDay>;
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

ZemDcRef<ZemDcValue> ZemDcValue::fromString(VobRc& rc, const VobFastHeapRef& heap, ZemDcTypeId type,
                                            const VobUniString& text, uint32_t options) {
  ZemDcObjectRef parsed = zemDcParseValue(rc, heap, text, type, options);
  if (rc.getRc() == -1) {
    zemDcSetRcBuilt(rc, ZEMRC_CONVERSION_FAILED, [&] {
      return VobInsert::subst(
          "Can not create %s from a string.",
          VobTextInsert(type < ZEMDC_TYPEID_MAX ? ZemDcType::getType(type).getName()
                                                : ZemDcType::getType(ZEMDC_NONE).getName()));
    });
    return ZemDcRef<ZemDcValue>();
  }
  return ZemDcRef<ZemDcValue>(parsed);
}
