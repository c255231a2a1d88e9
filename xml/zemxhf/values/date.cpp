/*
 * Gives scripts and typed clients access to one ZemDateEx held in the main object. The value's
 * status steers reading: nothing set gives an empty VARIANT, full kinds give a DATE, and partial
 * kinds give text. Writing goes the other way, with the VARIANT's type choosing between a reset, a
 * DATE and parsed text. The second class holds no date of its own; it narrows the types for
 * IZemDate1 and forwards to its owner, so both interfaces see the same value. Bodies that can
 * throw run inside guardedCall, and results pass through the member trace.
 */
#include "values/date.h"

#include "frame/member_trace.h"
#include "frame/results.h"
#include "values/automation_date.h"
#include "values/state_codecs.h"
#include "values/time_zone.h"

RAS1_DEFINE_UNIT("ZEMXHF");

namespace zemxhf {

// Registers the state dispid, which invokeHook answers with the date's saved state.
CZemDate::CZemDate() { hookDispids({kStateDispid}); }

IUnknown* CZemDate::findInterface(REFIID iid) {
  if (iid == IID_IZemDate || iid == IID_IDispatch) return static_cast<IZemDate*>(this);
  // IZemDate1 is served by a new tear-off for this query, while IZemDate is the object itself.
  if (iid == IID_IZemDate1) return static_cast<IZemDate1*>(com::TearOff<CZemDate1>::create(this));
  return nullptr;
}

HRESULT CZemDate::get_Value(VARIANT* value) {
  ZEMXHF_TRACE_MEMBER();
  if (!value) return trc.nullPointer();
  return trc.result(com::guardedCall([&]() -> HRESULT {
    // Done before the switch, so an unset date returns S_OK with VT_EMPTY and the caller's old
    // contents are never read as a value.
    VariantInit(value);
    switch (date_.getStatus()) {
      case ZemDateEx::NONE:
        return S_OK;
      case ZemDateEx::DATE:
      case ZemDateEx::TIME:
      case ZemDateEx::DATETIME:
        // The DATE goes into the union first and the type is set only on success, so a refused
        // conversion leaves VT_EMPTY.
        if (!ZemAxDate::convert(date_, &value->date)) return E_UNEXPECTED;
        value->vt = VT_DATE;
        return S_OK;
      // A DATE cannot express a year without a month or a day without a year, so these kinds are
      // returned as a BSTR.
      default: {
        std::string why;
        const HRESULT hr = ZemAxDate::partialText(date_, value, why);
        trc.refusal(why);
        return hr;
      }
    }
  }));
}

HRESULT CZemDate::put_Value(VARIANT argument) {
  ZEMXHF_TRACE_MEMBER();
  return trc.result(com::guardedCall([&]() -> HRESULT {
    // An outer VARIANT reference is followed first. References to a DATE or a BSTR have their own
    // cases below.
    const VARIANT& value = dereferenced(argument);
    trc.flow("Variant type: ", value.vt);
    std::string why;
    HRESULT hr = E_INVALIDARG;
    switch (value.vt) {
      case VT_EMPTY:
        // Empty resets everything, the time zone included. A DATE or a text leaves the zone as it
        // was.
        date_ = ZemDateEx();
        return S_OK;
      case VT_DATE:
        return ZemAxDate::set(date_, value.date) ? S_OK : E_INVALIDARG;
      case VT_BYREF | VT_DATE:
        // A null DATE pointer is refused here, whereas a null BSTR pointer below goes to parse as
        // empty text.
        return value.pdate && ZemAxDate::set(date_, *value.pdate) ? S_OK : E_INVALIDARG;
      case VT_BSTR:
        hr = ZemAxDate::parse(date_, value.bstrVal, why);
        break;
      case VT_BYREF | VT_BSTR:
        hr = ZemAxDate::parse(date_, value.pbstrVal ? *value.pbstrVal : nullptr, why);
        break;
      default:
        return E_INVALIDARG;
    }
    trc.refusal(why);
    return hr;
  }));
}

HRESULT CZemDate::Set(int32_t year, int32_t month, int32_t day, int32_t hours, int32_t minutes,
                      int32_t seconds, int32_t milliseconds) {
  ZEMXHF_TRACE_MEMBER();
  // The parts are passed on unchecked and the answer is S_OK whatever they are. SetDate and
  // SetTime behave alike.
  date_.set(year, month, day, hours, minutes, seconds, milliseconds);
  return trc.result(S_OK);
}

HRESULT CZemDate::SetDate(int32_t year, int32_t month, int32_t day) {
  ZEMXHF_TRACE_MEMBER();
  date_.setDate(year, month, day);
  return trc.result(S_OK);
}

HRESULT CZemDate::SetTime(int32_t hours, int32_t minutes, int32_t seconds, int32_t milliseconds) {
  ZEMXHF_TRACE_MEMBER();
  date_.setTime(hours, minutes, seconds, milliseconds);
  return trc.result(S_OK);
}

HRESULT CZemDate::get_Status(ZEMDATESTATUS* status) {
  ZEMXHF_TRACED_GIVE(status, date_.getStatus());
}
HRESULT CZemDate::put_Status(ZEMDATESTATUS status) {
  // The number is cast without a check. The status decides what get_Value returns, so changing it
  // can turn a DATE result into text.
  ZEMXHF_TRACED_SET(date_.setStatus(static_cast<ZemDateEx::Status>(status)));
}
HRESULT CZemDate::get_IsDate(VARIANT_BOOL* flag) {
  ZEMXHF_TRACED_GIVE(flag, vbool(date_.isDate()));
}
HRESULT CZemDate::get_IsTime(VARIANT_BOOL* flag) {
  ZEMXHF_TRACED_GIVE(flag, vbool(date_.isTime()));
}
HRESULT CZemDate::get_IsDateTime(VARIANT_BOOL* flag) {
  ZEMXHF_TRACED_GIVE(flag, vbool(date_.isDateTime()));
}

// Makes the getter and setter for each part held under its own name. Milliseconds is written by
// hand below because it is derived from the microseconds.
#define ZEMXHF_DATE_PART(Name)                                                                 \
  HRESULT CZemDate::get_##Name(int32_t* part) { ZEMXHF_TRACED_GIVE(part, date_.get##Name()); } \
  HRESULT CZemDate::put_##Name(int32_t part) { ZEMXHF_TRACED_SET(date_.set##Name(part)); }
ZEMXHF_DATE_PART(Year)
ZEMXHF_DATE_PART(Month)
ZEMXHF_DATE_PART(Day)
ZEMXHF_DATE_PART(Hours)
ZEMXHF_DATE_PART(Minutes)
ZEMXHF_DATE_PART(Seconds)
ZEMXHF_DATE_PART(Microseconds)
#undef ZEMXHF_DATE_PART

HRESULT CZemDate::get_Milliseconds(int32_t* part) {
  // Whole milliseconds only: 250750 microseconds gives 250.
  ZEMXHF_TRACED_GIVE(part, date_.getMicroseconds() / 1000);
}
HRESULT CZemDate::put_Milliseconds(int32_t part) {
  // Replaces the whole fraction, so finer digits are lost: after 250750 microseconds, putting 250
  // leaves 250000. The product is formed in 64 bits because signed 32-bit overflow is undefined.
  ZEMXHF_TRACED_SET(date_.setMicroseconds(static_cast<int32_t>(static_cast<int64_t>(part) * 1000)));
}

HRESULT CZemDate::get_TimeZone(IZemTimeZone** zone) {
  ZEMXHF_TRACE_MEMBER();
  if (!zone) return trc.nullPointer();
  // This object's identity goes along as the owner of the zone object.
  return trc.result(CZemTimeZone::createOwned(date_.getTimeZone(), identity(), zone));
}

HRESULT CZemDate::put_TimeZone(IDispatch* zone) {
  ZEMXHF_TRACE_MEMBER();
  return trc.result(com::guardedCall([&]() -> HRESULT {
    // The zone is loaded into a local first, so a failed load leaves the date's zone unchanged.
    ZemTimeZone loaded;
    const HRESULT hr = loadDataFrom<TimeZoneState>(zone, loaded);
    if (SUCCEEDED(hr)) date_.setTimeZone(loaded);
    return hr;
  }));
}

bool CZemDate::invokeHook(DISPID id, WORD flags, DISPPARAMS*, VARIANT* result, HRESULT* hr) {
  return answerState<DateState>(id, flags, date_, result, hr);
}

// Runs over names the normal lookup did not resolve; ids already found are skipped. "Msecs" gets
// 14, the dispid of Milliseconds, which must stay in step with the interface. The comparison is
// case-sensitive, so "msecs" fails, and the first name that fails ends the loop.
HRESULT CZemDate::unknownNamesHook(LPOLESTR* names, UINT count, DISPID* ids) {
  for (UINT i = 0; i < count; ++i) {
    if (ids[i] != DISPID_UNKNOWN) continue;
    if (!names[i] || std::u16string_view(names[i]) != u"Msecs") return DISP_E_UNKNOWNNAME;
    ids[i] = 14;
  }
  return S_OK;
}

IUnknown* CZemDate1::findInterface(REFIID iid) {
  if (iid == IID_IZemDate1) return static_cast<IZemDate1*>(this);
  return nullptr;
}

HRESULT CZemDate1::get_Value(DATE* value) {
  ZEMXHF_TRACE_MEMBER();
  if (!value) return trc.nullPointer();
  com::Variant v;
  const HRESULT hr = owner().get_Value(&v);
  if (FAILED(hr)) return trc.result(hr);
  // An unset date arrives as VT_EMPTY and a partial kind as VT_BSTR. Neither fits a DATE, so both
  // give E_FAIL with *value untouched.
  if (v.vt != VT_DATE) return trc.result(E_FAIL);
  *value = v.date;
  trc.detail("Return value: ", v.date);
  return trc.result(S_OK);
}

HRESULT CZemDate1::put_Value(DATE value) {
  // Wrapped as VT_DATE to take the owner's DATE branch. The VARIANT holds no allocated data, so
  // nothing needs clearing.
  VARIANT v;
  VariantInit(&v);
  v.vt = VT_DATE;
  v.date = value;
  return owner().put_Value(v);
}

HRESULT CZemDate1::Set(int32_t year, int32_t month, int32_t day, int32_t hours, int32_t minutes,
                       int32_t seconds, int32_t msecs) {
  return owner().Set(year, month, day, hours, minutes, seconds, msecs);
}
HRESULT CZemDate1::SetDate(int32_t year, int32_t month, int32_t day) {
  return owner().SetDate(year, month, day);
}
HRESULT CZemDate1::SetTime(int32_t hours, int32_t minutes, int32_t seconds, int32_t msecs) {
  return owner().SetTime(hours, minutes, seconds, msecs);
}
HRESULT CZemDate1::get_Status(int32_t* status) {
  // Read from the owner's value directly: the pointer here is int32_t*, which cannot be passed on
  // as ZEMDATESTATUS*.
  ZEMXHF_TRACED_GIVE(status, owner().value().getStatus());
}
HRESULT CZemDate1::get_IsDate(VARIANT_BOOL* flag) { return owner().get_IsDate(flag); }
HRESULT CZemDate1::get_IsTime(VARIANT_BOOL* flag) { return owner().get_IsTime(flag); }
HRESULT CZemDate1::get_IsDateTime(VARIANT_BOOL* flag) { return owner().get_IsDateTime(flag); }
HRESULT CZemDate1::get_Year(int32_t* part) { return owner().get_Year(part); }
HRESULT CZemDate1::get_Month(int32_t* part) { return owner().get_Month(part); }
HRESULT CZemDate1::get_Day(int32_t* part) { return owner().get_Day(part); }
HRESULT CZemDate1::get_Hours(int32_t* part) { return owner().get_Hours(part); }
HRESULT CZemDate1::get_Minutes(int32_t* part) { return owner().get_Minutes(part); }
HRESULT CZemDate1::get_Seconds(int32_t* part) { return owner().get_Seconds(part); }
// Msecs is the owner's Milliseconds, with the same cut to whole milliseconds.
HRESULT CZemDate1::get_Msecs(int32_t* part) { return owner().get_Milliseconds(part); }

}  // namespace zemxhf
