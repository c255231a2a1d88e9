/*
 * Splits a date-time pattern into a list of elements and uses that list in both directions.
 * Reading passes the unread text from element to element, gathers the parts and builds a value
 * from them; writing takes the parts from a value and lets each element append its text. The list,
 * the total widths and the kind are set up by the constructor and only read afterwards. Errors
 * come back in the return code, so it has to be checked before the format is used.
 */
#include "zempatt/datetime_format.h"

#include "datetime/datetime_elements.h"
#include "vobutil/insert.h"
#include "zemdata/type_table.h"
#include "zemutil/error_raise.h"

namespace {

constexpr const char* kFile = "zempatt/zemdtfmt";

bool isDelimiter(char16_t c) {
  return c == u'/' || c == u'.' || c == u'-' || c == u':' || c == u' ';
}

bool isPatternLetter(char16_t c) {
  return c == u'Y' || c == u'M' || c == u'D' || c == u'H' || c == u'm' || c == u's' || c == u'S';
}

std::string narrow(const std::u16string& text) { return VobUniString(text).toString(); }

}  // namespace

// The cut-off is stored before init runs, because a YY element copies it when it is created.
ZemDateTimeFormat::ZemDateTimeFormat(VobRc& rc, const VobUniString& pattern, int32_t cutOffYear)
    : cutOffYear_(cutOffYear) {
  init(rc, pattern.toUString());
}

ZemDateTimeFormat::~ZemDateTimeFormat() = default;

// Cuts the pattern into runs: "YYYY-MM-DD HH:mm" gives nine elements, five for numbers and four
// for delimiters. Numbers may also stand side by side, as in "YYYYMMDD", since a run ends where
// the letter changes.
void ZemDateTimeFormat::init(VobRc& rc, const std::u16string& pattern) {
  if (pattern.empty()) {
    rc.setRc(-1, std::string("Empty pattern for date/time."));
    return;
  }
  size_t i = 0;
  while (i < pattern.size()) {
    size_t end = i;
    if (isDelimiter(pattern[i])) {
      while (end < pattern.size() && isDelimiter(pattern[end])) ++end;
      // Neighbouring delimiters, even different ones such as ". ", form one element.
      append(std::make_unique<ZemDateTimeDelimiter>(pattern.substr(i, end - i)));
    } else if (!isPatternLetter(pattern[i])) {
      rc.setRc(-1, VobInsert::subst("Date/time pattern contains illegal character: %s.",
                                    VobTextInsert(narrow(pattern.substr(i, 1)))));
      return;
    } else {
      while (end < pattern.size() && pattern[end] == pattern[i]) ++end;
      if (!addToList(rc, pattern.substr(i, end - i))) return;
    }
    i = end;
  }
  // A trial run over empty parts applies the rules for values to the pattern itself. "DD.DD" fails
  // because a part repeats, "YYYY-MM" because the day is missing, and "HH:ss" because the minutes
  // are.
  ZemDateTimeComponents declared;
  for (const auto& element : elements_) element->declare(declared);
  if (!declared.isValid())
    rc.setRc(-1, VobInsert::subst("Wrong date/time pattern: %s", VobTextInsert(narrow(pattern))));
}

// The run must match in length as well as letter, so "YYY" or a single "M" is an unknown token. YY
// and YYYY fill the same part and so cannot be used together.
bool ZemDateTimeFormat::addToList(VobRc& rc, const std::u16string& token) {
  using C = ZemDateTimeComponents;
  if (token == u"MM") {
    append(std::make_unique<ZemDateTimeElement>(C::MONTH, 2, 2));
  } else if (token == u"YY") {
    append(std::make_unique<ZemDateTimeShortYear>(cutOffYear_));
  } else if (token == u"DD") {
    append(std::make_unique<ZemDateTimeElement>(C::DAY, 2, 2));
  } else if (token == u"YYYY") {
    append(std::make_unique<ZemDateTimeElement>(C::YEAR, 4, 4));
  } else if (token == u"HH") {
    append(std::make_unique<ZemDateTimeElement>(C::HOURS, 2, 2));
  } else if (token == u"mm") {
    append(std::make_unique<ZemDateTimeElement>(C::MINUTES, 2, 2));
  } else if (token == u"ss") {
    append(std::make_unique<ZemDateTimeElement>(C::SECONDS, 2, 2));
  } else if (token == u"SSS") {
    append(std::make_unique<ZemDateTimeElement>(C::MILLISECONDS, 3, 3));
  } else {
    rc.setRc(-1, VobInsert::subst("Date/time pattern contains unknown token: %s",
                                  VobTextInsert(narrow(token))));
    return false;
  }
  return true;
}

// "YYYY-MM-DD HH:mm" adds up to 16 to 19 characters, the range coming from its one space.
void ZemDateTimeFormat::append(std::unique_ptr<ZemDateTimeElement> element) {
  minWidth_ += element->minWidth();
  maxWidth_ += element->maxWidth();
  const int32_t kind = element->kind();
  // Delimiters match neither branch and leave the kind as it is; a pattern with both date and time
  // parts ends up with both bits.
  if (kind >= ZemDateTimeComponents::YEAR && kind <= ZemDateTimeComponents::DAY)
    kind_ |= DATE;
  else if (kind >= ZemDateTimeComponents::HOURS)
    kind_ |= TIME;
  elements_.push_back(std::move(element));
}

void ZemDateTimeFormat::parse(VobRc& rc, const VobUniString& text,
                              ZemDcRef<ZemDcValue>& value) const {
  const auto length = static_cast<int32_t>(text.length());
  // Rejects by length before any element runs.
  if (length < minWidth_ || length > maxWidth_) {
    rc.setRc(-1, std::string("Error during parsing date/time. Wrong width."));
    return;
  }
  const std::u16string whole = text.toUString();
  std::u16string_view rest = whole;
  ZemDateTimeComponents parts;
  std::string error;
  for (const auto& element : elements_) {
    if (!element->parse(parts, rest, error)) {
      rc.setRc(-1, error);
      return;
    }
  }
  // On failure createValue has filled rc, and the caller's value keeps what it held.
  ZemDcRef<ZemDcValue> made = parts.createValue(rc);
  if (made) value = made;
}

void ZemDateTimeFormat::format(VobRc& rc, const ZemDcRef<ZemDcValue>& value,
                               VobUniString& out) const {
  ZemDateTimeComponents parts;
  ZEM_CHECK(value.get() != nullptr, kFile);
  if (!parts.fromValue(rc, *value)) {
    // An error already in rc, such as a negative year, is returned as it is; without one the type
    // itself is unsupported, which is treated as a failed check.
    if (rc.isError()) return;
    rc.setRc(-1, VobInsert::subst("%s is not supported.",
                                  VobTextInsert(value->getComplexTypeName().toString())));
    zemThrowCheck("0", __LINE__, kFile);
  }
  // Built up separately, so out is not changed when an element fails halfway.
  std::u16string text;
  for (const auto& element : elements_) {
    if (!element->format(parts, text)) {
      rc.setRc(-1,
               VobInsert::subst("Error during formatting %s.",
                                VobTextInsert(ZemDateTimeComponents::kindName(element->kind()))));
      return;
    }
  }
  out = VobUniString(text);
}

// Returns one bit for date, time or both, and 0 if there is no definition, no text presentation or
// no valid pattern.
uint64_t zemGetSchemaType(const VobDateTimeDef* def) {
  if (!def || !def->textPresentation().hasValue()) return 0;
  VobRc rc;
  // The cut-off falls back to 30 when it cannot be had; it has no influence on the kind, which is
  // all that is used here.
  const ZemDateTimeFormat format(rc, VobUniString(def->textPresentation().value()),
                                 def->cutOffYear().hasError() ? 30 : def->cutOffYear().value());
  if (rc.isError()) return 0;
  switch (format.getKind()) {
    case ZemDateTimeFormat::DATE:
      return uint64_t{1} << 37;
    case ZemDateTimeFormat::TIME:
      return uint64_t{1} << 36;
    // A valid pattern has a date or a time, so what remains here is the one with both.
    default:
      return uint64_t{1} << 35;
  }
}
