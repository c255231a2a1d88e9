// The built-in value table: one entry per value type of the data core that
// atomic XML types use, built once per process.
#include "zemdata/xml_builtin_types.h"

#include <cstring>

#include "vobutil/pool_ctrl.h"
#include "xmltypes/check.h"
#include "zemdata/binary_value.h"
#include "zemdata/bool_value.h"
#include "zemdata/date_time.h"
#include "zemdata/duration.h"
#include "zemdata/number_values.h"
#include "zemdata/string_value.h"
#include "zemdata/type_table.h"

namespace {

template <typename T>
ZemDcObjectRef parseAs(VobRc& rc, const VobFastHeapRef& heap, const VobUniString& text,
                       uint32_t options) {
  return ZemDcObjectRef(T::fromString(rc, heap, text, options));
}

// A host of a domain reserved for documentation examples.
constexpr const char* kUriSample = "http://www.example.com/my";
constexpr char kBinarySample[] = {0x10, 0x20, 0x30};

VobMutex g_lock;
VobPoolCtrl g_ctrl;
VobPoolCtrlList g_list;

}  // namespace

ZemDcXmlBuiltinType::ZemDcXmlBuiltinType(ZemDcTypeId type, ZemDcXmlParseFunction parse,
                                         const char* sample, int32_t sampleLength)
    : complexType_(type, type, nullptr),
      parse_(parse),
      sample_(sample),
      sampleLength_(sampleLength < 0 ? static_cast<uint32_t>(std::strlen(sample))
                                     : static_cast<uint32_t>(sampleLength)) {
  complexType_.getSupportedTypesToChange().add(type);
  complexType_.setCanSetTypes(complexType_.getSupportedTypes());
}

ZemDcObjectRef ZemDcXmlBuiltinType::parse(VobRc& rc, const VobFastHeapRef& heap,
                                          const VobUniString& text, uint32_t options) const {
  ZEMDC_XML_CHECK(parse_);
  return parse_(rc, heap, text, options);
}

VobUniString ZemDcXmlBuiltinType::getSampleText() const {
  return VobUniString(sample_, sampleLength_);
}

void ZemDcXmlBuiltinType::supportText() {
  complexType_.getSupportedTypesToChange().add(ZEMDC_STRING);
}

void ZemDcXmlBuiltinType::carryExactly(ZemDcTypeId type) {
  complexType_.getCanSetTypesToChange().add(type);
  complexType_.getConvertToTypesToChange().add(type);
}

ZemDcXmlBuiltinDateType::ZemDcXmlBuiltinDateType(ZemDcTypeId type, ZemDcXmlParseFunction parse,
                                                 const char* sample, const char16_t* probe)
    : ZemDcXmlBuiltinType(type, parse, sample),
      probe_(VobUniString::fromStatic(probe)),
      hasTime_(type == ZEMDC_DATETIME || type == ZEMDC_TIME) {}

ZemDcXmlBuiltinTypes::ZemDcXmlBuiltinTypes() : plainString_(ZEMDC_STRING, ZEMDC_STRING, nullptr) {
  plainString_.getSupportedTypesToChange().add(ZEMDC_STRING);
  ZemDcTypeIdList& canSet = plainString_.getCanSetTypesToChange();
  canSet.add(ZEMDC_STRING);
  canSet.addSet(ZemDcType::getType(ZEMDC_STRING).getCanConvertToTypes(0));
  plainString_.setConvertToTypes(plainString_.getCanSetTypes());

  auto entry = [this](Position at, ZemDcTypeId type, ZemDcXmlParseFunction parse,
                      const char* sample, int32_t length = -1) {
    entries_[at] = std::make_unique<ZemDcXmlBuiltinType>(type, parse, sample, length);
  };
  auto dateEntry = [this](Position at, ZemDcTypeId type, ZemDcXmlParseFunction parse,
                          const char* sample, const char16_t* probe) {
    entries_[at] = std::make_unique<ZemDcXmlBuiltinDateType>(type, parse, sample, probe);
  };
  entry(DURATION, ZEMDC_DURATION, parseAs<ZemDcDuration>, "P2Y3M4DT5H6M7.567S");
  dateEntry(DATETIME, ZEMDC_DATETIME, parseAs<ZemDcDateTime>, "2010-05-06T10:20:30.123",
            u"2000-01-01T00:00:00");
  dateEntry(DATE, ZEMDC_DATE, parseAs<ZemDcDate>, "2010-05-06", u"2000-01-01");
  dateEntry(TIME, ZEMDC_TIME, parseAs<ZemDcTime>, "10:20:30.123", u"00:00:00");
  dateEntry(GYEAR, ZEMDC_GYEAR, parseAs<ZemDcGYear>, "2010", u"2000");
  dateEntry(GYEARMONTH, ZEMDC_GYEARMONTH, parseAs<ZemDcGYearMonth>, "2010-05", u"2000-01");
  dateEntry(GMONTH, ZEMDC_GMONTH, parseAs<ZemDcGMonth>, "--05--", u"--01--");
  dateEntry(GMONTHDAY, ZEMDC_GMONTHDAY, parseAs<ZemDcGMonthDay>, "--05-06", u"--01-01");
  dateEntry(GDAY, ZEMDC_GDAY, parseAs<ZemDcGDay>, "---06", u"---01");
  entry(BOOL, ZEMDC_BOOLEAN, parseAs<ZemDcBool>, "true");
  entry(BINARY, ZEMDC_BINARY, parseAs<ZemDcBinary>, kBinarySample, sizeof kBinarySample);
  entry(FLOAT, ZEMDC_FLOAT, parseAs<ZemDcFloat>, "1.1E3");
  entry(DOUBLE, ZEMDC_DOUBLE, parseAs<ZemDcDouble>, "2.2E6");
  // A 64-bit integer beyond 2^53 has no double of its own; its double
  // field keeps it (ZemDcXmlDoubleTypeHandler).
  entries_[DOUBLE]->carryExactly(ZEMDC_INT64);
  entries_[DOUBLE]->carryExactly(ZEMDC_UINT64);
  // Its text comes from the handler, which keeps an integer the double
  // would round.
  entries_[DOUBLE]->supportText();
  entry(DECIMAL, ZEMDC_DECIMAL, parseAs<ZemDcDecimal>, "1.1");
  entry(URI, ZEMDC_STRING, parseAs<ZemDcString>, kUriSample);
  // QName values are parsed by their own handler, at the field's element.
  entry(QNAME, ZEMDC_XMLQNAME, nullptr, "xs:string");
  entry(INT64, ZEMDC_INT64, parseAs<ZemDcInt64>, "1");
  entry(INT32, ZEMDC_INT32, parseAs<ZemDcInt32>, "1");
  entry(INT16, ZEMDC_INT16, parseAs<ZemDcInt16>, "1");
  entry(INT8, ZEMDC_INT8, parseAs<ZemDcInt8>, "1");
  entry(UINT64, ZEMDC_UINT64, parseAs<ZemDcUInt64>, "1");
  entry(UINT32, ZEMDC_UINT32, parseAs<ZemDcUInt32>, "1");
  entry(UINT16, ZEMDC_UINT16, parseAs<ZemDcUInt16>, "1");
  entry(UINT8, ZEMDC_UINT8, parseAs<ZemDcUInt8>, "1");
  entry(BIGINTEGER, ZEMDC_BIGINTEGER, parseAs<ZemDcBigInteger>, "1");
}

const ZemDcXmlBuiltinTypes& ZemDcXmlBuiltinTypes::get() {
  return vobPoolGet<ZemDcXmlBuiltinTypes>(g_ctrl, g_lock, g_list,
                                          [] { return new ZemDcXmlBuiltinTypes(); });
}

const ZemDcXmlBuiltinType& ZemDcXmlBuiltinTypes::getEntry(Position position) const {
  ZEMDC_XML_CHECK(position > PLAIN_STRING && position < COUNT);
  return *entries_[position];
}

const ZemDcXmlBuiltinDateType& ZemDcXmlBuiltinTypes::getDateEntry(Position position) const {
  ZEMDC_XML_CHECK(position >= DATETIME && position <= GDAY);
  return static_cast<const ZemDcXmlBuiltinDateType&>(*entries_[position]);
}
