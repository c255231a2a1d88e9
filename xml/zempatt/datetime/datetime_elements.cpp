// The elements of a date-time pattern: fixed-width numbers, the two-digit
// year with its cut-off, and delimiter runs in which a space stands for
// one to four spaces of the text.
#include "datetime/datetime_elements.h"

#include "vobutil/insert.h"

namespace {

std::string narrow(std::u16string_view text) {
  return VobUniString(std::u16string(text)).toString();
}

// Writes the value with leading zeros, so 7 in width 3 becomes "007". A part that was not set
// arrives as -1 and is refused; nothing is appended on failure.
bool appendNumber(int32_t value, int32_t width, std::u16string& out) {
  if (value < 0 || width <= 0) return false;
  // Ten digits hold the largest 32-bit value. They are collected last digit first, and the loop
  // runs at least once so that 0 yields a digit.
  char16_t digits[10];
  int n = 0;
  do {
    digits[n++] = static_cast<char16_t>(u'0' + value % 10);
    value /= 10;
  } while (value != 0);
  // A value wider than the element would not read back.
  if (n > width) return false;
  out.append(static_cast<size_t>(width - n), u'0');
  while (n > 0) out.push_back(digits[--n]);
  return true;
}

}  // namespace

// Takes exactly the element's width: width 4 on "2024-01" gives 2024 and leaves "-01". Text that
// is too short or holds another character fails, and the rest is then not moved.
bool ZemDateTimeElement::readNumber(std::u16string_view& rest, int32_t& value,
                                    std::string& error) const {
  const size_t width = static_cast<size_t>(minWidth());
  const std::u16string_view taken = rest.substr(0, width);
  bool digits = taken.size() == width;
  value = 0;
  for (char16_t c : taken) {
    if (c < u'0' || c > u'9') digits = false;
    value = value * 10 + (c - u'0');
  }
  if (!digits) {
    error = VobInsert::subst("Wrong value of %s: '%s'",
                             VobTextInsert(ZemDateTimeComponents::kindName(kind())),
                             VobTextInsert(narrow(taken)));
    return false;
  }
  rest.remove_prefix(width);
  return true;
}

bool ZemDateTimeElement::parse(ZemDateTimeComponents& parts, std::u16string_view& rest,
                               std::string& error) const {
  // Kept because readNumber moves the rest forward, while the error for a refused part has to
  // quote the text just read.
  const std::u16string_view start = rest;
  int32_t value = 0;
  if (!readNumber(rest, value, error)) return false;
  if (parts.set(kind(), value)) return true;
  error = VobInsert::subst("Wrong value of %s: '%s'",
                           VobTextInsert(ZemDateTimeComponents::kindName(kind())),
                           VobTextInsert(narrow(start.substr(0, static_cast<size_t>(minWidth())))));
  return false;
}

bool ZemDateTimeElement::format(const ZemDateTimeComponents& parts, std::u16string& out) const {
  return appendNumber(parts.get(kind()), minWidth(), out);
}

// Any value other than -1 would do; it only marks the part as present, for the trial run that
// checks a pattern.
bool ZemDateTimeElement::declare(ZemDateTimeComponents& parts) const {
  return parts.set(kind(), 1);
}

bool ZemDateTimeShortYear::parse(ZemDateTimeComponents& parts, std::u16string_view& rest,
                                 std::string& error) const {
  int32_t value = 0;
  if (!readNumber(rest, value, error)) return false;
  // With a cut-off of 30, "29" becomes 2029 and "30" becomes 1930.
  return parts.set(kind(), value < cutOffYear_ ? 2000 + value : 1900 + value);
}

bool ZemDateTimeShortYear::format(const ZemDateTimeComponents& parts, std::u16string& out) const {
  // With a cut-off of 30, 2029 is written as "29" and 1930 as "30", while 2030 and 1929 fail, as
  // their two digits would be read back as another year.
  const int32_t year = parts.get(kind());
  // Only the years that read back through the cut-off are written.
  if (year >= 2000 && year <= 2999 && year - 2000 < cutOffYear_ && year - 2000 < 100)
    return appendNumber(year - 2000, 2, out);
  if (year >= 1900 && year <= 1999 && year - 1900 >= cutOffYear_)
    return appendNumber(year - 1900, 2, out);
  return false;
}

// Each space may read up to three characters more than it writes, so ". " is 2 to 5 wide. The base
// class gets its widths before the text is moved into the member.
ZemDateTimeDelimiter::ZemDateTimeDelimiter(std::u16string text)
    : ZemDateTimeElement(ZemDateTimeComponents::DELIMITER, static_cast<int32_t>(text.size()),
                         static_cast<int32_t>(text.size()) + 3 * spacesIn(text)),
      text_(std::move(text)) {}

int32_t ZemDateTimeDelimiter::spacesIn(const std::u16string& text) {
  int32_t n = 0;
  for (char16_t c : text) n += c == u' ';
  return n;
}

bool ZemDateTimeDelimiter::parse(ZemDateTimeComponents&, std::u16string_view& rest,
                                 std::string& error) const {
  std::u16string_view input = rest;
  size_t i = 0;
  bool matched = true;
  while (i < text_.size() && matched) {
    if (text_[i] == u' ') {
      // Spaces that follow each other are matched as one run, since the first alone could take up
      // to four and leave none for the second. Two spaces accept two to eight; a ninth is left for
      // the next element.
      size_t run = 0;
      while (i + run < text_.size() && text_[i + run] == u' ') ++run;
      size_t found = 0;
      while (found < input.size() && found < 4 * run && input[found] == u' ') ++found;
      matched = found >= run;
      input.remove_prefix(found);
      i += run;
    } else {
      matched = !input.empty() && input.front() == text_[i];
      if (matched) input.remove_prefix(1);
      ++i;
    }
  }
  if (!matched) {
    error = VobInsert::subst("Delimiter is incorrect: '%s'. Expected: '%s'.",
                             VobTextInsert(narrow(rest)), VobTextInsert(narrow(text_)));
    return false;
  }
  // The caller's view moves only on a full match, so the error above can quote the text from where
  // the delimiter should begin.
  rest = input;
  return true;
}

bool ZemDateTimeDelimiter::format(const ZemDateTimeComponents&, std::u16string& out) const {
  out += text_;
  return true;
}

// Must not call set: the delimiter is no part, so set would refuse it and mark the whole pattern
// as wrong.
bool ZemDateTimeDelimiter::declare(ZemDateTimeComponents&) const { return true; }
