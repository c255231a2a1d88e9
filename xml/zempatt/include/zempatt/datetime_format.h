// ZemDateTimeFormat: the text pattern of a record date-time field, such as
// "YYYY-MM-DD" or "HH:mm:ss.SSS". A pattern is a list of elements: fixed-
// width numbers (year, month, day, hours, minutes, seconds, milliseconds)
// and delimiter runs of "/.-: ". It reads a text into a date, time or
// dateTime value and writes such a value back. Failures set the return
// code to -1 with a message.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "vobmf/primitive_def.h"
#include "vobutil/rc.h"
#include "vobutil/uni_string.h"
#include "zemdata/value.h"
#include "zemmdr_export.h"

// The broken-down parts of one value; -1 is absent. The error flag is -1
// until a part is set twice or a kind is out of range.
class ZEMMDR_EXPORT ZemDateTimeComponents {
 public:
  enum Kind : int32_t {
    DELIMITER = 0,
    YEAR = 1,
    MONTH = 2,
    DAY = 3,
    HOURS = 4,
    MINUTES = 5,
    SECONDS = 6,
    MILLISECONDS = 7
  };
  // "Delimiter", "Year", ... "Milliseconds"; "" outside 0-7.
  static const char* kindName(int32_t kind);

  // Stores a part that is still absent; anything else sets the error flag.
  bool set(int32_t kind, int32_t value);
  int32_t get(int32_t kind) const;
  // A whole date or none, and a time of hours, hours and minutes, ... or
  // all four; at least one of the two. Missing minutes, seconds and
  // milliseconds of a time become 0.
  bool isValid();
  // A date, time or dateTime of the parts, checked by the typed data layer.
  ZemDcRef<ZemDcValue> createValue(VobRc& rc);
  // The parts a date, time or dateTime value carries; false and rc set for
  // a negative year.
  bool fromValue(VobRc& rc, const ZemDcValue& value);

 private:
  int32_t parts_[8] = {-1, -1, -1, -1, -1, -1, -1, -1};
};

// One element of a pattern, owned by its format.
class ZEMMDR_EXPORT ZemDateTimeElement {
 public:
  ZemDateTimeElement(int32_t kind, int32_t minWidth, int32_t maxWidth)
      : kind_(kind), minWidth_(minWidth), maxWidth_(maxWidth) {}
  virtual ~ZemDateTimeElement() = default;

  // Takes the element's characters from the front of rest; on a mismatch
  // false with the message in error.
  virtual bool parse(ZemDateTimeComponents& parts, std::u16string_view& rest,
                     std::string& error) const;
  // Appends the element's text; false when the value cannot be written.
  virtual bool format(const ZemDateTimeComponents& parts, std::u16string& out) const;
  // Marks the element's part present.
  virtual bool declare(ZemDateTimeComponents& parts) const;

  int32_t kind() const { return kind_; }
  int32_t minWidth() const { return minWidth_; }
  int32_t maxWidth() const { return maxWidth_; }

 protected:
  // Reads exactly the element's width as a decimal number.
  bool readNumber(std::u16string_view& rest, int32_t& value, std::string& error) const;

 private:
  int32_t kind_;
  int32_t minWidth_;
  int32_t maxWidth_;
};

class ZEMMDR_EXPORT ZemDateTimeFormat {
 public:
  // Kinds of a pattern: date elements only, time elements only, both.
  enum Class : int32_t { DATE = 1, TIME = 2, DATE_TIME = 3 };

  // Builds the elements; a refused pattern sets rc.
  ZemDateTimeFormat(VobRc& rc, const VobUniString& pattern, int32_t cutOffYear);
  ZemDateTimeFormat(const ZemDateTimeFormat&) = delete;
  ZemDateTimeFormat& operator=(const ZemDateTimeFormat&) = delete;
  ~ZemDateTimeFormat();

  // Reads the text into a new value; on failure the value is unchanged.
  void parse(VobRc& rc, const VobUniString& text, ZemDcRef<ZemDcValue>& value) const;
  // Writes a date, time or dateTime value into out (replaced).
  void format(VobRc& rc, const ZemDcRef<ZemDcValue>& value, VobUniString& out) const;

  int32_t getMinWidth() const { return minWidth_; }
  int32_t getMaxWidth() const { return maxWidth_; }
  int32_t getKind() const { return kind_; }

 private:
  void init(VobRc& rc, const std::u16string& pattern);
  bool addToList(VobRc& rc, const std::u16string& token);
  void append(std::unique_ptr<ZemDateTimeElement> element);

  std::vector<std::unique_ptr<ZemDateTimeElement>> elements_;
  int32_t cutOffYear_;
  int32_t minWidth_ = 0;
  int32_t maxWidth_ = 0;
  int32_t kind_ = 0;
};

// The XML Schema type a date-time definition maps to: 2^37 date, 2^36
// time, 2^35 dateTime, 0 for a missing or refused pattern.
extern "C" ZEMMDR_EXPORT uint64_t zemGetSchemaType(const VobDateTimeDef* def);
