/*
 * Cuts marked excerpts of at most 72 UTF-16 units out of a text for error messages. One getErrExpr
 * marks a span on both sides, the other a single line and column. Both work out how much room each
 * piece gets and pass it to appendLead and appendTrail, which put "..." on the side away from the
 * mark. Those helpers check nothing, so a piece that is cut must get more room than the three dots
 * take.
 */
#include "machine/debug_info.h"

#include <algorithm>

namespace {
constexpr int32_t kMaxExcerpt = 72;
constexpr int32_t kMarkLength = 6;  // " ->>> " and " <<<- "
constexpr int32_t kContext = 10;    // characters kept on either side of a long span
constexpr int32_t kSpanTail = 12;
constexpr int32_t kLineLead = 56;  // lead of a line-and-column excerpt

const char16_t kOpen[] = u" ->>> ";
const char16_t kClose[] = u" <<<- ";
const char16_t kEllipsis[] = u"...";

int32_t textLength(const char16_t* text) {
  int32_t length = 0;
  while (text[length] != 0) ++length;
  return length;
}

// The text before `at` in `room` characters: whole when it fits, else
// "..." and its last characters.
void appendLead(VobUniString& out, const char16_t* text, int32_t at, int32_t room) {
  if (room >= at) {
    out.append(text, static_cast<uint32_t>(at));
  } else {
    out.append(kEllipsis, 3);
    out.append(text + at - (room - 3), static_cast<uint32_t>(room - 3));
  }
}

// The `available` characters from `from`, cut to `room` with "...".
void appendTrail(VobUniString& out, const char16_t* from, int32_t available, int32_t room) {
  if (room >= available) {
    out.append(from, static_cast<uint32_t>(available));
  } else {
    out.append(from, static_cast<uint32_t>(room - 3));
    out.append(kEllipsis, 3);
  }
}
}  // namespace

VobUniString ZemMpStDebugInfo::getErrExpr(const char16_t* text) const {
  VobUniString out;
  if (start_ == -1 || end_ == -1 || text == nullptr) return out;
  const int32_t n = textLength(text);
  const int32_t s = start_;
  const int32_t e = end_;
  // `end_` is inclusive, so it must lie below the length; a span that does not fit this text gives
  // an empty excerpt instead of a read past the end.
  if (s < 0 || e < s || e >= n) return out;
  const int32_t span = e - s + 1;
  const int32_t after = n - e - 1;
  // Up to 10 units of context and one mark are set aside on each side, which leaves the span 40 to
  // 60 units.
  const int32_t p = std::min(s, kContext) + kMarkLength;
  const int32_t q = std::min(after, kContext) + kMarkLength;
  const int32_t room = kMaxExcerpt - p - q;
  if (span <= room) {
    // The lead takes what the span and the smallest trail leave over; the trail then gets the
    // rest. With s = 100, a span of 2 and nothing after it, lead is min(64, 106) = 64: dots, 55
    // units, two marks and the span make 72.
    const int32_t lead = std::min(kMaxExcerpt - span - q, s + kMarkLength);
    appendLead(out, text, s, lead - kMarkLength);
    out.append(kOpen, kMarkLength);
    out.append(text + s, static_cast<uint32_t>(span));
    out.append(kClose, kMarkLength);
    const int32_t trail = std::min(kMaxExcerpt - kMarkLength - lead - span, after);
    appendTrail(out, text + e + 1, after, trail);
    return out;
  }
  appendLead(out, text, s, p - kMarkLength);
  out.append(kOpen, kMarkLength);
  // The 15 units held back are the dots and the 12 of the tail. The span is longer than `room`
  // here, so head and tail cannot overlap.
  out.append(text + s, static_cast<uint32_t>(room - 15));
  out.append(kEllipsis, 3);
  out.append(text + e + 1 - kSpanTail, kSpanTail);
  out.append(kClose, kMarkLength);
  appendTrail(out, text + e + 1, after, std::min(after, kContext));
  return out;
}

VobUniString ZemMpStDebugInfo::getErrExpr(const char16_t* text, int32_t targetLine,
                                          int32_t targetCol) {
  VobUniString out;
  if (text == nullptr) return out;
  int32_t x = 0;
  if (targetLine >= 1) {
    int32_t line = 1;
    int32_t count = 0;
    for (; text[x] != 0; ++x) {
      if (text[x] == u'\n') {
        // Stops on the newline that ends the target line, so a column beyond the line is marked
        // there. A line beyond the text leaves `x` at the terminator.
        if (++line > targetLine) break;
        continue;
      }
      if (line == targetLine && ++count == targetCol) break;
    }
  }
  const int32_t n = textLength(text);
  // At most 56 units of lead and a mark of 6 leave the trail at least 10.
  const int32_t lead = std::min(x, kLineLead);
  appendLead(out, text, x, lead);
  out.append(kOpen, kMarkLength);
  appendTrail(out, text + x, n - x, kMaxExcerpt - kMarkLength - lead);
  return out;
}
