/*
 * Jumps from one '<' to the next, keeping a count of open elements and no tree or recursion, so
 * the depth of the text costs no stack. What follows the '<' decides how far to skip, and the scan
 * stops as soon as the limit is passed.
 */
#include "xmlinput/nesting_depth.h"

namespace {

// The position after the end marker, or the text's end.
size_t skipPast(std::u16string_view text, size_t at, std::u16string_view end) {
  const size_t found = text.find(end, at);
  return found == std::u16string_view::npos ? text.size() : found + end.size();
}

// The position after the tag's closing '>', quoted values skipped; sets
// `empty` for a tag that closes itself.
size_t skipTag(std::u16string_view text, size_t at, bool& empty) {
  char16_t quote = 0;
  for (; at < text.size(); ++at) {
    const char16_t c = text[at];
    if (quote) {
      if (c == quote) quote = 0;
    } else if (c == u'"' || c == u'\'') {
      quote = c;
    } else if (c == u'>') {
      empty = at > 0 && text[at - 1] == u'/';
      return at + 1;
    }
  }
  return text.size();
}

}  // namespace

bool zemNestsDeeperThan(std::u16string_view text, size_t limit) {
  size_t depth = 0;
  size_t at = 0;
  while ((at = text.find(u'<', at)) != std::u16string_view::npos) {
    const std::u16string_view rest = text.substr(at);
    if (rest.starts_with(u"<!--")) {
      at = skipPast(text, at + 4, u"-->");
    } else if (rest.starts_with(u"<![CDATA[")) {
      at = skipPast(text, at + 9, u"]]>");
    } else if (rest.starts_with(u"<?")) {
      at = skipPast(text, at + 2, u"?>");
    } else if (rest.starts_with(u"<!")) {
      bool empty = false;
      at = skipTag(text, at + 2, empty);
    } else if (rest.starts_with(u"</")) {
      // A stray end tag must not wrap the unsigned count.
      if (depth > 0) --depth;
      bool empty = false;
      at = skipTag(text, at + 2, empty);
    } else {
      bool empty = false;
      at = skipTag(text, at + 1, empty);
      // With limit 2, "<a><b></b><b>" stays at 2, while "<a><b><c>" reaches 3 and returns true.
      if (!empty && ++depth > limit) return true;
    }
  }
  return false;
}
