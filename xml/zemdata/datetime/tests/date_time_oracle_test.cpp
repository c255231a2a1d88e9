// The reader of dates and times against Xerces-C's XMLDateTime: the two
// accept the same texts and, for texts without a zone (Xerces moves zoned
// values into UTC), read the same components of the type.
#include <gtest/gtest.h>
#include <xercesc/util/PlatformUtils.hpp>
#include <xercesc/util/XMLDateTime.hpp>
#include <xercesc/util/XMLString.hpp>

#include <string>

#include "zemdata/date_time.h"

namespace {

using xercesc::XMLDateTime;

// Holds the Xerces library open for the length of a scope. XMLString and XMLDateTime need the
// platform initialised, so one of these must exist before xercesReading runs and outlive its last
// call.
struct Oracle {
  Oracle() { xercesc::XMLPlatformUtils::Initialize(); }
  ~Oracle() { xercesc::XMLPlatformUtils::Terminate(); }
};

// Where there is a colon, the search for a minus sign starts there, so the hyphens of a date
// before it do not count: in 2004-12-31T23:00:00-02:00 it starts after hour 23 and meets the
// hyphen of -02:00. The text must not be empty, since its last character is read first.
bool hasZone(const std::string& text) {
  const size_t time = text.find(':');
  return text.back() == 'Z' || text.find('+') != std::string::npos ||
         (time != std::string::npos && text.find('-', time) != std::string::npos) ||
         (time == std::string::npos && text.size() > 6 && text[text.size() - 6] == '-');
}

// The components of the type's kind; "ok" alone for a text with a zone.
std::string reading(const char* text, ZemDcTypeId type, const int (&values)[6]) {
  // Callers get here only after their parser accepted the text, so "ok" against "error" still
  // compares acceptance.
  if (hasZone(text)) return "ok";
  const uint32_t kind = ZemDcGBase::kindOf(type);
  // The bits stand in the order of the values array that both callers fill; a change to one order
  // needs the same change in the others. There is no slot for the fraction, so 10:20:30.5 and
  // 10:20:30 read alike.
  static const uint32_t kBits[6] = {ZemDcGComponents::YEAR,   ZemDcGComponents::MONTH,
                                    ZemDcGComponents::DAY,    ZemDcGComponents::HOUR,
                                    ZemDcGComponents::MINUTE, ZemDcGComponents::SECOND};
  std::string out;
  for (int i = 0; i < 6; ++i)
    if (kind & kBits[i]) out += std::to_string(values[i]) + " ";
  return out;
}

std::string xercesReading(const char* text, ZemDcTypeId type) {
  XMLCh* wide = xercesc::XMLString::transcode(text);
  std::string out;
  // Xerces reports a bad text by throwing. Catching here turns the refusal into a value to compare
  // and lets the release below run on both paths.
  try {
    XMLDateTime value(wide);
    switch (type) {
      case ZEMDC_DATETIME:
        value.parseDateTime();
        break;
      case ZEMDC_DATE:
        value.parseDate();
        break;
      case ZEMDC_TIME:
        value.parseTime();
        break;
      case ZEMDC_GYEAR:
        value.parseYear();
        break;
      case ZEMDC_GYEARMONTH:
        value.parseYearMonth();
        break;
      case ZEMDC_GDAY:
        value.parseDay();
        break;
      // Takes a type without a label above. In the table that is ZEMDC_GMONTHDAY alone; a case of
      // another type needs its own label.
      default:
        value.parseMonthDay();
        break;
    }
    const int values[6] = {value.getYear(), value.getMonth(),  value.getDay(),
                           value.getHour(), value.getMinute(), value.getSecond()};
    out = reading(text, type, values);
  } catch (...) {
    out = "error";
  }
  xercesc::XMLString::release(&wide);
  return out;
}

std::string ourReading(const char* text, ZemDcTypeId type) {
  VobRc rc;
  ZemDcRef<ZemDcGBase> value = ZemDcGBase::fromString(rc, VobFastHeapRef(), VobUniString(text), 0);
  // fromString picks the class from the text by itself, while Xerces is told which form to expect.
  // A value of another class therefore counts as a refusal of the expected form.
  if (!value || value->getClassId() != type) return "error";
  const ZemDcGComponents& c = value->getComponents();
  const int values[6] = {c.year,
                         static_cast<int>(c.month),
                         static_cast<int>(c.day),
                         static_cast<int>(c.hour),
                         static_cast<int>(c.minute),
                         static_cast<int>(c.second)};
  return reading(text, type, values);
}

TEST(ZemDcGBase, AgreesWithXercesDateTime) {
  Oracle oracle;
  const struct {
    const char* text;
    ZemDcTypeId type;
  } cases[] = {
      {"2004-05-06T10:20:30", ZEMDC_DATETIME},
      {"2004-05-06T10:20:30.25", ZEMDC_DATETIME},
      {"2004-12-31T23:00:00-02:00", ZEMDC_DATETIME},
      {"2004-03-01T00:30:00+01:00", ZEMDC_DATETIME},
      {"2004-05-06T24:00:00", ZEMDC_DATETIME},
      {"2004-05-06T25:00:00", ZEMDC_DATETIME},
      {"2004-05-06T10:61:00", ZEMDC_DATETIME},
      {"2004-05-06T10:20", ZEMDC_DATETIME},
      {"2004-05-06T", ZEMDC_DATETIME},
      {"2004-05-06", ZEMDC_DATE},
      {"12345-01-01", ZEMDC_DATE},
      {"2000-02-29", ZEMDC_DATE},
      {"1900-02-29", ZEMDC_DATE},
      {"2004-13-01", ZEMDC_DATE},
      {"04-05-06", ZEMDC_DATE},
      {"2004-5-06", ZEMDC_DATE},
      {"2004-05-06+14:00", ZEMDC_DATE},
      {"2004-05-06+15:00", ZEMDC_DATE},
      {"10:20:30Z", ZEMDC_TIME},
      {"10:20:30+01:00", ZEMDC_TIME},
      {"10:20:30.5", ZEMDC_TIME},
      {"10:20", ZEMDC_TIME},
      {"2004", ZEMDC_GYEAR},
      {"-0044", ZEMDC_GYEAR},
      {"204", ZEMDC_GYEAR},
      {"2004-05", ZEMDC_GYEARMONTH},
      {"2004-00", ZEMDC_GYEARMONTH},
      {"---06", ZEMDC_GDAY},
      {"---32", ZEMDC_GDAY},
      {"--05-06", ZEMDC_GMONTHDAY},
      {"--02-29", ZEMDC_GMONTHDAY},
      {"--02-30", ZEMDC_GMONTHDAY},
  };
  // Two refusals agree as well: both sides then give "error", whatever their reasons.
  for (const auto& c : cases)
    EXPECT_EQ(ourReading(c.text, c.type), xercesReading(c.text, c.type)) << c.text;
}

}  // namespace
