// The range object: a copy of a field's length or array bounds. It takes
// the two bounds, not the object API's range, whose header declares a
// constant of the type library's enumeration name.
#pragma once

#include "server/module.h"

namespace zemxhf {

class CZemRange : public com::ObjectRoot, public com::Dispatch<IZemRange> {
 public:
  IUnknown* findInterface(REFIID iid);
  void setRange(uint32_t min, uint32_t max) {
    min_ = min;
    max_ = max;
  }
  static HRESULT create(uint32_t min, uint32_t max, IZemRange** out);

  HRESULT get_Min(int32_t* min) override;
  // The unlimited maximum (all bits) reads as -1.
  HRESULT get_Max(int32_t* max) override;

 private:
  uint32_t min_ = 0;
  uint32_t max_ = 0;
};

}  // namespace zemxhf
