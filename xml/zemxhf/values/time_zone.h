// The time-zone object: its own zone, or a view of a date's zone.
#pragma once

#include "frame/helper.h"
#include "zemphf/zem_date.h"

namespace zemxhf {

class CZemTimeZone : public com::ObjectRoot, public com::Dispatch<IZemTimeZone> {
 public:
  CZemTimeZone();
  IUnknown* findInterface(REFIID iid);
  void makeOwned(ZemTimeZone& zone, IUnknown* owner) { zone_.makeOwned(zone, owner); }
  static HRESULT createOwned(ZemTimeZone& zone, IUnknown* owner, IZemTimeZone** out);

  HRESULT put_Type(ZEMTIMEZONETYPE type) override;
  HRESULT get_Type(ZEMTIMEZONETYPE* type) override;
  HRESULT put_Hours(int32_t hours) override;
  HRESULT get_Hours(int32_t* hours) override;
  HRESULT put_Minutes(int32_t minutes) override;
  HRESULT get_Minutes(int32_t* minutes) override;

 protected:
  bool invokeHook(DISPID id, WORD flags, DISPPARAMS*, VARIANT* result, HRESULT* hr) override;

 private:
  OwnedValue<ZemTimeZone> zone_;
};

}  // namespace zemxhf
