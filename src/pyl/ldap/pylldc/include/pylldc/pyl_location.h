// pylLocation: the public Location entry; every operation is its
// implementation object's.
#pragma once

#include "pylldc_export.h"
#include "pylldci/interface/pyl_entry_facade.h"
#include "pylldci/typed_entries/pyl_location.h"

class PYLLDC_EXPORT pylLocation : public pylEntryFacade<pylLocationImpl> {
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
};
