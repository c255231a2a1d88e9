// The representations of ZemTimeZone and ZemDateEx, and the check that runs
// before a date is stored into a field.
#pragma once

#include "zemphf/zem_date.h"

class ZemMhTimeZoneImpl {
 public:
  ZemTimeZone::Type type = ZemTimeZone::UNKNOWN;
  unsigned int hours = 0;
  unsigned int minutes = 0;
};

class ZemMhDateImpl {
 public:
  int year = 0;
  int month = 0;
  int day = 0;
  int hours = 0;
  int minutes = 0;
  int seconds = 0;
  int microseconds = 0;
  ZemDateEx::Status status = ZemDateEx::NONE;
  ZemTimeZone zone;

  // Raises 20210 for a status outside 0..8 and 20216 for a zone type
  // outside 0..3; the other ranges are the data core's.
  void check() const;
};

class ZemDateAccess {
 public:
  static void check(const ZemDateEx& date) { date.impl_->check(); }
};
