// ZemAxDate: a date value to and from an Automation DATE and to and from
// the XML Schema text of its kind.
#pragma once

#include <string>

#include "com/server.h"
#include "zemphf/zem_date.h"

namespace zemxhf {

struct ZemAxDate {
  // Date, time or dateTime status only; false when the platform refuses.
  static bool convert(const ZemDateEx& date, DATE* out);
  // A date-time from the DATE (time zone unchanged); false when refused.
  static bool set(ZemDateEx& date, DATE value);
  // The text of a partial kind (gYear ... gMonth) with the date's zone into
  // *out as VT_BSTR; 0x80044EF8 for a refused zone, 0x80044EF2 for refused
  // parts, E_UNEXPECTED for a status that is no partial kind. A refusal of
  // the value layer leaves its message in *why.
  static HRESULT partialText(const ZemDateEx& date, VARIANT* out, std::string& why);
  // Parses the text of any date or time kind into the parts its kind names;
  // the date's zone stays. 0x80044EEA when it does not parse, E_UNEXPECTED
  // for a value of no date or time kind; unchanged on failure, with the
  // value layer's message in *why when it refused the text.
  static HRESULT parse(ZemDateEx& date, BSTR text, std::string& why);
};

}  // namespace zemxhf
