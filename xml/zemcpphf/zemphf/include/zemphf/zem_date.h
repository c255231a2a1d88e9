// Dates and times of the object API: ZemTimeZone, ZemDateEx (dates, times,
// both, and the partial dates of XML Schema, with microseconds and a zone)
// and the older ZemDate (milliseconds, no zone). The classes only hold
// values: ranges are checked when a value is stored into a field.
#pragma once

#include "zemphf_export.h"

class ZemMhTimeZoneImpl;
class ZemMhDateImpl;

class ZEMPHF_EXPORT ZemTimeZone {
 public:
  enum Type : int { UNKNOWN = 0, UTC = 1, POS = 2, NEG = 3 };

  ZemTimeZone(Type type = UNKNOWN, unsigned int hours = 0, unsigned int minutes = 0);
  ZemTimeZone(const ZemTimeZone& other);
  virtual ~ZemTimeZone();
  ZemTimeZone& operator=(const ZemTimeZone& other);

  Type getType() const;
  void setType(Type type);
  // The GMT offset.
  unsigned int getHours() const;
  void setHours(unsigned int hours);
  unsigned int getMinutes() const;
  void setMinutes(unsigned int minutes);

 private:
  ZemMhTimeZoneImpl* impl_;
};

class ZEMPHF_EXPORT ZemDateEx {
 public:
  enum Status : int {
    NONE = 0,
    DATE = 1,
    TIME = 2,
    DATETIME = 3,
    GYEAR = 4,
    GYEARMONTH = 5,
    GMONTHDAY = 6,
    GDAY = 7,
    GMONTH = 8
  };

  ZemDateEx();
  ZemDateEx(int year, int month, int day);
  ZemDateEx(int hours, int minutes, int seconds, int milliseconds);
  ZemDateEx(int year, int month, int day, int hours, int minutes, int seconds, int milliseconds);
  ZemDateEx(const ZemDateEx& other);
  virtual ~ZemDateEx();
  ZemDateEx& operator=(const ZemDateEx& other);

  Status getStatus() const;
  // Stored as given; only storing into a field checks it.
  void setStatus(Status status);
  // The embedded zone: changes through the reference change the date.
  ZemTimeZone& getTimeZone();
  const ZemTimeZone& getTimeZone() const;
  void setTimeZone(const ZemTimeZone& zone);

  // Date, time or both; each sets the status and clears the other parts.
  void setDate(int year, int month, int day);
  void setTime(int hours, int minutes, int seconds, int milliseconds);
  void set(int year, int month, int day, int hours, int minutes, int seconds, int milliseconds);

  // Single parts: they change neither another part nor the status.
  int getYear() const;
  void setYear(int year);
  int getMonth() const;
  void setMonth(int month);
  int getDay() const;
  void setDay(int day);
  int getHours() const;
  void setHours(int hours);
  int getMinutes() const;
  void setMinutes(int minutes);
  int getSeconds() const;
  void setSeconds(int seconds);
  int getMicroseconds() const;
  void setMicroseconds(int microseconds);
  // Microseconds / 1000, truncated toward zero.
  int getMilliseconds() const;
  int getMsecs() const;
  void setMilliseconds(int milliseconds);

  bool isDate() const;
  bool isTime() const;
  bool isDateTime() const;

 private:
  friend class ZemDateAccess;
  ZemMhDateImpl* impl_;
};

class ZEMPHF_EXPORT ZemDate {
 public:
  enum Status : int { NONE = 0, DATE = 1, TIME = 2, DATETIME = 3 };

  ZemDate() = default;
  ZemDate(int year, int month, int day) { setDate(year, month, day); }
  ZemDate(int hours, int minutes, int seconds, int msecs) {
    setTime(hours, minutes, seconds, msecs);
  }
  ZemDate(int year, int month, int day, int hours, int minutes, int seconds, int msecs) {
    set(year, month, day, hours, minutes, seconds, msecs);
  }
  ZemDate(const ZemDate&) = default;
  ZemDate& operator=(const ZemDate&) = default;

  void set(int year, int month, int day, int hours, int minutes, int seconds, int msecs);
  void setDate(int year, int month, int day);
  void setTime(int hours, int minutes, int seconds, int msecs);

  int getYear() const { return year_; }
  int getMonth() const { return month_; }
  int getDay() const { return day_; }
  int getHours() const { return hours_; }
  int getMinutes() const { return minutes_; }
  int getSeconds() const { return seconds_; }
  int getMsecs() const { return msecs_; }
  Status getStatus() const { return status_; }
  bool isDate() const { return status_ == DATE; }
  bool isTime() const { return status_ == TIME; }
  bool isDateTime() const { return status_ == DATETIME; }

 private:
  Status status_ = NONE;
  int year_ = 0;
  int month_ = 0;
  int day_ = 0;
  int hours_ = 0;
  int minutes_ = 0;
  int seconds_ = 0;
  int msecs_ = 0;
};
