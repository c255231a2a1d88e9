// The setters: each builds a data-core value that carries the argument as
// given and hands it to the field's settable view; the data core converts
// it to the field's type and stores it.
#include <cstdint>
#include <string>

#include "core/trace.h"
#include "fields/field_raise.h"
#include "strings/str_access.h"
#include "values/date_impl.h"
#include "zemdata/binary_value.h"
#include "zemdata/bool_value.h"
#include "zemdata/date_time.h"
#include "zemdata/duration.h"
#include "zemdata/interfaces.h"
#include "zemdata/number_values.h"
#include "zemdata/string_value.h"
#include "zemdata/time_zone.h"
#include "zemdata/xml_name.h"
#include "zemphf/zem_mh_field_impl.h"
#include "zemutil/data_buffer.h"
#include "zemutil/return_codes.h"

RAS1_DEFINE_UNIT("ZEM");

namespace {

// Largest fraction below one second; 1000000 would already be a full second.
constexpr int64_t kMaxMicroseconds = 999999;

}  // namespace

// First step of each setter, taken before the argument is looked at, so a read-only field is
// reported as such even when the value is bad too. It raises for a default value and for an object
// that has no settable view.
ZemDcRef<ZemDcSettable> ZemMhFieldImpl::settableView() const {
  VobRc rc;
  ZemDcRef<ZemDcSettable> settable(rc, object_, 0);
  checkReadOnly(rc);
  return settable;
}

void ZemMhFieldImpl::store(const ZemDcRef<ZemDcSettable>& settable, const ZemDcObjectRef& value) {
  VobRc rc;
  // The conversion to the field's type happens inside this call, so a value that does not fit
  // shows up in rc and is raised by checkConv with the same code mapping as in the getters.
  settable->set(rc, value, ms_dcFlags);
  checkConv(rc);
}

void ZemMhFieldImpl::set(const VobUniString& value) {
  const ZemDcRef<ZemDcSettable> settable = settableView();
  // The value is created in the caller's type and not the field's: setting text on a number field
  // passes a string here and leaves the parsing to the data core.
  store(settable, zemDcCreate<ZemDcString>(VobFastHeapRef(), value));
}

void ZemMhFieldImpl::set(int value) {
  const ZemDcRef<ZemDcSettable> settable = settableView();
  store(settable, zemDcCreate<ZemDcInt32>(VobFastHeapRef(), value));
}

void ZemMhFieldImpl::set(unsigned value) {
  const ZemDcRef<ZemDcSettable> settable = settableView();
  store(settable, zemDcCreate<ZemDcUInt32>(VobFastHeapRef(), value));
}

void ZemMhFieldImpl::set(ZEMINT64 value) {
  const ZemDcRef<ZemDcSettable> settable = settableView();
  store(settable, zemDcCreate<ZemDcInt64>(VobFastHeapRef(), static_cast<int64_t>(value)));
}

void ZemMhFieldImpl::set(ZEMUINT64 value) {
  const ZemDcRef<ZemDcSettable> settable = settableView();
  store(settable, zemDcCreate<ZemDcUInt64>(VobFastHeapRef(), static_cast<uint64_t>(value)));
}

void ZemMhFieldImpl::set(double value) {
  const ZemDcRef<ZemDcSettable> settable = settableView();
  store(settable, zemDcCreate<ZemDcDouble>(VobFastHeapRef(), value));
}

void ZemMhFieldImpl::setBool(bool value) {
  const ZemDcRef<ZemDcSettable> settable = settableView();
  // Takes the value from ZemDcBool::get, where the other setters create theirs with zemDcCreate.
  store(settable, ZemDcBool::get(value));
}

void ZemMhFieldImpl::setNumber(const VobUniString& digits) {
  const ZemDcRef<ZemDcSettable> settable = settableView();
  VobRc rc;
  // The text is parsed here and not in store, so digits that form no number raise before the field
  // is touched. The result is a general number, not limited to the int or double of the other
  // setters.
  ZemDcRef<ZemDcNumber> number = ZemDcNumber::fromString(rc, getFastHeap(), digits, ms_dcFlags);
  checkConv(rc);
  store(settable, number);
}

void ZemMhFieldImpl::set(const ZemDataBuffer& value) {
  const ZemDcRef<ZemDcSettable> settable = settableView();
  ZemDcRef<ZemDcBinary> binary = zemDcCreate<ZemDcBinary>(VobFastHeapRef());
  binary->setData(value.getBuffer(), value.getDataLen());
  store(settable, binary);
}

uint32_t ZemMhFieldImpl::toNanoseconds(int64_t microseconds) const {
  // The range is checked before the narrowing: 999999 gives 999999000, which fits 32 bits.
  // Negative values and 1000000 or more are refused, and the error shows the product, so 1000000
  // is reported as 1000000000.
  if (microseconds >= 0 && microseconds <= kMaxMicroseconds)
    return static_cast<uint32_t>(microseconds * 1000);
  const std::string text = "Invalid nanoseconds: " + std::to_string(microseconds * 1000) + ".";
  zemphf::raiseField(ZEMRC_INVALID_DATETIME, zemphf::withPath(text.c_str(), getPath()),
                     "ZemMhFieldImpl::set", __LINE__);
}

void ZemMhFieldImpl::set(const ZemDuration& value) {
  const ZemDcRef<ZemDcSettable> settable = settableView();
  // Checked before the duration is built, so a bad fraction is reported ahead of any other bad
  // part. The sign is passed on separately, which is why a negative fraction is refused even for a
  // negative duration.
  const uint32_t nanos = toNanoseconds(value.getMicroseconds());
  VobRc rc;
  ZemDcRef<ZemDcDuration> duration = zemDcCreate<ZemDcDuration>(
      VobFastHeapRef(), rc, value.isNegative(), value.getYears(), value.getMonths(),
      value.getDays(), value.getHours(), value.getMinutes(), value.getSeconds(), nanos, false);
  // Parts that do not form a valid duration are reported through rc by the creation itself, so
  // this must come before the store.
  checkConv(rc);
  store(settable, duration);
}

void ZemMhFieldImpl::set(const ZemQName& value) {
  const ZemDcRef<ZemDcSettable> settable = settableView();
  const ZemDcUri uri(ZemStrAccess::toUni(value.getNsUri()));
  // The prefix goes in along with the local part and the URI, although the matching getter hands
  // back only the last two.
  const ZemDcXmlName name(ZemStrAccess::toUni(value.getNsPrefix()),
                          ZemStrAccess::toUni(value.getLocalPart()), uri);
  VobRc rc;
  ZemDcRef<ZemDcXmlQName> qname = zemDcCreate<ZemDcXmlQName>(VobFastHeapRef(), rc, name);
  // Uses checkRc and not checkConv: a malformed name keeps the data core's own code and is not
  // turned into a conversion error.
  checkRc(rc);
  store(settable, qname);
}

void ZemMhFieldImpl::set(const ZemMhFieldIface& source) {
  const ZemDcRef<ZemDcSettable> settable = settableView();
  // Passes the source field's object straight on, with no step through text, so the data core sees
  // the source's own type and converts from that.
  store(settable, source.getObject());
}

namespace {

// The value of a date by its status; null for NONE.
ZemDcObjectRef dateValue(VobRc& rc, const ZemDateEx& date, uint32_t nanos,
                         const ZemDcRef<ZemDcTimeZone>& zone) {
  const VobFastHeapRef heap;
  const auto u = [](int part) { return static_cast<uint32_t>(part); };
  // Only the parts the status names reach the data core: for GMONTHDAY the year and the clock
  // parts are never read. The zone goes with every kind.
  switch (date.getStatus()) {
    case ZemDateEx::DATE:
      return zemDcCreate<ZemDcDate>(heap, rc, date.getYear(), u(date.getMonth()), u(date.getDay()),
                                    zone, false);
    case ZemDateEx::TIME:
      return zemDcCreate<ZemDcTime>(heap, rc, u(date.getHours()), u(date.getMinutes()),
                                    u(date.getSeconds()), nanos, zone, false);
    case ZemDateEx::DATETIME:
      return zemDcCreate<ZemDcDateTime>(heap, rc, date.getYear(), u(date.getMonth()),
                                        u(date.getDay()), u(date.getHours()), u(date.getMinutes()),
                                        u(date.getSeconds()), nanos, zone, false);
    case ZemDateEx::GYEAR:
      return zemDcCreate<ZemDcGYear>(heap, rc, date.getYear(), zone, false);
    case ZemDateEx::GYEARMONTH:
      return zemDcCreate<ZemDcGYearMonth>(heap, rc, date.getYear(), u(date.getMonth()), zone,
                                          false);
    case ZemDateEx::GMONTHDAY:
      return zemDcCreate<ZemDcGMonthDay>(heap, rc, u(date.getMonth()), u(date.getDay()), zone,
                                         false);
    case ZemDateEx::GDAY:
      return zemDcCreate<ZemDcGDay>(heap, rc, u(date.getDay()), zone, false);
    case ZemDateEx::GMONTH:
      return zemDcCreate<ZemDcGMonth>(heap, rc, u(date.getMonth()), zone, false);
    default:
      // A null value with rc untouched, so the caller's rc check would not notice it. The setter
      // therefore refuses NONE before it calls this.
      return ZemDcObjectRef();
  }
}

// Tells which kinds carry a fraction of a second. For a GDAY the microseconds are not even
// range-checked, so 5000000 left in the object does no harm there, while in a TIME it raises.
bool hasFraction(ZemDateEx::Status status) {
  return status == ZemDateEx::TIME || status == ZemDateEx::DATETIME;
}

}  // namespace

void ZemMhFieldImpl::set(const ZemDateEx& value) {
  ZEMPHF_TRACE("ZemMhFieldImpl::set(ZemDateEx)",
               << "this(" << static_cast<const void*>(this) << ") ");
  const ZemDcRef<ZemDcSettable> settable = settableView();
  // The order of the checks decides which error a caller sees: read-only first, then this check of
  // the date object, the time zone, the NONE status, the fraction, and last the date parts.
  ZemDateAccess::check(value);
  const ZemTimeZone& zoneValue = value.getTimeZone();
  VobRc rc;
  // Built for every status from the value's zone type, hours and minutes, so an invalid zone is
  // refused even for a kind such as GYEAR.
  ZemDcRef<ZemDcTimeZone> zone = zemDcCreate<ZemDcTimeZone>(
      VobFastHeapRef(), rc, static_cast<ZemDcTimeZone::Type>(zoneValue.getType()),
      zoneValue.getHours(), zoneValue.getMinutes(), false);
  checkConv(rc);
  if (value.getStatus() == ZemDateEx::NONE)
    zemphf::raiseField(ZEMRC_INVALID_DATETIME, "Status of date object is NONE.",
                       "ZemMhFieldImpl::set(ZemDateEx)", __LINE__);
  // Parts the status does not name are ignored, the fraction included.
  const uint32_t nanos =
      hasFraction(value.getStatus()) ? toNanoseconds(value.getMicroseconds()) : 0;
  ZemDcObjectRef date = dateValue(rc, value, nanos, zone);
  // Catches parts that form no valid date, such as month 13, before the field is changed.
  checkConv(rc);
  store(settable, date);
}
