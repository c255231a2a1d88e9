// pylLocation: the public Location entry; every operation is its
// implementation object's.
#pragma once

#include "pylldc/pyl_typed_entry.h"
#include "pylldc_export.h"

class pylLocationImpl;

class PYLLDC_EXPORT pylLocation : public pylTypedEntry {
 public:
  pylLocation();
  ~pylLocation() override;
  pylLocation(const pylLocation& other);
  pylLocation& operator=(const pylLocation& other);

  pylLocStyle locationStyle() const;
  bool setLocationStyle(pylLocStyle style);
  const char* locationData() const;
  bool setLocationData(const char* s);
  const char* nickname() const;
  bool setNickname(const char* s);
  int getTokenizedName(char*** out);

 private:
  pylLocationImpl& impl() const;
};
