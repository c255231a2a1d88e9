// The duration object.
#pragma once

#include "server/module.h"
#include "zemphf/zem_duration.h"

namespace zemxhf {

// Holds a duration by value behind IZemDuration. No setter checks a range or carries over, so 90
// minutes is not turned into an hour and a half here.
class CZemDuration : public com::ObjectRoot, public com::Dispatch<IZemDuration> {
 public:
  CZemDuration();
  IUnknown* findInterface(REFIID iid);
  // Replaces the sign and all counts at once, without tracing.
  void setValue(const ZemDuration& duration) { duration_ = duration; }

  HRESULT put_IsNegative(VARIANT_BOOL flag) override;
  HRESULT get_IsNegative(VARIANT_BOOL* flag) override;
  HRESULT put_Years(int32_t count) override;
  HRESULT get_Years(int32_t* count) override;
  HRESULT put_Months(int32_t count) override;
  HRESULT get_Months(int32_t* count) override;
  HRESULT put_Days(int32_t count) override;
  HRESULT get_Days(int32_t* count) override;
  HRESULT put_Hours(int32_t count) override;
  HRESULT get_Hours(int32_t* count) override;
  HRESULT put_Minutes(int32_t count) override;
  HRESULT get_Minutes(int32_t* count) override;
  HRESULT put_Seconds(int32_t count) override;
  HRESULT get_Seconds(int32_t* count) override;
  // Milliseconds and Microseconds describe the same fraction, so they are not added together: the
  // last one written wins.
  HRESULT put_Milliseconds(int32_t count) override;
  HRESULT get_Milliseconds(int32_t* count) override;
  HRESULT put_Microseconds(int32_t count) override;
  HRESULT get_Microseconds(int32_t* count) override;

 protected:
  bool invokeHook(DISPID id, WORD flags, DISPPARAMS*, VARIANT* result, HRESULT* hr) override;

 private:
  // The object's own copy; the duration passed to setValue is not referred to afterwards.
  ZemDuration duration_;
};

}  // namespace zemxhf
