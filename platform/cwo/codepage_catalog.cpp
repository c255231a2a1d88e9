/*
 * Looks up code pages in a fixed table, by numeric id or by name. Both lookups scan the rows in
 * table order and return a pointer into the table, which has static storage: callers may keep the
 * pointer and must not free it, and null means that no row matched. A name is compared with a
 * row's canonical name first and then with each of its aliases. The table is constant, so lookups
 * share no state that changes.
 */
#include "codepage_catalog.h"

#include <array>
#include <cctype>
#include "oslayer/ascii_text.h"

namespace cwo {
namespace {

// The first matching row wins, so an id or name must not appear in two rows. The alias text is cut
// at each '|' without trimming, so a space beside a bar would become part of the name. The iconv
// name may differ from the canonical one: 954 is "IBM-eucJP" here but "EUC-JP" for iconv.
constexpr std::array kCatalog{
    CodepageEntry{57352, "UTF-8", "UTF-8", 4, false, "UTF8|IBM-1208|CP1208"},
    CodepageEntry{1200, "UTF-16", "UTF-16LE", 4, false, "IBM-1200|UCS-2"},
    CodepageEntry{367, "US-ASCII", "ASCII", 1, false, "ASCII|IBM-367|CP367|ANSI_X3.4-1968"},
    CodepageEntry{819, "ISO8859-1", "ISO-8859-1", 1, false,
                  "ISO-8859-1|ISO_8859-1|IBM-819|CP819|LATIN1"},
    CodepageEntry{912, "ISO8859-2", "ISO-8859-2", 1, false, "ISO-8859-2|IBM-912|LATIN2"},
    CodepageEntry{915, "ISO8859-5", "ISO-8859-5", 1, false, "ISO-8859-5|IBM-915"},
    CodepageEntry{813, "ISO8859-7", "ISO-8859-7", 1, false, "ISO-8859-7|IBM-813"},
    CodepageEntry{916, "ISO8859-8", "ISO-8859-8", 1, false, "ISO-8859-8|IBM-916"},
    CodepageEntry{920, "ISO8859-9", "ISO-8859-9", 1, false, "ISO-8859-9|IBM-920|LATIN5"},
    CodepageEntry{923, "ISO8859-15", "ISO-8859-15", 1, false, "ISO-8859-15|IBM-923|LATIN9"},
    CodepageEntry{437, "IBM-437", "IBM437", 1, false, "IBM437|CP437"},
    CodepageEntry{850, "IBM-850", "IBM850", 1, false, "IBM850|CP850"},
    CodepageEntry{852, "IBM-852", "IBM852", 1, false, "IBM852|CP852"},
    CodepageEntry{866, "IBM-866", "IBM866", 1, false, "IBM866|CP866"},
    CodepageEntry{1250, "IBM-1250", "CP1250", 1, false, "WINDOWS-1250|CP1250"},
    CodepageEntry{1251, "IBM-1251", "CP1251", 1, false, "WINDOWS-1251|CP1251"},
    CodepageEntry{1252, "IBM-1252", "CP1252", 1, false, "WINDOWS-1252|CP1252"},
    CodepageEntry{1253, "IBM-1253", "CP1253", 1, false, "WINDOWS-1253|CP1253"},
    CodepageEntry{1254, "IBM-1254", "CP1254", 1, false, "WINDOWS-1254|CP1254"},
    CodepageEntry{37, "IBM-037", "IBM037", 1, true, "IBM037|IBM-37|CP037|EBCDIC-CP-US"},
    CodepageEntry{273, "IBM-273", "IBM273", 1, true, "IBM273|CP273"},
    CodepageEntry{277, "IBM-277", "IBM277", 1, true, "IBM277|CP277"},
    CodepageEntry{278, "IBM-278", "IBM278", 1, true, "IBM278|CP278"},
    CodepageEntry{280, "IBM-280", "IBM280", 1, true, "IBM280|CP280"},
    CodepageEntry{284, "IBM-284", "IBM284", 1, true, "IBM284|CP284"},
    CodepageEntry{285, "IBM-285", "IBM285", 1, true, "IBM285|CP285"},
    CodepageEntry{297, "IBM-297", "IBM297", 1, true, "IBM297|CP297"},
    CodepageEntry{500, "IBM-500", "IBM500", 1, true, "IBM500|CP500"},
    CodepageEntry{1047, "IBM-1047", "IBM1047", 1, true, "IBM1047|CP1047"},
    CodepageEntry{1140, "IBM-1140", "IBM1140", 1, true, "IBM1140|CP1140"},
    CodepageEntry{1141, "IBM-1141", "IBM1141", 1, true, "IBM1141|CP1141"},
    CodepageEntry{1148, "IBM-1148", "IBM1148", 1, true, "IBM1148|CP1148"},
    CodepageEntry{943, "IBM-943", "IBM943", 2, false, "IBM943|SHIFT_JIS|SJIS"},
    CodepageEntry{954, "IBM-eucJP", "EUC-JP", 3, false, "EUC-JP|IBM-954"},
    CodepageEntry{970, "IBM-eucKR", "EUC-KR", 2, false, "EUC-KR|IBM-970"},
    CodepageEntry{1386, "GBK", "GBK", 2, false, "IBM-1386|CP936"},
    CodepageEntry{950, "BIG5", "BIG5", 2, false, "IBM-950|CP950"},
};

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
  // With the lengths equal, a prefix cannot match and b[i] stays in range.
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (osl::asciiUpper(static_cast<unsigned char>(a[i])) !=
        osl::asciiUpper(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

bool namesMatch(const CodepageEntry& entry, std::string_view name) {
  if (equalsIgnoringCase(entry.name, name)) return true;
  std::string_view aliases(entry.aliases);
  // For "UTF8|IBM-1208|CP1208" the first bar is at 4, so "UTF8" is compared and five characters
  // are dropped, leaving "IBM-1208|CP1208".
  while (!aliases.empty()) {
    const size_t bar = aliases.find('|');
    if (equalsIgnoringCase(aliases.substr(0, bar), name)) return true;
    // The last alias has no bar, and substr has already taken all that remained. Going on would
    // add 1 to npos, which wraps to 0, so nothing would be removed and the loop would not end.
    if (bar == std::string_view::npos) break;
    aliases.remove_prefix(bar + 1);
  }
  return false;
}

}  // namespace

std::span<const CodepageEntry> catalog() { return kCatalog; }

const CodepageEntry* findCodepage(int32_t id) {
  for (const CodepageEntry& entry : kCatalog)
    if (entry.id == id) return &entry;
  return nullptr;
}

const CodepageEntry* findCodepage(std::string_view name) {
  // An empty piece in an alias list, as between two adjacent bars, would otherwise match an empty
  // name.
  if (name.empty()) return nullptr;
  for (const CodepageEntry& entry : kCatalog)
    if (namesMatch(entry, name)) return &entry;
  return nullptr;
}

}  // namespace cwo
