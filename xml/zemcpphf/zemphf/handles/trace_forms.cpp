/*
 * Writes API values to a stream in the fixed text forms used by trace lines. The structured forms
 * put the type name in front and the parts in brackets; names inside a qualified name go through
 * the same string printer as plain text.
 */
#include "handles/trace_forms.h"

#include "vobutil/error.h"
#include "vobutil/trace_stream.h"
#include "zemutil/data_buffer.h"

namespace zemphf {

void printStr(std::ostream& os, const ZemStr& text) {
  try {
    // The conversion happens before anything is written, so a text that fails to convert shows
    // just NULL and no partial output. The copy takes exactly the reported length and ends it with
    // a terminator.
    const char16_t* units = text.getUtf16();
    const std::u16string bounded(units, text.getUtf16Len());
    os << vobTraceStr(bounded.c_str());
  } catch (const VobError&) {
    os << "NULL";
  }
}

void printRange(std::ostream& os, const ZemRange& range) {
  os << "ZemRange(" << range.getMin() << ":" << range.getMax() << ")";
}

void printQName(std::ostream& os, const ZemQName& name) {
  os << "ZemQName(";
  printStr(os, name.getName());
  os << '@';
  printStr(os, name.getNsUri());
  os << ")";
}

// Parts run from years down to microseconds after the sign: minus one year and two months gives
// ZemDuration(N-1-2-0-0-0-0-0-0).
void printDuration(std::ostream& os, const ZemDuration& d) {
  os << "ZemDuration(" << (d.isNegative() ? "N" : "P") << "-" << d.getYears() << "-"
     << d.getMonths() << "-" << d.getDays() << "-" << d.getHours() << "-" << d.getMinutes() << "-"
     << d.getSeconds() << "-" << d.getMilliseconds() << "-" << d.getMicroseconds() << ")";
}

void printDate(std::ostream& os, const ZemDateEx& d) {
  os << "ZemDateEx(";
  // Shared by TIME and DATETIME. Numbers are not padded, so five past nine starts with 9:5.
  const auto time = [&] {
    os << d.getHours() << ":" << d.getMinutes() << ":" << d.getSeconds() << "."
       << d.getMilliseconds() << "." << d.getMicroseconds();
  };
  switch (d.getStatus()) {
    case ZemDateEx::DATE:
      os << "DATE: " << d.getYear() << "/" << d.getMonth() << "/" << d.getDay();
      break;
    case ZemDateEx::TIME:
      os << "TIME: ";
      time();
      break;
    case ZemDateEx::DATETIME:
      os << "DATETIME: " << d.getYear() << "/" << d.getMonth() << "/" << d.getDay() << " ";
      time();
      break;
    case ZemDateEx::GYEAR:
      os << "GYEAR: " << d.getYear();
      break;
    case ZemDateEx::GYEARMONTH:
      os << "GYEARMONTH: " << d.getYear() << "/" << d.getMonth();
      break;
    case ZemDateEx::GMONTHDAY:
      os << "GMONTHDAY: " << d.getMonth() << "/" << d.getDay();
      break;
    case ZemDateEx::GDAY:
      os << "GDAY: " << d.getDay();
      break;
    case ZemDateEx::GMONTH:
      os << "GMONTH: " << d.getMonth();
      break;
    // A status without a form of its own prints as the empty ZemDateEx().
    default:
      break;
  }
  os << ")";
}

void printBuffer(std::ostream& os, const ZemDataBuffer& buffer) { buffer.trace(os); }

}  // namespace zemphf
