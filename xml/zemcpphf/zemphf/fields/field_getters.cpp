// The getters: each asks the field's object for a view of the kind it
// returns (the data core converts) and copies the view's value out.
#include <cstdint>

#include "core/trace.h"
#include "fields/field_raise.h"
#include "strings/str_access.h"
#include "zemdata/binary_value.h"
#include "zemdata/bool_value.h"
#include "zemdata/date_time.h"
#include "zemdata/duration.h"
#include "zemdata/number_values.h"
#include "zemdata/string_value.h"
#include "zemdata/time_zone.h"
#include "zemdata/type_table.h"
#include "zemdata/xml_name.h"
#include "zemphf/zem_mh_field_impl.h"
#include "zemutil/data_buffer.h"
#include "zemutil/return_codes.h"

RAS1_DEFINE_UNIT("ZEM");

namespace {

// The view as its class; the view was asked for that type, so the cast
// holds.
template <typename T>
ZemDcRef<T> as(const ZemDcObjectRef& view) {
  return ZemDcRef<T>(static_cast<T*>(view->cast(T::TYPE_ID)));
}

}  // namespace

// Shared first step of the getters. The object either yields a view of the asked type or sets rc,
// and checkConv then raises, so a caller goes on only after a successful conversion.
ZemDcObjectRef ZemMhFieldImpl::view(ZemDcTypeId type) const {
  VobRc rc;
  ZemDcObjectRef found = object_->getObjectOfType(rc, type, ms_dcFlags, VobFastHeapRef());
  checkConv(rc);
  return found;
}

void ZemMhFieldImpl::get(int& value) const {
  // Cleared before the conversion, so a caller that catches the error finds 0 and not its earlier
  // value. The other numeric getters and the string, duration, name and date getters reset their
  // output the same way.
  value = 0;
  value = as<ZemDcInt32>(view(ZEMDC_INT32))->get();
}

void ZemMhFieldImpl::get(unsigned& value) const {
  value = 0;
  value = as<ZemDcUInt32>(view(ZEMDC_UINT32))->get();
}

void ZemMhFieldImpl::get(ZEMINT64& value) const {
  value = 0;
  value = as<ZemDcInt64>(view(ZEMDC_INT64))->get();
}

void ZemMhFieldImpl::get(ZEMUINT64& value) const {
  value = 0;
  value = as<ZemDcUInt64>(view(ZEMDC_UINT64))->get();
}

void ZemMhFieldImpl::get(double& value) const {
  value = 0.0;
  value = as<ZemDcDouble>(view(ZEMDC_DOUBLE))->get();
}

void ZemMhFieldImpl::get(VobUniString& value) const {
  value = VobUniString();
  value = VobUniString(as<ZemDcString>(view(ZEMDC_STRING))->getString().toUString());
}

bool ZemMhFieldImpl::getBool() const { return as<ZemDcBool>(view(ZEMDC_BOOLEAN))->getBool(); }

VobUniString ZemMhFieldImpl::getNumber() const {
  // The number view is thrown away and serves only as a check: text such as "abc" raises here if
  // it does not convert. The digits returned come from the string view, so they are the field's
  // own text form and not one rebuilt from a number.
  view(ZEMDC_NUMBER);  // proves the value is a number
  return VobUniString(as<ZemDcString>(view(ZEMDC_STRING))->getString().toUString());
}

void ZemMhFieldImpl::get(ZemDataBuffer& value) const {
  // Held in a named reference because the buffer below points into its bytes; a temporary view
  // could be gone before the copy is made. The output is not cleared first, so a failed conversion
  // leaves the caller's old bytes in place.
  const ZemDcRef<ZemDcBinary> binary = as<ZemDcBinary>(view(ZEMDC_BINARY));
  // The buffer only lends the bytes; the assignment copies them.
  ZemDataBuffer bytes(reinterpret_cast<char*>(const_cast<uint8_t*>(binary->getData())),
                      binary->getDataLen());
  value = bytes;
}

void ZemMhFieldImpl::get(ZemDuration& value) const {
  value = ZemDuration();
  const ZemDcRef<ZemDcDuration> duration = as<ZemDcDuration>(view(ZEMDC_DURATION));
  value.setNegative(duration->isNegative());
  value.setYears(duration->getYears());
  value.setMonths(duration->getMonths());
  value.setDays(duration->getDays());
  value.setHours(duration->getHours());
  value.setMinutes(duration->getMinutes());
  value.setSeconds(duration->getSeconds());
  // Integer division drops what is finer than a microsecond: 1999 nanoseconds become 1. The setter
  // multiplies by 1000, so a stored microsecond value comes back unchanged.
  value.setMicroseconds(duration->getNanosecs() / 1000);
}

void ZemMhFieldImpl::get(ZemQName& value) const {
  // Only the local name and the namespace URI are copied out. The prefix is not set here, so it
  // stays as a new ZemQName has it.
  value = ZemQName();
  const ZemDcRef<ZemDcXmlQName> qname = as<ZemDcXmlQName>(view(ZEMDC_XMLQNAME));
  const ZemDcXmlName& name = qname->getXmlName();
  value.setName(ZemStrAccess::fromUni(name.getName()));
  value.setNsUri(ZemStrAccess::fromUni(name.getUri().get()));
}

void ZemMhFieldImpl::get(ZemDateEx& value, bool dateTimeOnly) const {
  value = ZemDateEx();
  // ZEMDC_GBASE is the base the date classes share, so this view accepts any of them. The object's
  // own class id, read below, then tells which parts are meaningful.
  const ZemDcObjectRef found = view(ZEMDC_GBASE);
  const ZemDcRef<ZemDcGBase> date = as<ZemDcGBase>(found);
  const ZemDcTypeId kind = found->getClassId();
  // Compares by castability and not by equal ids, so a class derived from one of the date kinds is
  // handled as that kind.
  const auto is = [kind](ZemDcTypeId id) { return ZemDcType::canCast(kind, id); };
  const auto micros = [&date] { return static_cast<int>(date->getNanosec() / 1000); };
  const auto i = [](uint32_t part) { return static_cast<int>(part); };
  if (is(ZEMDC_DATE)) {
    value.setDate(date->getYear(), i(date->getMonth()), i(date->getDay()));
  } else if (is(ZEMDC_TIME)) {
    value.setTime(i(date->getHour()), i(date->getMinute()), i(date->getSecond()), 0);
    value.setMicroseconds(micros());
  } else if (is(ZEMDC_DATETIME)) {
    value.set(date->getYear(), i(date->getMonth()), i(date->getDay()), i(date->getHour()),
              i(date->getMinute()), i(date->getSecond()), 0);
    // Set after the call above, which passes 0 for its last argument; the fraction goes in
    // separately, at microsecond precision.
    value.setMicroseconds(micros());
  } else if (dateTimeOnly) {
    // Past this point only the partial kinds are left, such as a year alone or a month with a day.
    // A caller that asked for dateTimeOnly gets a conversion error for them, while date, time and
    // date-time were already accepted above.
    ZEMPHF_TRACE("ZemMhFieldImpl::get", << "this(" << static_cast<const void*>(this) << ") ");
    zemphf::raiseField(ZEMRC_CONVERSION_FAILED,
                       zemphf::withPath("XML Schema date format is not supported.", getPath()),
                       "ZemMhFieldImpl::get", __LINE__);
  } else if (is(ZEMDC_GYEAR)) {
    value.setYear(date->getYear());
    // The status records which parts count. A gYear of 2024 sets only the year and GYEAR, and the
    // month and day keep their initial values.
    value.setStatus(ZemDateEx::GYEAR);
  } else if (is(ZEMDC_GYEARMONTH)) {
    value.setYear(date->getYear());
    value.setMonth(i(date->getMonth()));
    value.setStatus(ZemDateEx::GYEARMONTH);
  } else if (is(ZEMDC_GMONTH)) {
    value.setMonth(i(date->getMonth()));
    value.setStatus(ZemDateEx::GMONTH);
  } else if (is(ZEMDC_GMONTHDAY)) {
    value.setMonth(i(date->getMonth()));
    value.setDay(i(date->getDay()));
    value.setStatus(ZemDateEx::GMONTHDAY);
  } else if (is(ZEMDC_GDAY)) {
    value.setDay(i(date->getDay()));
    value.setStatus(ZemDateEx::GDAY);
  } else {
    // Reached only when the view is a ZEMDC_GBASE of none of the eight kinds tested above. It
    // raises, so no half-filled date is returned as a success.
    zemMhInternalError();
  }
  const ZemDcRef<ZemDcTimeZone>& zone = date->getTimeZone();
  // The zone applies to every kind above. Without one, the value keeps the time zone of the fresh
  // ZemDateEx assigned at the top.
  if (zone) {
    ZemTimeZone& out = value.getTimeZone();
    out.setType(static_cast<ZemTimeZone::Type>(zone->getType()));
    out.setHours(zone->getHours());
    out.setMinutes(zone->getMinutes());
  }
}
