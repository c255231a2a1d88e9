// The date object (IZemDate, and IZemDate1 on a tear-off made per query).
#pragma once

#include "server/module.h"
#include "zemphf/zem_date.h"

namespace zemxhf {

// Holds the date and does the work for both interfaces. The part setters do not validate; a bad
// combination shows up when get_Value converts or formats it.
class CZemDate : public com::ObjectRoot, public com::Dispatch<IZemDate> {
 public:
  CZemDate();
  IUnknown* findInterface(REFIID iid);
  // Gives direct access to the stored date, with no tracing; the reference is valid only while
  // this object lives. CZemDate1 reads the status through it.
  ZemDateEx& value() { return date_; }
  void setValue(const ZemDateEx& date) { date_ = date; }

  // The VARIANT type follows the status: empty, VT_DATE or VT_BSTR. Callers must check it before
  // using the contents.
  HRESULT get_Value(VARIANT* value) override;
  HRESULT put_Value(VARIANT value) override;
  HRESULT Set(int32_t year, int32_t month, int32_t day, int32_t hours, int32_t minutes,
              int32_t seconds, int32_t milliseconds) override;
  HRESULT SetDate(int32_t year, int32_t month, int32_t day) override;
  HRESULT SetTime(int32_t hours, int32_t minutes, int32_t seconds, int32_t milliseconds) override;
  HRESULT get_Status(ZEMDATESTATUS* status) override;
  HRESULT put_Status(ZEMDATESTATUS status) override;
  HRESULT get_IsDate(VARIANT_BOOL* flag) override;
  HRESULT get_IsTime(VARIANT_BOOL* flag) override;
  HRESULT get_IsDateTime(VARIANT_BOOL* flag) override;
  HRESULT get_Year(int32_t* part) override;
  HRESULT put_Year(int32_t part) override;
  HRESULT get_Month(int32_t* part) override;
  HRESULT put_Month(int32_t part) override;
  HRESULT get_Day(int32_t* part) override;
  HRESULT put_Day(int32_t part) override;
  HRESULT get_Hours(int32_t* part) override;
  HRESULT put_Hours(int32_t part) override;
  HRESULT get_Minutes(int32_t* part) override;
  HRESULT put_Minutes(int32_t part) override;
  HRESULT get_Seconds(int32_t* part) override;
  HRESULT put_Seconds(int32_t part) override;
  // Shares its storage with Microseconds, so writing either one changes the other.
  HRESULT get_Milliseconds(int32_t* part) override;
  HRESULT put_Milliseconds(int32_t part) override;
  HRESULT get_Microseconds(int32_t* part) override;
  HRESULT put_Microseconds(int32_t part) override;
  HRESULT get_TimeZone(IZemTimeZone** zone) override;
  // Takes any object from which a zone state can be loaded, and copies the zone only when that
  // succeeds.
  HRESULT put_TimeZone(IDispatch* zone) override;

 protected:
  // Answers the state dispid registered in the constructor.
  bool invokeHook(DISPID id, WORD flags, DISPPARAMS*, VARIANT* result, HRESULT* hr) override;
  // "Msecs", exactly so, is Milliseconds (scripts written for IZemDate1).
  HRESULT unknownNamesHook(LPOLESTR* names, UINT count, DISPID* ids) override;

 private:
  // The only copy of the value; tear-offs reach it through their owner.
  ZemDateEx date_;
};

// A view of a CZemDate for IZemDate1 clients, without state of its own. A change made through it
// is seen at once through IZemDate, and the reverse.
class CZemDate1 : public com::TearOffRoot<CZemDate>, public com::Dispatch<IZemDate1> {
 public:
  IUnknown* findInterface(REFIID iid);

  // Fails with E_FAIL when the date is unset or partial, since a plain DATE has no way to say so.
  HRESULT get_Value(DATE* value) override;
  HRESULT put_Value(DATE value) override;
  HRESULT Set(int32_t year, int32_t month, int32_t day, int32_t hours, int32_t minutes,
              int32_t seconds, int32_t msecs) override;
  HRESULT SetDate(int32_t year, int32_t month, int32_t day) override;
  HRESULT SetTime(int32_t hours, int32_t minutes, int32_t seconds, int32_t msecs) override;
  HRESULT get_Status(int32_t* status) override;
  HRESULT get_IsDate(VARIANT_BOOL* flag) override;
  HRESULT get_IsTime(VARIANT_BOOL* flag) override;
  HRESULT get_IsDateTime(VARIANT_BOOL* flag) override;
  // The parts are read-only on this interface; they change through Set, SetDate, SetTime or the
  // Value property.
  HRESULT get_Year(int32_t* part) override;
  HRESULT get_Month(int32_t* part) override;
  HRESULT get_Day(int32_t* part) override;
  HRESULT get_Hours(int32_t* part) override;
  HRESULT get_Minutes(int32_t* part) override;
  HRESULT get_Seconds(int32_t* part) override;
  HRESULT get_Msecs(int32_t* part) override;
};

}  // namespace zemxhf
