// The test server: its module and the classes it serves.
#pragma once

#include <vector>

#include "com/server.h"
#include "comtest.h"

namespace comtest {

com::Module& module();

// The collection the counter's Items property makes: Count numbers 1..Count.
class CCollection : public com::ObjectRoot, public com::Dispatch<ICollection> {
 public:
  IUnknown* findInterface(REFIID iid);
  void fill(int32_t count);

  HRESULT get__NewEnum(IUnknown** items) override;
  HRESULT Item(int32_t index, VARIANT* item) override;
  HRESULT get_Count(int32_t* count) override;

 private:
  std::vector<com::Variant> items_;
};

class CCounter : public com::ObjectRoot,
                 public com::Dispatch<ICounter>,
                 public com::SupportErrorInfo {
 public:
  CCounter();
  IUnknown* findInterface(REFIID iid);

  HRESULT get_Value(int32_t* value) override;
  HRESULT put_Value(int32_t value) override;
  HRESULT Add(int32_t amount, int32_t times, int32_t* total) override;
  HRESULT Describe(BSTR prefix, VARIANT suffix, BSTR* text) override;
  HRESULT Split(int32_t number, int32_t* half, int32_t* twice) override;
  HRESULT Spell(int32_t number, BSTR* digits) override;
  HRESULT Tenth(int32_t number, DECIMAL* tenth) override;
  HRESULT Fail(int32_t code) override;
  HRESULT get_Color(COMTESTCOLOR* color) override;
  HRESULT put_Color(COMTESTCOLOR color) override;
  HRESULT get_Peer(IDispatch** peer) override;
  HRESULT putref_Peer(IDispatch* peer) override;
  HRESULT Throw() override;
  HRESULT get_Items(int32_t count, ICollection** items) override;
  HRESULT get_Ratio(double* ratio) override;
  HRESULT put_Ratio(double ratio) override;

  int32_t value() const { return value_; }
  void increment() { ++value_; }

 protected:
  // DISPID 94 get: the state array [value, color] (the servers' state property).
  bool invokeHook(DISPID id, WORD flags, DISPPARAMS* params, VARIANT* result, HRESULT* hr) override;
  // "Val" (exactly so) names the value.
  HRESULT unknownNamesHook(LPOLESTR* names, UINT count, DISPID* ids) override;

 private:
  int32_t value_ = 0;
  COMTESTCOLOR color_ = COMTEST_RED;
  double ratio_ = 0;
  com::Ptr<IDispatch> peer_;
};

// ICounter1, a tear-off made on every query.
class CCounter1 : public com::TearOffRoot<CCounter>, public com::Dispatch<ICounter1> {
 public:
  IUnknown* findInterface(REFIID iid);
  HRESULT get_Value(int32_t* value) override;
  HRESULT Increment() override;
};

}  // namespace comtest
