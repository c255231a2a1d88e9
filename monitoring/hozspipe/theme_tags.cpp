#include "theme_tags.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <limits>
#include <string_view>

#include "hozbase/trace_note.h"
#include "pyl/pyl_records.h"

RAS1_DEFINE_UNIT("hozspipe");

namespace hozspipe {
namespace {

constexpr uint32_t kPeek = PYLETETAG_PEEKED;
constexpr uint32_t kCloseTheme = PYLETETAG_CLOSING;
constexpr size_t kTagChars = PYL_NAME_FIELD - 1;

const char* const kCallTypeNames[] = {
    "PYLCALLTYPE_APPLICATION",     "PYLCALLTYPE_PUTREQUEST",     "PYLCALLTYPE_GETREQUEST",
    "PYLCALLTYPE_PUTRESPONSE",     "PYLCALLTYPE_GETRESPONSE",    "PYLCALLTYPE_BRIDGEPUT",
    "PYLCALLTYPE_BRIDGEGET",       "PYLCALLTYPE_PUTEXCEPTION",   "PYLCALLTYPE_INITIALIZE",
    "PYLCALLTYPE_TERMINATE",       "PYLCALLTYPE_COMMIT",         "PYLCALLTYPE_ROLLBACK",
    "PYLCALLTYPE_FREEBUFFER",      "PYLCALLTYPE_CLOSEHANDLE",    "PYLCALLTYPE_INTERPRETMSG",
    "PYLCALLTYPE_WRITELOG",        "PYLCALLTYPE_SENDALERT",      "PYLCALLTYPE_OPENSTORAGEQ",
    "PYLCALLTYPE_CLOSESTORAGEQ",   "PYLCALLTYPE_DELETESTORAGEQ", "PYLCALLTYPE_PUTTOSTORAGEQ",
    "PYLCALLTYPE_GETFROMSTORAGEQ", "PYLCALLTYPE_QUERYTHEME",     "PYLCALLTYPE_BUILDTHEME",
    "PYLCALLTYPE_PURGEQTOEMS",     "PYLCALLTYPE_REPORTERROR",    "PYLCALLTYPE_QUERYCONTEXT",
    "PYLCALLTYPE_SETLDAPSERVICE",  "PYLCALLTYPE_SETILSDATA",     "PYLCALLTYPE_GETILSDATA",
    "PYLCALLTYPE_DIRLOOKUP",       "PYLCALLTYPE_DIRGETDN",       "PYLCALLTYPE_DIRUPDATEITEM",
    "PYLCALLTYPE_DIRDELETEITEM",   "PYLCALLTYPE_DIRGETMODCOUNT", "PYLCALLTYPE_GETBUFFER",
    "PYLCALLTYPE_XPORTDATA",       "PYLCALLTYPE_QMGRCONNECT"};

std::string_view fieldText(const char* field) { return {field, strnlen(field, PYL_NAME_FIELD)}; }

// A tag being made, as the field will hold it: its first kTagChars
// characters and zeros behind, so that it goes into a field in one copy of
// fixed size and is never scanned again.
class TagText {
 public:
  TagText& append(std::string_view text) {
    const size_t n = std::min(text.size(), kTagChars - length_);
    std::memcpy(text_ + length_, text.data(), n);
    length_ += n;
    return *this;
  }
  // A literal: a copy of known length while it fits, as it nearly always does.
  template <size_t N>
  TagText& append(const char (&text)[N]) {
    constexpr size_t n = N - 1;
    if (kTagChars - length_ < n) return append(std::string_view(text, n));
    std::memcpy(text_ + length_, text, n);
    length_ += n;
    return *this;
  }
  // Decimal digits, straight into the tag while they fit; a tag's counts
  // are mostly one digit.
  TagText& append(unsigned long number) {
    if (number < 10) {
      // A full tag takes no more.
      if (length_ < kTagChars) text_[length_++] = static_cast<char>('0' + number);
      return *this;
    }
    char digits[kDigits];
    size_t n = 0;
    do {
      digits[kDigits - ++n] = static_cast<char>('0' + number % 10);
      number /= 10;
    } while (number != 0);
    // The leading digits that fit, as a full tag keeps them.
    const size_t fit = std::min(n, kTagChars - length_);
    for (size_t i = kDigits - n; i < kDigits - n + fit; ++i) text_[length_++] = digits[i];
    return *this;
  }
  const char* c_str() const { return text_; }
  size_t size() const { return length_; }
  void storeIn(char* field) const { std::memcpy(field, text_, PYL_NAME_FIELD); }

 private:
  static constexpr size_t kDigits = std::numeric_limits<unsigned long>::digits10 + 1;
  char text_[PYL_NAME_FIELD] = {};
  size_t length_ = 0;
};

// The number a tag component holds: digits as the core writes them,
// without the library's locale and sign handling; anything else (or a
// number too large) as strtoul reads it.
unsigned long componentNumber(std::string_view digits) {
  unsigned long number = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
  if (end != digits.data() && error == std::errc()) return number;
  char text[PYL_NAME_FIELD + 1] = {};
  std::memcpy(text, digits.data(), std::min(digits.size(), sizeof text - 1));
  return std::strtoul(text, nullptr, 10);
}

// The tag one component on: the number after the last dot plus 1.
void following(std::string_view old, TagText& next) {
  const size_t dot = old.rfind('.');
  if (dot == std::string_view::npos || dot == 0 || dot + 1 == old.size()) {
    HOZ_NOTE("Period was not found");
    next.append("0");
    return;
  }
  next.append(old.substr(0, dot + 1)).append(componentNumber(old.substr(dot + 1)) + 1);
}

bool closes(uint32_t call) {
  return call == PYLCALLTYPE_CLOSEHANDLE || call == PYLCALLTYPE_TERMINATE;
}

}  // namespace

ThemeTable::ThemeTable() { AddThemeInfo(); }

void ThemeTable::AddThemeInfo() {
  if (next < Slots()) return;
  const uint32_t first = Slots();
  const bool hadLast = first != 0;
  slots.resize(first + kThemeSlotGrowth);
  for (uint32_t i = first; i < Slots(); ++i) slots[i].link = i + 1;
  if (hadLast) slots[last].link = first;
  last = Slots() - 1;
  next = first;
  HOZ_NOTE("Next is now %d, Last is now %d", next, last);
}

uint32_t ThemeTable::GetNextThemeInfo() {
  if (next == Slots()) AddThemeInfo();
  const uint32_t taken = next;
  next = slots[taken].link;
  slots[taken].inUse = true;
  HOZ_NOTE("Next is now %d, Index is now %d", next, taken);
  return taken;
}

void ThemeTable::ReleaseThemeInfo(uint32_t index) {
  ThemeSlot& slot = slots[index];
  slot.MaxReferences = 0;
  slot.count = 0;
  slot.inUse = false;
  slot.link = Slots();
  if (next == Slots()) {
    next = index;
  } else {
    slots[last].link = index;
  }
  last = index;
  HOZ_NOTE("Next is now %d, Last is now %d", next, last);
}

bool ThemeTable::SetTag(PYLETETAG& request) {
  const uint32_t options = request.Flags;
  const uint32_t call = request.CallType;
  // Every call of the core's road comes here: its notes cost one look at
  // the trace level when they are off.
  const bool notes = HOZ_NOTES_ON();
  if (notes) {
    HOZ_NOTE("Branch = %X, Options = %X, Function = %X", request.TagValue, options, call);
    if (options & kPeek) HOZ_NOTE("Option = %s", "PYLSMOPT_PEEK");
    if (options & kCloseTheme) HOZ_NOTE("Option = %s", "PYLSMOPT_CLOSETHEME");
    if (call < std::size(kCallTypeNames)) HOZ_NOTE("CallType = %s", kCallTypeNames[call]);
  }
  if (call == PYLCALLTYPE_BUILDTHEME) {
    if (options != 0) {
      HOZ_NOTE("Unexpected option received for PYLCALLTYPE_BUILDTHEME");
      return true;
    }
    if (request.TagValue == 0) {
      HOZ_NOTE("Resurrected item, worry about it when put");
      return true;
    }
  }
  bool fresh = false;
  uint32_t index;
  if (request.TagValue != 0) {
    index = request.TagValue - 1;
    if (index >= Slots() || !slots[index].inUse) {
      HOZ_NOTE("Branch %X names no theme, tag left alone", request.TagValue);
      return false;
    }
    if (notes)
      HOZ_NOTE("References = %X, MaxReferences = %X", slots[index].References,
               slots[index].MaxReferences);
  } else {
    index = GetNextThemeInfo();
    request.TagValue = index + 1;
    if (notes) HOZ_NOTE("Branch was 0 is now %X", request.TagValue);
    ThemeSlot& taken = slots[index];
    ++taken.References;
    ++taken.MaxReferences;
    taken.request = request;
    taken.tagLength = strnlen(request.Tag, PYL_NAME_FIELD);
    if (notes) HOZ_NOTE("References = 0, MaxReferences = 0, Index = %X", index);
    fresh = true;
  }
  ThemeSlot& slot = slots[index];
  if (call == PYLCALLTYPE_BUILDTHEME) {
    ++slot.References;
    ++slot.MaxReferences;
    if (notes) HOZ_NOTE("References = %X, MaxReferences = %X", slot.References, slot.MaxReferences);
    return true;
  }
  const bool putResponse = call == PYLCALLTYPE_PUTRESPONSE;
  const bool component = options == kPeek || (options == 0 && putResponse) ||
                         (fresh && putResponse) || call == PYLCALLTYPE_PUTREQUEST ||
                         (putResponse && (slot.count != 0 || slot.MaxReferences > 1)) ||
                         closes(call);
  // The tag as received, measured only where it is used; a fresh slot has
  // just measured its copy.
  const auto old = [&] {
    return fresh ? std::string_view(request.Tag, slot.tagLength) : fieldText(request.Tag);
  };
  TagText tag;
  if (call == PYLCALLTYPE_PUTREQUEST) {
    tag.append(++slot.count).append(".0");
  } else if (closes(call)) {
    tag.append(old()).append(".CLOSETHEME.0");
  } else if (component) {
    ++slot.count;
    tag.append({slot.request.Tag, slot.tagLength}).append(".").append(slot.count).append(".0");
  } else {
    following(old(), tag);
  }
  if (notes) {
    const std::string_view received = old();
    HOZ_NOTE("%.*s : %s\n", static_cast<int>(received.size()), received.data(), tag.c_str());
  }
  tag.storeIn(request.Tag);
  if (call == PYLCALLTYPE_GETREQUEST) {
    tag.storeIn(slot.request.Tag);
    slot.tagLength = tag.size();
  }
  const bool releasing = closes(call) || putResponse || call == PYLCALLTYPE_PUTREQUEST ||
                         call == PYLCALLTYPE_GETRESPONSE || call == PYLCALLTYPE_GETREQUEST;
  if (releasing && options == kCloseTheme && slot.References > 0 && --slot.References == 0)
    ReleaseThemeInfo(index);
  if (notes)
    HOZ_NOTE("Index = %X, References = %X, MaxReferences = %X", index, slot.References,
             slot.MaxReferences);
  return true;
}

}  // namespace hozspipe
