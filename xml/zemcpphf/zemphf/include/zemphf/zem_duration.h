// ZemDuration: a signed XML Schema duration; all parts are magnitudes, the
// sign is a separate flag. Only holds values: the data core checks them
// when the duration is stored into a field.
#pragma once

#include "zemphf_export.h"

class ZemMhDurationImpl;

class ZEMPHF_EXPORT ZemDuration {
 public:
  ZemDuration();
  ZemDuration(const ZemDuration& other);
  virtual ~ZemDuration();
  ZemDuration& operator=(const ZemDuration& other);

  bool isNegative() const;
  void setNegative(bool negative);
  unsigned int getYears() const;
  void setYears(unsigned int years);
  unsigned int getMonths() const;
  void setMonths(unsigned int months);
  unsigned int getDays() const;
  void setDays(unsigned int days);
  unsigned int getHours() const;
  void setHours(unsigned int hours);
  unsigned int getMinutes() const;
  void setMinutes(unsigned int minutes);
  unsigned int getSeconds() const;
  void setSeconds(unsigned int seconds);
  unsigned int getMicroseconds() const;
  void setMicroseconds(unsigned int microseconds);
  // Microseconds / 1000; setting replaces the whole fraction.
  unsigned int getMilliseconds() const;
  void setMilliseconds(unsigned int milliseconds);

 private:
  ZemMhDurationImpl* impl_;
};
