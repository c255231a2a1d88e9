/*
 * Turns the text of a PICTURE clause into counts and a category. setPictureVal stores a normalised
 * copy and drops earlier results; the first analyze() after it scans the text once and keeps the
 * properties, which getSize() and getType() then read. Counts too large for an int are held at the
 * limit and flagged instead of wrapping round. vobCblRepeatCount reads the "(n)" repetitions for
 * the scan and for other users of the picture text.
 */
#include "pictures/picture_string.h"

#include <cctype>
#include <climits>
#include <cstdint>
#include <cstring>

#include "oslayer/ascii_text.h"
#include "settings/conversion_log.h"
#include "vobutil/trace_stream.h"

RAS1_DEFINE_UNIT("VOBFCBL");

namespace {

// What the scan has met so far. The flags combine freely, and typeOf settles the category at the
// end; afterPoint says that further 9s lie right of the decimal point.
struct ScanFlags {
  bool numeric = false;
  bool alphabetic = false;
  bool x = false;
  bool edit = false;
  bool afterPoint = false;
};

// One kind of symbol alone gives its own category; a mixture, or none of them, counts as
// alphanumeric. "ZZ9" gives NUMERIC | EDITED, 4 + 256 = 260, and "9A" gives 8.
int typeOf(const ScanFlags& f, bool dbcs) {
  int type;
  if (f.alphabetic && !f.numeric && !f.x)
    type = VobCblPicProps::ALPHABETIC;
  else if (f.numeric && !f.alphabetic && !f.x)
    type = VobCblPicProps::NUMERIC;
  else
    type = VobCblPicProps::ALPHANUMERIC;
  // DBCS pictures are marked so that their VALUE is not taken as
  // single-byte text.
  if (dbcs) type |= VobCblPicProps::DBCS_CHARS;
  if (f.edit) type |= VobCblPicProps::EDITED;
  return type;
}

// Adds in 64 bits and stops at INT_MAX, so many long repetitions cannot overflow the counter.
void addCapped(int& counter, int n) {
  const int64_t sum = int64_t{counter} + n;
  counter = sum > INT_MAX ? INT_MAX : static_cast<int>(sum);
}

}  // namespace

VobCblPicProps::VobCblPicProps() {
  // Every key gets an entry, because get() uses at(), which throws for a missing one. The loop
  // relies on SIZE being the first key and Digits the last.
  for (int key = SIZE; key <= Digits; ++key) m_props[key] = 0;
}

VobCblPicture::VobCblPicture(const char* pic) { setPictureVal(pic); }

VobCblPicture::~VobCblPicture() { delete m_props; }

// pic must not be null, nor point into m_picture, which is cleared before the copy.
void VobCblPicture::setPictureVal(const char* pic) {
  const bool swap = VobCblOptions::instance().commaIsDecimalPoint;
  m_picture.clear();
  m_picture.reserve(30);
  for (const char* p = pic; *p; ++p) {
    char c = *p;
    // With the option on, "9.999,99" is stored as "9,999.99", so later code can take '.' as the
    // decimal point throughout.
    if (swap && c == ',')
      c = '.';
    else if (swap && c == '.')
      c = ',';
    const char upper = static_cast<char>(osl::asciiUpper(static_cast<unsigned char>(c)));
    // The zero test is needed because strchr also finds the terminating zero of its list.
    if (upper != '\0' && std::strchr("ABPSVXZCRDEGN", upper)) c = upper;
    m_picture += c;
  }
  // The old properties describe the old text; a null pointer makes the next analyze() scan again.
  delete m_props;
  m_props = nullptr;
  m_aboveLimit = false;
  m_sizeAboveLimit = false;
}

int vobCblRepeatCount(const std::string& text, size_t& pos) {
  size_t i = pos + 1;
  while (i < text.size() && osl::isAsciiSpace(static_cast<unsigned char>(text[i]))) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  int64_t n = 0;
  while (i < text.size() && osl::isAsciiDigit(static_cast<unsigned char>(text[i]))) {
    n = n * 10 + (text[i++] - '0');
    // Holding the value at the limit plus one after each digit keeps n small however many digits
    // follow, and still above the limit for the caller.
    if (n > kVobCblMaxRepeat) n = int64_t{kVobCblMaxRepeat} + 1;
  }
  // Whatever stands between the digits and the ')' is skipped. "()" gives 0, and "(3" gives 3 with
  // pos at the end.
  const size_t close = text.find(')', pos);
  pos = close == std::string::npos ? text.size() : close + 1;
  return negative ? 0 : static_cast<int>(n);
}

bool VobCblPicture::analyze() {
  // Detail lines only: the scan runs for every item and has no entry line.
  RAS1_DEFINE_FUNCTION(RAS1__EPB_);
  const bool traced = (RAS1_Level(&RAS1__EPB_) & VOB_TRACE_DETAIL) != 0;
  VobTraceStream trace;
  auto detail = [&](const auto&... parts) {
    if (!traced) return;
    vobtraceos& os = trace.getOs(&RAS1__EPB_, __LINE__);
    ((os << "Detail - ") << ... << parts) << std::flush;
  };
  if (m_picture.empty()) {
    detail("Picture is empty");
    return false;
  }
  if (m_props) {
    detail("Picture already is analyzed");
    return true;
  }
  // Example: "S9(3)V99" gives SIZE 5, S 1, Digits 5, DigitsAfterV 2 and TYPE NUMERIC, as S and V
  // take no position.
  m_props = new VobCblPicProps;
  auto& props = m_props->props();
  const bool compat300 = VobCblOptions::instance().compat == 300;
  ScanFlags f;
  int64_t size = 0;
  const std::string& t = m_picture;
  size_t pos = 0;
  while (pos < t.size()) {
    const char symbol = t[pos++];
    // The positions one occurrence takes in the item; it stays 0 for S, V, P and unknown symbols.
    int unit = 0;
    switch (symbol) {
      case '$':
      case '*':
      case '+':
      case '-':
      case 'Z':
        unit = 1, f.numeric = true, f.edit = true;
        break;
      case ',':
      case '.':
      case '/':
      case '0':
      case 'B':
        unit = 1, f.edit = true;
        break;
      case '9':
        unit = 1, f.numeric = true;
        break;
      case 'A':
        unit = 1, f.alphabetic = true;
        break;
      case 'X':
        unit = 1, f.x = true;
        break;
      case 'G':
      case 'N':
        unit = 1, f.x = true, props[VobCblPicProps::DBCS] = 1;
        break;
      case 'E':
        unit = 1, f.numeric = true, props[VobCblPicProps::E] = 1;
        break;
      case 'C':
      case 'D':
        if (pos < t.size() && t[pos] == (symbol == 'C' ? 'R' : 'B')) {
          ++pos;
          unit = 2, f.edit = true;
        }
        break;
      case 'S':
        ++props[VobCblPicProps::S];
        break;
      case 'V':
        f.afterPoint = true;
        break;
      case 'P':
        // A P before any digit puts the point left of the digits, so the 9s of "PP99" count as
        // decimals; those of "99PP" do not.
        if (!f.numeric) f.afterPoint = true;
        break;
      default:
        break;
    }
    int n = 1;
    if (pos < t.size() && t[pos] == '(') n = vobCblRepeatCount(t, pos);
    if (n > kVobCblMaxRepeat) m_aboveLimit = true;
    if (symbol == 'P') {
      addCapped(props[VobCblPicProps::P], n);
      if (f.afterPoint && compat300) addCapped(props[VobCblPicProps::DigitsAfterV], n);
    } else if (symbol == '9') {
      addCapped(props[VobCblPicProps::Digits], n);
      if (f.afterPoint) addCapped(props[VobCblPicProps::DigitsAfterV], n);
    }
    size += int64_t{unit} * n;
    if (size > INT_MAX) size = INT_MAX, m_sizeAboveLimit = true;
  }
  // Waits for the end of the scan, since a later symbol can still change the category.
  props[VobCblPicProps::TYPE] = typeOf(f, props[VobCblPicProps::DBCS] != 0);
  props[VobCblPicProps::SIZE] = static_cast<int>(size);
  if (traced) {
    static const char* const keys[] = {"SIZE", "TYPE", "DBCS",         "S",
                                       "P",    "E",    "DigitsAfterV", "Digits"};
    detail("m_picture: ", m_picture);
    detail("N: ", f.numeric);
    detail("A: ", f.alphabetic);
    detail("X: ", f.x);
    detail("edit: ", f.edit);
    for (int key = VobCblPicProps::SIZE; key <= VobCblPicProps::Digits; ++key)
      detail("picProps()->props()[VobCblPicProps::", keys[key], "]: ", props[key]);
  }
  return true;
}

int VobCblPicture::getSize() { return analyze() ? m_props->get(VobCblPicProps::SIZE) : 0; }

int VobCblPicture::getType() { return analyze() ? m_props->get(VobCblPicProps::TYPE) : 0; }

// Counts written characters and does not expand repetitions: "Z(5)9" gives 1 for Z. That is enough
// to tell whether a symbol occurs.
int countSymbolBefore(const char* text, char symbol, char stop) {
  int count = 0;
  for (const char* p = text; *p && *p != stop; ++p)
    if (*p == symbol) ++count;
  return count;
}
