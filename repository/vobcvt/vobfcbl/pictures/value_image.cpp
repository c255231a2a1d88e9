/*
 * Turns the literal, number or figurative constant of a VALUE clause into image text. The setters
 * store one copy in m_value, together with its kind, whether it repeats, and how many characters
 * of text make one unit. getValueImage reads these fields together: it repeats the value up to the
 * item's length, then doubles backslashes, then adds the terminator. That order matters, because
 * lengths are counted before any escaping.
 */
#include "pictures/value_image.h"

#include <cctype>

#include "oslayer/ascii_text.h"
#include "settings/conversion_log.h"
#include "vobutil/trace_stream.h"

RAS1_DEFINE_UNIT("VOBFCBL");

namespace {

// An ordinary literal from its opening delimiter on; doubled delimiters
// stand for one.
std::string literalText(const char* text) {
  std::string out;
  // Whatever character comes first is the delimiter, so both quote marks work, and an empty text
  // gives an empty value.
  const char delimiter = *text;
  if (!delimiter) return out;
  for (const char* p = text + 1; *p; ++p) {
    if (*p != delimiter) {
      out += *p;
    } else if (p[1] == delimiter) {
      // 'AB''C' becomes AB'C. The extra step skips the second delimiter, which would otherwise be
      // taken for the closing one. Reading p[1] stays within the text, as at worst it is the final
      // null.
      out += delimiter;
      ++p;
    } else {
      break;
    }
  }
  return out;
}

// A repeated value fills at most this many units; longer items keep a
// shorter default instead of an image that could exhaust memory.
constexpr int kMaxFillUnits = 1024 * 1024;

}  // namespace

// The first character decides the kind. m_all stays as the caller set it, except for Z literals.
void VobCblValue::setStrValue(const char* text) {
  VOB_TRACE_ENTRY(<< "text(" << vobTraceStr(text) << ") ");
  if (!text) return;
  m_type = TEXT;
  switch (osl::asciiUpper(static_cast<unsigned char>(*text))) {
    case 'X': {
      const char delimiter = text[0] ? text[1] : '\0';
      std::string out;
      // For a lone X there is no delimiter, and starting at 1 keeps the loop on the final null
      // instead of beyond it.
      for (const char* p = text + (delimiter ? 2 : 1); *p && *p != delimiter;) {
        out += "\\h";
        out += *p++;
        if (*p) out += *p++;
      }
      m_value = out;
      m_type = HEX;
      // A byte is written as the four characters \hXX, so dividing the length by 4 gives bytes.
      m_charsPerUnit = 4;
      return;
    }
    case 'Z':
      m_type = NULL_TERMINATED;
      // A terminated literal is not repeated, even with ALL.
      m_all = false;
      m_charsPerUnit = 1;
      m_value = literalText(text + 1);
      return;
    case 'G':
    case 'N':
      // The delimiters stay in the value and are repeated with it.
      m_value = text + 1;
      m_type = DBCS;
      return;
    default:
      m_charsPerUnit = 1;
      m_value = literalText(text);
      return;
  }
}

void VobCblValue::setNumValue(const char* text) {
  VOB_TRACE_ENTRY(<< "text(" << vobTraceStr(text) << ") ");
  m_all = false;
  m_value = text;
  m_type = NUMERIC;
}

void VobCblValue::setFigConst(int code) {
  VOB_TRACE_ENTRY(<< "code(" << code << ") ");
  m_all = true;
  switch (code) {
    case 131:
    case 257:
    case 267:
      m_value = "0";
      break;
    case 259:
    case 260:
      m_value = " ";
      break;
    case 261:
    case 262:
      m_value = "\\hFF";
      break;
    case 263:
    case 264:
      m_value = "\\h00";
      break;
    case 265:
    case 266:
      m_value = "\"";
      break;
    case 269:
      m_value = "0";
      // The one constant here that does not fill the item: for 4 characters the image is a single
      // 0.
      m_all = false;
      break;
    default:
      VobCvtLog::instance().write(
          "\n\tWarning: VALUE contains unknown figurative constant.\n\tThe keyword was ignored.\n",
          true);
      // m_value keeps its former text, so m_type has to be tested before the value is used.
      m_type = NONE;
      return;
  }
  // The text is exactly one unit here: 1 character for "0", 4 for "\hFF".
  m_charsPerUnit = static_cast<int>(m_value.size());
  m_type = FIGURATIVE;
}

std::string VobCblValue::getValueImage(int reqLength) const {
  VOB_TRACE_ENTRY();
  if (trc.on(VOB_TRACE_DETAIL))
    trc.os(__LINE__) << "Detail - this(" << static_cast<const void*>(this) << ") reqLength("
                     << reqLength << ") m_type(" << m_type << ") m_value(" << m_value << ")"
                     << std::flush;
  if (m_type == NONE || m_value.empty()) return {};
  std::string image = m_value;
  const bool repeats = m_all && m_type != NULL_TERMINATED && m_type != NUMERIC;
  // Only a repeated value grows with the item, so a long item with a plain literal gets neither
  // the limit nor the warning.
  if (reqLength > kMaxFillUnits && repeats) {
    VobCvtLog::instance().warning("VALUE is repeated for the first 1048576 characters only.");
    reqLength = kMaxFillUnits;
  }
  if (reqLength != -1) {
    const int units = static_cast<int>(m_value.size()) / m_charsPerUnit;
    // units > 0 is needed for the loop to end, since remaining shrinks by units on each pass.
    if (units < reqLength && repeats && units > 0) {
      for (int remaining = reqLength - units; remaining > 0; remaining -= units) {
        // With ABC and a length of 7, remaining is 4, then 1: one whole copy is added, then only
        // the A.
        if (remaining >= units)
          image += m_value;
        else
          image.append(m_value, 0, static_cast<size_t>(remaining) * m_charsPerUnit);
      }
    }
  }
  // Backslashes in hexadecimal and figurative values begin a \hXX and must stay single. Doubling
  // after the fill keeps the length right: ALL 'A\' for 3 is first A\A, then A\\A.
  if (m_type == TEXT || m_type == NULL_TERMINATED) {
    std::string escaped;
    escaped.reserve(image.size());
    for (const char c : image) {
      escaped += c;
      if (c == '\\') escaped += '\\';
    }
    image.swap(escaped);
  }
  // Added last, or its own backslash would be doubled.
  if (m_type == NULL_TERMINATED) image += "\\0";
  return image;
}

// Z'AB' gives 2 + 1 = 3; a value of kind NONE or with empty text gives 0, without counting a
// terminator.
int VobCblValue::units() const {
  if (m_type == NONE || m_value.empty()) return 0;
  const int units = static_cast<int>(m_value.size()) / (m_charsPerUnit > 0 ? m_charsPerUnit : 1);
  return m_type == NULL_TERMINATED ? units + 1 : units;
}
