// The process-wide code-page table and converters bound to one code page.
#include <cstring>

#include "nls_error.h"
#include "vobutil/code_page.h"
#include "vobutil/pool_ctrl.h"
#include "vobutil/text_conversion.h"

namespace {

// Entries form a list that only grows; readers walk it without the lock,
// so an entry is linked only once it is complete.
struct TableNode {
  VobCodePage page;
  // The release store in append() pairs with the acquire load in find(), so a reader that sees the
  // link also sees the finished node.
  std::atomic<TableNode*> next{nullptr};
};

// Nodes are not unlinked or freed here, so a VobCodePage pointer handed out stays valid and may be
// kept without a lock.
class CodePageTable {
 public:
  CodePageTable() {
    NLS1_Locale* process = NLS1_PrivateFunction_GetProcessLocale();
    const int32_t id = NLS1_GetLocaleNumInfo(process, NLS1_ITEM_CODEPAGE_ID);
    char name[32] = {};
    NLS1_GetCodepageName(id, name, sizeof name);
    // The code page of the process goes in first because first() returns the head for callers that
    // give no name. The constructor appends without the lock, as no other thread can reach the
    // table yet.
    append(id, vobToUnicode(name, VOB_NUL_TERMINATED, false));
    append(VOB_CP_UTF16, u"UTF-16LE");
    append(VOB_CP_UTF16BE, u"UTF-16BE");
    // Each alias is an entry of its own with the same id. Names are stored in upper case, since
    // the lookup compares against an upper-cased name.
    for (const char16_t* alias :
         {u"UTF-16", u"UTF-2", u"IBM-1200", u"IBM1200", u"CP1200", u"ISO-10646-UCS-2"})
      append(VOB_CP_UTF16, alias);
    append(VOB_CP_UTF8, u"UTF-8");
  }
  CodePageTable(const CodePageTable&) = delete;
  CodePageTable& operator=(const CodePageTable&) = delete;

  const VobCodePage& first() const { return head_->page; }

  // Searches from `from` (the head when null) to the end; `last` receives
  // the last node seen.
  const VobCodePage* find(const std::u16string& name, const TableNode* from,
                          const TableNode*& last) const {
    for (const TableNode* node = from ? from : head_; node;
         node = node->next.load(std::memory_order_acquire)) {
      last = node;
      if (node->page.name == name) return &node->page;
    }
    return nullptr;
  }

  // Adds a page after an unlocked search has missed it; `seen` is the last node of that search.
  // Only later nodes need a second look: if two threads both miss at the tenth node and the first
  // appends an eleventh, the second starts at that one and returns it instead of adding a
  // duplicate.
  const VobCodePage* learn(int32_t id, const std::u16string& upperName, const TableNode* seen) {
    std::lock_guard lock(mutex_);
    const TableNode* last = nullptr;
    const TableNode* start = seen ? seen->next.load(std::memory_order_acquire) : head_;
    if (start)
      if (const VobCodePage* found = find(upperName, start, last)) return found;
    return &append(id, upperName)->page;
  }

 private:
  // Outside the constructor the caller must hold mutex_, which guards tail_. head_ is written only
  // by the first append, during construction, so readers may use it as a plain pointer.
  TableNode* append(int32_t id, std::u16string name) {
    auto* node = new TableNode{VobCodePage{id, std::move(name)}, {}};
    if (tail_)
      tail_->next.store(node, std::memory_order_release);
    else
      head_ = node;
    tail_ = node;
    return node;
  }

  VobMutex mutex_;
  TableNode* head_ = nullptr;
  TableNode* tail_ = nullptr;
};

CodePageTable& codePageTable() {
  // Function-local statics exist by the first call, whatever the order in which other units
  // initialise theirs.
  static VobPoolCtrl ctrl;
  static VobMutex buildMutex;
  return vobPoolGet<CodePageTable>(ctrl, buildMutex, vobUtilPoolList(),
                                   [] { return new CodePageTable; });
}

std::string invalidCodePageMessage(const char16_t* name) {
  std::string message = VobNls::getErrorMsg(NLS1_INVALID_CODEPAGE);
  if (name) message += " (" + vobToMbcs(name, VOB_NUL_TERMINATED, false) + ")";
  return message;
}

// Decodes UTF-8 into out; a text cut inside its last sequence keeps what
// comes before the cut and ends in U+FFFD instead of giving nothing.
// Returns 1 for such a cut, else 0.
uint32_t decodeUtf8KeepingPrefix(const char* text, uint32_t length, std::u16string& out) {
  // For "ab" followed by the bytes E2 82, lengths 4 and 3 fail and 2 succeeds, which gives "ab"
  // and U+FFFD.
  if (vobUtf8ToUtf16(text, length, out)) return 0;
  // A sequence is at most six bytes long, so the cut lies in the last five.
  for (uint32_t kept = length; kept-- > 0 && length - kept < 6;) {
    if (vobUtf8ToUtf16(text, kept, out)) {
      out += u'\xFFFD';
      return 1;
    }
  }
  // Reached when no shorter prefix decodes either, as with a bad byte far from the end. assign()
  // also clears anything an attempt left in the output.
  out.assign(1, u'\xFFFD');
  return 1;
}

}  // namespace

// Finds the table entry of a name, asking the NLS library when the table lacks it. A null or empty
// name means the code page of the process. The result is null for a name the library does not
// know; the entry belongs to the table and must not be freed.
const VobCodePage* vobGetCodePage(const char16_t* name) {
  CodePageTable& table = codePageTable();
  if (!name || !*name) return &table.first();
  // Makes the lookup ignore case: "utf-8" finds "UTF-8".
  const std::u16string upper = vobToUpper(name);
  const TableNode* last = nullptr;
  if (const VobCodePage* found = table.find(upper, nullptr, last)) return found;
  const std::string mbcs = vobToMbcs(name, VOB_NUL_TERMINATED, false);
  // A name of 32 bytes is still looked up, one of 33 raises.
  if (mbcs.size() > 32)
    vobutil::raiseNlsError("vobGetCodePage", __LINE__, invalidCodePageMessage(name));
  NLS1_CodepageInfo scratch{};
  const int32_t id = NLS1_GetCodepageId(mbcs.c_str(), &scratch);
  // Misses are not remembered, so an unknown name goes to the library on each call.
  if (id <= 0) return nullptr;
  return table.learn(id, upper, last);
}

VobNls::VobNls(const char16_t* codePageName) : codePage_(vobGetCodePage(codePageName)) {
  if (!codePage_)
    vobutil::raiseNlsError("VobNls::VobNls", __LINE__, invalidCodePageMessage(codePageName));
  // UTF-8 and UTF-16 are converted by this class itself and need no locale; for other pages the
  // conversion runs through the one obtained here.
  if (!isUtf8() && !isUtf16()) locale_ = vobNlsGetLocale(codePage_->id);
}

VobNls::~VobNls() {
  // The locale of the process is shared and must outlive this object, so only another one is
  // released.
  if (locale_ && locale_ != NLS1_PrivateFunction_GetProcessLocale()) GCReleaseLocale(locale_, 0);
}

// Both byte orders answer "UTF-16".
std::u16string VobNls::getCodePage() const { return isUtf16() ? u"UTF-16" : codePage_->name; }

int32_t VobNls::getMaxByteLen() const {
  // The UTF-16 figure counts one code unit, so a surrogate pair takes two of them.
  return isUtf16() ? 2 : isUtf8() ? 6 : vobNlsGetMaxByteLen(locale_);
}

int32_t VobNls::getMinByteLen() const {
  return isUtf16() ? 2 : isUtf8() ? 1 : vobNlsGetMinByteLen(locale_);
}

bool VobNls::isEbcdicBased() const {
  // The Unicode pages have no locale and so answer false.
  return locale_ && NLS1_GetLocaleNumInfo(locale_, NLS1_ITEM_ASCII_BASED) == 0;
}

int32_t VobNls::getLastError() const { return GCGetError(locale_); }

bool VobNls::isNativeUtf16(const char16_t* codePageName) {
  const VobCodePage* page = vobGetCodePage(codePageName);
  // True for the little-endian page and its aliases such as "UTF-16", false for "UTF-16BE".
  return page && page->id == VOB_CP_UTF16;
}

VobAutoBuffer<char16_t> VobNls::toUnicode(const char* text, int32_t length) const {
  // A negative length asks for the bytes up to the first zero byte.
  if (length < 0) length = static_cast<int32_t>(std::strlen(text));
  if (isUtf8()) {
    std::u16string units;
    const uint32_t cut = decodeUtf8KeepingPrefix(text, static_cast<uint32_t>(length), units);
    auto buffer = VobAutoBuffer<char16_t>::allocate(units.size());
    std::memcpy(buffer.data(), units.data(), units.size() * sizeof(char16_t));
    // The terminator sits one past the count given to allocate() and is not part of the length.
    buffer.data()[units.size()] = u'\0';
    buffer.setLength(static_cast<uint32_t>(units.size()));
    // 1 if the text was cut or undecodable and ends in U+FFFD, else 0.
    buffer.setSubstitutions(cut);
    return buffer;
  }
  if (!isUtf16()) return vobNlsToUnicode(text, length, locale_);
  // An odd last byte is dropped: 5 bytes give 2 units.
  const uint32_t units = static_cast<uint32_t>(length) / 2;
  auto buffer = VobAutoBuffer<char16_t>::allocate(units);
  const auto* bytes = reinterpret_cast<const unsigned char*>(text);
  const bool bigEndian = codePage_->id == VOB_CP_UTF16BE;
  for (uint32_t i = 0; i < units; ++i) {
    const unsigned first = bytes[2 * i], second = bytes[2 * i + 1];
    // Assembling units from single bytes depends on neither host byte order nor alignment. The
    // bytes 41 00 give 0x0041 in little-endian and 0x4100 in big-endian.
    buffer.data()[i] =
        static_cast<char16_t>(bigEndian ? (first << 8) | second : (second << 8) | first);
  }
  buffer.data()[units] = u'\0';
  buffer.setLength(units);
  return buffer;
}

VobAutoBuffer<char> VobNls::fromUnicode(const char16_t* text, int32_t length) const {
  if (length < 0) length = static_cast<int32_t>(std::char_traits<char16_t>::length(text));
  if (isUtf8()) {
    std::string bytes;
    vobUtf16ToUtf8(text, static_cast<uint32_t>(length), bytes);
    auto buffer = VobAutoBuffer<char>::allocate(bytes.size());
    std::memcpy(buffer.data(), bytes.data(), bytes.size());
    buffer.data()[bytes.size()] = '\0';
    buffer.setLength(static_cast<uint32_t>(bytes.size()));
    return buffer;
  }
  if (!isUtf16()) return vobNlsFromUnicode(text, length, locale_);
  // Widened before doubling, so that a large length does not overflow 32-bit signed arithmetic.
  const size_t room = static_cast<size_t>(length) * 2;
  auto buffer = VobAutoBuffer<char>::allocate(room);
  const bool bigEndian = codePage_->id == VOB_CP_UTF16BE;
  for (int32_t i = 0; i < length; ++i) {
    const char high = static_cast<char>(text[i] >> 8), low = static_cast<char>(text[i] & 0xFF);
    // U+20AC is written as AC 20 in little-endian and 20 AC in big-endian order.
    buffer.data()[2 * i] = bigEndian ? high : low;
    buffer.data()[2 * i + 1] = bigEndian ? low : high;
  }
  buffer.data()[room] = '\0';
  buffer.setLength(static_cast<uint32_t>(room));
  return buffer;
}
