// The store's text form, read with every length, count and field bounded.
#include <algorithm>
#include <cstdio>

#include "com/registration_store.h"

namespace com::store {

namespace {

// Folds A to Z only and ignores the locale, so the same two names match in every process; other
// bytes must be equal.
bool sameText(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c + 32) : c; };
           return lower(x) == lower(y);
         });
}

constexpr size_t kMaxFields = 8;

// Splits a line at tabs; false when it has more than kMaxFields fields.
bool splitFields(std::string_view line, std::vector<std::string_view>* fields) {
  fields->clear();
  size_t start = 0;
  while (true) {
    const size_t tab = line.find('\t', start);
    // Without a further tab the count is npos, which takes the rest of the line. Two tabs in a row
    // give an empty field, which validField refuses later.
    fields->push_back(line.substr(start, tab == std::string_view::npos ? tab : tab - start));
    // Tested after the push: eight fields pass, the ninth ends the split, so a line full of tabs
    // cannot grow the vector further.
    if (fields->size() > kMaxFields) return false;
    if (tab == std::string_view::npos) return true;
    start = tab + 1;
  }
}

// A lone dash stands for no GUID; any other text must parse, and out is untouched when it does
// not.
bool optionalGuid(std::string_view text, std::optional<GUID>* out) {
  if (text == "-") {
    out->reset();
    return true;
  }
  GUID id;
  if (!parseGuid(text, &id)) return false;
  *out = id;
  return true;
}

// An empty field would be refused on reading, so an absent text is written as a dash and turned
// back by emptyIfDash. A text that is itself a single dash therefore comes back empty.
std::string dashIfEmpty(const std::string& text) { return text.empty() ? "-" : text; }
std::string emptyIfDash(std::string_view text) { return text == "-" ? "" : std::string(text); }

bool parseVersion(std::string_view text, uint16_t* major, uint16_t* minor) {
  const size_t dot = text.find('.');
  // Both sides of the dot need at least one character, and 11 is the length of the longest valid
  // version, 65535.65535.
  if (dot == std::string_view::npos || dot == 0 || dot + 1 == text.size() || text.size() > 11)
    return false;
  unsigned long parts[2] = {0, 0};
  std::string_view pieces[2] = {text.substr(0, dot), text.substr(dot + 1)};
  for (int i = 0; i < 2; ++i) {
    for (char c : pieces[i]) {
      if (c < '0' || c > '9') return false;
      parts[i] = parts[i] * 10 + static_cast<unsigned long>(c - '0');
      // Tested after each digit, so the value never passes 65535 * 10 + 9 = 655359 and cannot
      // wrap. 65536 is refused at its last digit.
      if (parts[i] > 0xFFFF) return false;
    }
  }
  *major = static_cast<uint16_t>(parts[0]);
  *minor = static_cast<uint16_t>(parts[1]);
  return true;
}

// One line into the store; a message when it is malformed.
const char* parseLine(std::string_view line, Store* store) {
  // Each branch appends its entry as the last step, after every check, so a refused line leaves
  // the store unchanged.
  std::vector<std::string_view> f;
  if (!splitFields(line, &f)) return "too many fields";
  // The general bound applies to every field, the keyword included; the branches below add the
  // tighter ProgID limit where it applies.
  for (std::string_view field : f)
    if (!validField(field, kMaxNameBytes))
      return "a field is empty, too long or holds control characters";
  if (f[0] == "progid") {
    // The size counts the keyword too, so 3 and 4 here are the 2 and 3 fields of the message. The
    // optional last one is curVer.
    if (f.size() != 3 && f.size() != 4) return "a progid line takes 2 or 3 fields";
    ProgIdEntry e;
    if (f[1].size() > kMaxProgIdBytes || (f.size() == 4 && f[3].size() > kMaxProgIdBytes))
      return "ProgID too long";
    if (!parseGuid(f[2], &e.clsid)) return "bad CLSID";
    e.progId = f[1];
    if (f.size() == 4) e.curVer = f[3];
    store->progIds.push_back(std::move(e));
  } else if (f[0] == "class") {
    if (f.size() != 8) return "a class line takes 7 fields";
    ClassEntry e;
    if (!parseGuid(f[1], &e.clsid)) return "bad CLSID";
    if (!optionalGuid(f[4], &e.typeLibrary)) return "bad LIBID";
    if (f[5].size() > kMaxProgIdBytes || f[6].size() > kMaxProgIdBytes) return "ProgID too long";
    e.server = f[2];
    e.threading = f[3];
    e.progId = emptyIfDash(f[5]);
    e.versionIndependentProgId = emptyIfDash(f[6]);
    e.description = emptyIfDash(f[7]);
    store->classes.push_back(std::move(e));
  } else if (f[0] == "typelib") {
    if (f.size() != 5) return "a typelib line takes 4 fields";
    TypeLibraryEntry e;
    if (!parseGuid(f[1], &e.libid)) return "bad LIBID";
    if (!parseVersion(f[2], &e.major, &e.minor)) return "bad version";
    e.server = f[3];
    e.name = f[4];
    store->typeLibraries.push_back(std::move(e));
  } else {
    return "unknown entry kind";
  }
  return nullptr;
}

}  // namespace

// Tab and newline are below 0x20, so a field that passes can neither split into two nor end its
// line. The loop variable is unsigned so that bytes from 0x80 up, as in UTF-8 text, are not taken
// for negative values and refused.
bool validField(std::string_view field, size_t maxBytes) {
  if (field.empty() || field.size() > maxBytes) return false;
  for (unsigned char c : field)
    if (c < 0x20 || c == 0x7F) return false;
  return true;
}

// The pointer leads into the vector, so it holds only until the store is changed or destroyed;
// this goes for findClass too.
const ProgIdEntry* Store::findProgId(std::string_view progId) const {
  for (const ProgIdEntry& e : progIds)
    if (sameText(e.progId, progId)) return &e;
  return nullptr;
}

const ClassEntry* Store::findClass(REFCLSID clsid) const {
  for (const ClassEntry& e : classes)
    if (e.clsid == clsid) return &e;
  return nullptr;
}

// Replaces rather than adds: entries with the same ProgID in any letter case go first, and the new
// one lands at the end. Taking the entry by value keeps its key valid while the old ones are
// erased.
void Store::put(ProgIdEntry entry) {
  removeProgId(entry.progId);
  progIds.push_back(std::move(entry));
}

void Store::put(ClassEntry entry) {
  removeClass(entry.clsid);
  classes.push_back(std::move(entry));
}

// The version is part of the key, so 1.0 and 1.1 of one library stand side by side, while a second
// 1.0 replaces the first even if it names another server.
void Store::put(TypeLibraryEntry entry) {
  std::erase_if(typeLibraries, [&](const TypeLibraryEntry& e) {
    return e.libid == entry.libid && e.major == entry.major && e.minor == entry.minor;
  });
  typeLibraries.push_back(std::move(entry));
}

void Store::removeProgId(std::string_view progId) {
  std::erase_if(progIds, [&](const ProgIdEntry& e) { return sameText(e.progId, progId); });
}

void Store::removeClass(REFCLSID clsid) {
  std::erase_if(classes, [&](const ClassEntry& e) { return e.clsid == clsid; });
}

// Fills a local store and moves it out at the end, so out is unchanged when this returns false.
// That happens only for too many bytes or entries; a bad line is merely reported through skipped,
// which may be null.
bool parseStore(std::string_view text, Store* out, std::string* error,
                std::vector<std::string>* skipped) {
  Store store;
  if (text.size() > kMaxFileBytes) {
    *error = "the store is larger than " + std::to_string(kMaxFileBytes) + " bytes";
    return false;
  }
  size_t lineNumber = 0, entries = 0;
  while (!text.empty()) {
    ++lineNumber;
    const size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    // The last line may lack its newline; the whole rest is then consumed, which ends the loop.
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    if (line.empty() || line[0] == '#') continue;
    // Counted before parsing, so malformed lines use up the limit too; blank lines and comments do
    // not.
    if (++entries > kMaxEntries) {
      *error = "more than " + std::to_string(kMaxEntries) + " entries";
      return false;
    }
    // One entry the reader cannot take must not hide every other class.
    const char* problem = line.size() > kMaxLineBytes ? "line too long" : parseLine(line, &store);
    if (problem && skipped)
      skipped->push_back("line " + std::to_string(lineNumber) + ": " + problem);
  }
  *out = std::move(store);
  return true;
}

// Writes the fields as they stand, without checking them; a caller that needs to know whether they
// read back uses entriesNotTaken.
std::string formatStore(const Store& store) {
  std::string text = "# COM registration store: progid, class and typelib entries\n";
  for (const ProgIdEntry& e : store.progIds) {
    text += "progid\t" + e.progId + "\t" + guidText(e.clsid);
    if (!e.curVer.empty()) text += "\t" + e.curVer;
    text += "\n";
  }
  for (const ClassEntry& e : store.classes)
    text += "class\t" + guidText(e.clsid) + "\t" + e.server + "\t" + e.threading + "\t" +
            (e.typeLibrary ? guidText(*e.typeLibrary) : "-") + "\t" + dashIfEmpty(e.progId) + "\t" +
            dashIfEmpty(e.versionIndependentProgId) + "\t" + dashIfEmpty(e.description) + "\n";
  for (const TypeLibraryEntry& e : store.typeLibraries)
    text += "typelib\t" + guidText(e.libid) + "\t" + std::to_string(e.major) + "." +
            std::to_string(e.minor) + "\t" + e.server + "\t" + e.name + "\n";
  return text;
}

std::vector<std::string> entriesNotTaken(const Store& store) {
  Store again;
  std::string error;
  std::vector<std::string> skipped;
  if (!parseStore(formatStore(store), &again, &error, &skipped)) skipped.push_back(error);
  return skipped;
}

}  // namespace com::store
