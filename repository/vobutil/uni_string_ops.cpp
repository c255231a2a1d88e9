// VobUniString: comparison, search, numbers and trimming.
#include <algorithm>
#include <cstring>

#include "vobutil/error.h"
#include "vobutil/rc.h"
#include "vobutil/text_conversion.h"
#include "vobutil/uni_string.h"

namespace {

// Implements the reading side of VobUniString over the units from m_begin up to m_end, without
// relying on a terminator there. Searches by position answer npos when nothing is found, while
// those that walk a pointer answer m_end. The number scanners move the caller's pointer past what
// they used, which is how toUInt32 tells a complete number from a partial one. Trimming finds the
// two ends with these same searches and returns the part between them through substr.
constexpr uint32_t kMaxUInt32 = 0xFFFFFFFFu;

// Takes digit into value unless that would pass the 32-bit range.
bool accumulate(uint32_t& value, uint32_t digit, uint32_t base) {
  // The 64-bit product cannot overflow for bases up to 36. In base 10, 429496729 takes a 5 to
  // reach 4294967295, but refuses a 6 and stays unchanged.
  const uint64_t next = uint64_t{value} * base + digit;
  if (next > kMaxUInt32) return false;
  value = static_cast<uint32_t>(next);
  return true;
}

int digitValue(char16_t unit) {
  if (unit >= u'0' && unit <= u'9') return unit - u'0';
  if (unit >= u'A' && unit <= u'Z') return unit - u'A' + 10;
  if (unit >= u'a' && unit <= u'z') return unit - u'a' + 10;
  // Above every permitted base, so a unit that is no digit fails the same test as a digit too
  // large for the base.
  return 99;
}

}  // namespace

// Orders by the numeric value of the 16-bit units, without regard to language; where one text
// begins the other, the shorter comes first, so "ab" is below "abc".
int VobUniString::compare(const VobUniString& other) const {
  const uint32_t a = length(), b = other.length();
  for (uint32_t i = 0; i < a && i < b; ++i)
    if (m_begin[i] != other.m_begin[i]) return m_begin[i] < other.m_begin[i] ? -1 : 1;
  return a == b ? 0 : (a < b ? -1 : 1);
}

bool VobUniString::operator==(const char16_t* text) const {
  const uint32_t n = vobStrlen(text);
  return n == length() && (n == 0 || std::memcmp(m_begin, text, n * sizeof(char16_t)) == 0);
}

// Gives a quick, consistent order that is not alphabetical: length decides first, then the last
// unit, then the bytes. "b" therefore comes before "aa". Use compare where the order is shown to
// people.
int VobUniString::fastCompare(const VobUniString& other) const {
  const uint32_t a = length(), b = other.length();
  if (a != b) return static_cast<int>(a) - static_cast<int>(b);
  if (a == 0) return 0;
  // Texts of equal length often share their beginning, so the last unit can settle the matter
  // without a full scan.
  if (m_begin[a - 1] != other.m_begin[a - 1])
    return static_cast<int>(m_begin[a - 1]) - static_cast<int>(other.m_begin[a - 1]);
  const int result = std::memcmp(m_begin, other.m_begin, a * sizeof(char16_t));
  return result == 0 ? 0 : (result < 0 ? -1 : 1);
}

bool VobUniString::startsWith(const VobUniString& prefix) const {
  // The length test must come first, since std::equal reads as many units from m_begin as the
  // prefix has. An empty prefix matches every text.
  return prefix.length() <= length() && std::equal(prefix.m_begin, prefix.m_end, m_begin);
}

bool VobUniString::startsWith(const char16_t* prefix) const {
  const uint32_t n = vobStrlen(prefix);
  return n <= length() && std::equal(prefix, prefix + n, m_begin);
}

uint32_t VobUniString::find(const char16_t* pattern, uint32_t start, uint32_t n) const {
  const uint32_t total = length();
  if (!pattern || start >= total) return npos;
  for (uint32_t i = start; i < total; ++i) {
    if (m_begin[i] != pattern[0]) continue;
    if (n == 0) return i;
    uint32_t k = 1;
    while (pattern[k] != u'\0' && i + k < total && m_begin[i + k] == pattern[k]) ++k;
    // Only a pattern used up to its terminator is a match; one that runs past the end of the text,
    // such as "ab" in "xa", is not.
    if (pattern[k] == u'\0') return i;
  }
  return npos;
}

uint32_t VobUniString::find_first_of(char16_t unit, uint32_t start) const {
  for (uint32_t i = start; i < length(); ++i)
    if (m_begin[i] == unit) return i;
  return npos;
}

uint32_t VobUniString::find_first_of(const char16_t* set, uint32_t start) const {
  if (!set) return npos;
  for (uint32_t i = start; i < length(); ++i)
    for (const char16_t* s = set; *s; ++s)
      if (m_begin[i] == *s) return i;
  return npos;
}

uint32_t VobUniString::find_last_of(char16_t unit, uint32_t start) const {
  if (empty()) return npos;
  // A start beyond the text means its last unit. The subtraction cannot wrap, as the empty text
  // has already returned.
  uint32_t i = start >= length() ? length() - 1 : start;
  for (;; --i) {
    if (m_begin[i] == unit) return i;
    // Tested inside the loop because an unsigned index would wrap below zero instead of ending it.
    if (i == 0) return npos;
  }
}

uint32_t VobUniString::find_first_not_of(char16_t unit, uint32_t start) const {
  for (uint32_t i = start; i < length(); ++i)
    if (m_begin[i] != unit) return i;
  return npos;
}

uint32_t VobUniString::find_last_not_of(char16_t unit, uint32_t /*start*/) const {
  // The index runs one above the unit tested, so that unit 0 is reached without going below zero.
  for (uint32_t i = length(); i > 0; --i)
    if (m_begin[i - 1] != unit) return i - 1;
  return npos;
}

const char16_t* VobUniString::find_next(const char16_t* from, char16_t unit) const {
  // A pointer at or past the end comes back unchanged, so scans can be chained without a check
  // between them.
  if (from >= m_end) return from;
  while (from < m_end && *from != unit) ++from;
  return from;
}

const char16_t* VobUniString::find_any(const char16_t* from, char16_t a, char16_t b) const {
  if (from >= m_end) return from;
  while (from < m_end && *from != a && *from != b) ++from;
  return from;
}

const char16_t* VobUniString::find_any(const char16_t* from, char16_t a, char16_t b,
                                       char16_t c) const {
  if (from >= m_end) return from;
  while (from < m_end && *from != a && *from != b && *from != c) ++from;
  return from;
}

const char16_t* VobUniString::find_any(const char16_t* from, const char16_t* set,
                                       uint32_t setSize) const {
  if (from >= m_end) return from;
  while (from < m_end) {
    const char16_t unit = *from;
    if (std::find(set, set + setSize, unit) != set + setSize) return from;
    while (from < m_end && *from == unit) ++from;  // the same unit is not tested again
  }
  return m_end;
}

const char16_t* VobUniString::skip(const char16_t* from, char16_t unit) const {
  if (from >= m_end) return from;
  while (from < m_end && *from == unit) ++from;
  return from;
}

void VobUniString::skipWs(const char16_t*& pointer) const {
  while (pointer < m_end && isWs(*pointer)) ++pointer;
}

VobUniString& VobUniString::appendUInt32(uint32_t value, uint32_t width) {
  // Ten digits hold the largest value, 4294967295.
  char16_t digits[10];
  uint32_t count = 0;
  // Digits come out lowest first and are appended in reverse below. The body runs once even for
  // zero, which gives "0".
  do {
    digits[count++] = static_cast<char16_t>(u'0' + value % 10);
    value /= 10;
  } while (value);
  // Width is a minimum: 7 in width 3 becomes "007", and a longer number is not cut.
  if (width > count) append(width - count, u'0');
  for (uint32_t i = count; i > 0; --i) append(digits[i - 1]);
  return *this;
}

VobUniString& VobUniString::appendInt32(int32_t value, uint32_t width) {
  if (value >= 0) return appendUInt32(static_cast<uint32_t>(value), width);
  append(u'-');
  // The sign uses up one place of the width, so -5 in width 3 is "-05". Negating as unsigned also
  // handles the lowest int32_t, whose magnitude no int32_t can hold.
  return appendUInt32(0u - static_cast<uint32_t>(value), width ? width - 1 : 0);
}

uint32_t VobUniString::scanUInt32(const char16_t*& pointer) const {
  uint32_t value = 0;
  // A digit that would overflow also ends the scan, with the pointer left on it: "4294967296"
  // gives 429496729 and stops at the 6.
  while (pointer < m_end && isDigit(*pointer) &&
         accumulate(value, static_cast<uint32_t>(*pointer - u'0'), 10))
    ++pointer;
  return value;
}

uint32_t VobUniString::toUInt32(VobRc& rc) const {
  const char16_t* pointer = m_begin;
  const uint32_t value = scanUInt32(pointer);
  // No digits at all, or anything left over, is an error; this covers the empty text, signs,
  // blanks and overflow. The value scanned so far is returned even then.
  if (pointer == m_begin || pointer != m_end)
    rc.changeRc(-1);
  else
    rc.setOk();
  return value;
}

uint32_t VobUniString::strtoul(const char16_t*& pointer, int base) const {
  // Digits run from 0 to z, which stands for 35, so 36 is the largest base; 0 asks for the base to
  // be taken from the prefix.
  if (base < 0 || base > 36)
    vobCheck("vobutstr", 1159, "Internal error: base >= 0 && base <= 36",
             VOB_RC(VOBRC_INTERNAL_ERROR));
  // Work goes on in a copy, so the early returns of 0 leave the caller's pointer where it was.
  const char16_t* p = pointer;
  skipWs(p);
  if (p >= m_end) return 0;
  if (*p == u'+' || *p == u'-') ++p;
  if (p >= m_end) return 0;
  if (base == 0) {
    if (*p == u'0') {
      if (p + 1 >= m_end) return 0;
      if (p[1] == u'x' || p[1] == u'X') {
        base = 16;
        // The prefix is stepped over, so "0x1F" in base 0 is read as 1F and gives 31.
        p += 2;
      } else if (p[1] >= u'0' && p[1] <= u'8') {
        base = 8;
        ++p;
      } else {
        return 0;
      }
    } else if (*p >= u'1' && *p <= u'9') {
      base = 10;
    } else {
      return 0;
    }
  }
  uint32_t value = 0;
  while (p < m_end) {
    const int digit = digitValue(*p);
    // The base test comes first, so the 99 of a non-digit never reaches accumulate.
    if (digit >= base ||
        !accumulate(value, static_cast<uint32_t>(digit), static_cast<uint32_t>(base)))
      break;
    ++p;
  }
  pointer = p;
  return value;
}

VobUniString VobUniString::trimWs() const {
  if (empty()) return VobUniString();
  const char16_t* first = m_begin;
  skipWs(first);
  // Besides answering for a text of white space alone, this ensures that the backward loop below
  // meets another unit and needs no bound.
  if (first == m_end) return VobUniString();
  const char16_t* last = m_end;
  while (isWs(last[-1])) --last;
  return substr(first, last);
}

VobUniString VobUniString::trimSpaces() const {
  const uint32_t first = find_first_not_of(u' ', 0);
  if (first == npos) return VobUniString();
  // A first unit other than a space exists here, so the search from the end cannot fail. In "  ab
  // " the ends are 2 and 3, which makes a count of 2.
  return substr(first, find_last_not_of(u' ') - first + 1);
}

VobUniString VobUniString::stripPads(Justify justify, char16_t pad) const {
  if (empty() || justify == NONE) return *this;
  const char16_t* first = m_begin;
  // The justification tells where the text sits, so pads go from the opposite side: RIGHT turns
  // "007" with pad 0 into "7". LEFT strips only the end, and the remaining kinds strip both.
  if (justify != LEFT) {
    first = skip(first, pad);
    if (first == m_end) return VobUniString();
    if (justify == RIGHT) return substr(first, m_end);
  }
  const char16_t* last = m_end;
  while (last > first && last[-1] == pad) --last;
  if (last == first) return VobUniString();
  return substr(first, last);
}
