// Text to numbers: strict readers that raise ZEMRC_CONVERSION_FAILED.
#include <cerrno>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>

#include "vobutil/insert.h"
#include "vobutil/text_conversion.h"
#include "vobutil/trace_stream.h"
#include "zemutil/error_raise.h"
#include "zemutil/float_text.h"
#include "zemutil/number_text.h"
#include "zemutil/secret_scope.h"

RAS1_DEFINE_UNIT("ZEM");

namespace {

constexpr const char* kRevision = "$Revision: 1.3 $";
constexpr const char* kFile = "zemutil/zemconvs";

bool isCSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

const char* skipSpace(const char* p) {
  while (isCSpace(*p)) ++p;
  return p;
}

bool onlySpaceFrom(const char* p) { return *skipSpace(p) == '\0'; }

[[noreturn]] void raiseConversion(const char* format, const char* text, const char* function,
                                  int line) {
  const std::string detail = VobInsert::subst(format, VobTextInsert(text));
  zemThrow(VOB_RC(ZEMRC_CONVERSION_FAILED), VOB_RC(ZEMOP_HFAPI), detail.c_str(), 1, line, function,
           kRevision, kFile, zemBuildDate(), nullptr, VobError::ERROR, 0, nullptr);
}

// White space, an optional sign and decimal digits. The magnitude
// saturates; overflow tells that it did.
struct IntegerText {
  bool negative = false;
  bool hasDigits = false;
  bool overflow = false;
  uint64_t magnitude = 0;
  bool onlySpaceAfter = false;
};

IntegerText scanInteger(const char* text) {
  IntegerText scanned;
  const char* p = skipSpace(text);
  if (*p == '-' || *p == '+') scanned.negative = *p++ == '-';
  constexpr uint64_t kMax = std::numeric_limits<uint64_t>::max();
  for (; *p >= '0' && *p <= '9'; ++p) {
    scanned.hasDigits = true;
    const unsigned digit = static_cast<unsigned>(*p - '0');
    if (scanned.magnitude > (kMax - digit) / 10) {
      scanned.overflow = true;
      scanned.magnitude = kMax;
    } else if (!scanned.overflow) {
      scanned.magnitude = scanned.magnitude * 10 + digit;
    }
  }
  scanned.onlySpaceAfter = onlySpaceFrom(p);
  return scanned;
}

bool wellFormed(const IntegerText& scanned) {
  return scanned.hasDigits && !scanned.overflow && scanned.onlySpaceAfter;
}

// A signed number within [-limit - 1, limit].
template <typename Signed>
bool signedValue(const IntegerText& scanned, Signed& value) {
  const uint64_t limit = static_cast<uint64_t>(std::numeric_limits<Signed>::max());
  if (!wellFormed(scanned) || scanned.magnitude > limit + (scanned.negative ? 1 : 0)) return false;
  value = static_cast<Signed>(scanned.negative ? 0 - scanned.magnitude : scanned.magnitude);
  return true;
}

const char* orEmpty(const char* text) { return text ? text : ""; }

std::string toNarrow(const std::u16string& text) {
  return vobToMbcs(text.data(), static_cast<uint32_t>(text.size()), true);
}

template <typename T>
void fromUtf16(const std::u16string& text, T& value) {
  zemFromString(toNarrow(text).c_str(), value);
}

}  // namespace

void zemFromString(const char* text, int32_t& value) {
  VOB_TRACE_ENTRY(<< "text(" << zemShown(vobTraceStr(text)) << ") ");
  int32_t read = 0;
  if (!signedValue(scanInteger(orEmpty(text)), read))
    raiseConversion("String contains an invalid long number: '%s'.", text, "zemFromString",
                    __LINE__);
  value = read;
  if (trc.on(VOB_TRACE_DETAIL)) trc.os(__LINE__) << "Detail - " << value << std::flush;
}

void zemFromString(const char* text, uint32_t& value) {
  // The value is stored before the checks, clamped as a 32-bit strtoul
  // clamps it.
  const IntegerText scanned = scanInteger(orEmpty(text));
  constexpr uint64_t kMax = std::numeric_limits<uint32_t>::max();
  const bool outOfRange = scanned.overflow || scanned.magnitude > kMax;
  const uint32_t magnitude =
      outOfRange ? static_cast<uint32_t>(kMax) : static_cast<uint32_t>(scanned.magnitude);
  value = scanned.negative && !outOfRange ? 0u - magnitude : magnitude;
  if (!wellFormed(scanned) || outOfRange || (scanned.negative && value != 0))
    raiseConversion("String contains an invalid ulong number: '%s'.", text, "zemFromString",
                    __LINE__);
}

void zemFromString(const char* text, int64_t& value) {
  value = 0;
  int64_t read = 0;
  if (!signedValue(scanInteger(orEmpty(text)), read))
    raiseConversion("String contains an invalid int64 number: '%s'.", text, "zemFromString",
                    __LINE__);
  value = read;
}

void zemFromString(const char* text, uint64_t& value) {
  value = 0;
  const IntegerText scanned = scanInteger(orEmpty(text));
  if (!wellFormed(scanned) || (scanned.negative && scanned.magnitude != 0))
    raiseConversion("String contains an invalid uint64 number: '%s'.", text, "zemFromString",
                    __LINE__);
  value = scanned.magnitude;
}

bool zemFromString(const char* text, double& value, char** end) {
  text = orEmpty(text);
  char* stop = nullptr;
  struct Word {
    const char* text;
    double value;
  };
  static const Word kWords[] = {{"INF", std::numeric_limits<double>::infinity()},
                                {"-INF", -std::numeric_limits<double>::infinity()},
                                {"-0", -0.0},
                                {"NaN", std::numeric_limits<double>::quiet_NaN()}};
  for (const Word& word : kWords) {
    if (std::strcmp(text, word.text) == 0) {
      value = word.value;
      if (end) *end = const_cast<char*>(text) + std::strlen(word.text);
      return true;
    }
  }
  errno = 0;
  value = zemStrtod(text, &stop);
  if (end) *end = stop;
  // An underflow is no range error here: the double nearest to the text is
  // the zero of its sign, as a float's reading gives it.
  if (errno == ERANGE && value == 0) errno = 0;
  return errno == 0 && *text != '\0';
}

void zemFromString(const char* text, double& value) {
  const char* start = skipSpace(orEmpty(text));
  char* end = nullptr;
  if (!zemFromString(start, value, &end) || !onlySpaceFrom(end))
    raiseConversion("Failed to convert '%s' to double.", start, "zemFromString", __LINE__);
}

void zemFromString(const char* text, float& value) {
  const char* start = skipSpace(orEmpty(text));
  char* end = nullptr;
  errno = 0;
  value = zemStrtof(start, &end);
  if (errno != 0 || *start == '\0' || !onlySpaceFrom(end))
    raiseConversion("Failed to convert '%s' to float.", text, "zemFromString", __LINE__);
}

void zemFromString(const std::u16string& text, int32_t& value) { fromUtf16(text, value); }
void zemFromString(const std::u16string& text, uint32_t& value) { fromUtf16(text, value); }
void zemFromString(const std::u16string& text, int64_t& value) {
  VOB_TRACE_ENTRY(<< "text(" << zemShown(text) << ") ");
  fromUtf16(text, value);
}
void zemFromString(const std::u16string& text, uint64_t& value) {
  VOB_TRACE_ENTRY(<< "text(" << zemShown(text) << ") ");
  fromUtf16(text, value);
}
void zemFromString(const std::u16string& text, double& value) { fromUtf16(text, value); }
void zemFromString(const std::u16string& text, float& value) { fromUtf16(text, value); }
