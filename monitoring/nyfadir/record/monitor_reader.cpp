/*
 * Turns the entries collected from a directory server into the numbers, stamps and text of one
 * record. MonitorData::add bounds each entry and stores it under a normalized DN, and FeedsRecord
 * tells beforehand whether a DN matters to the mapping. convert_results then walks the mapping
 * table and converts column by column according to kind, asking the flat entry first and the
 * subtree second. Lookups only match because the stored and the wanted DN both go through
 * normalizeDn.
 */
#include "record/monitor_reader.h"

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "hozbase/trace_note.h"
#include "oslayer/ascii_text.h"

RAS1_DEFINE_UNIT("nyfd1agt");

namespace nyf {
namespace {

constexpr const char* kFlatDn = "cn=monitor";

// A total is a running counter; the others are levels.
enum class Kind { kDecimal, kTotal, kStamp, kText, kChildren };

// One column: its flat attribute, and where OpenLDAP's subtree keeps it.
struct Source {
  const char* flat;
  const char* dn;
  // Null for the database column, which without a flat value is a count of the entries below dn.
  const char* attribute;
  uint16_t offset;
  Kind kind;
};

// FeedsRecord compares these DNs as they stand, so they must be written in normalized form: lower
// case and no space after a comma. Spaces inside a name stay, as in "cn=max file descriptors".
constexpr Source kSources[] = {
    {"threads", "cn=active,cn=threads,cn=monitor", "monitoredInfo", kActThreads, Kind::kDecimal},
    {"currentconnections", "cn=current,cn=connections,cn=monitor", "monitorCounter", kOpenConn,
     Kind::kDecimal},
    {"totalconnections", "cn=total,cn=connections,cn=monitor", "monitorCounter", kNewConn,
     Kind::kTotal},
    {"dtablesize", "cn=max file descriptors,cn=connections,cn=monitor", "monitorCounter", kMaxConn,
     Kind::kDecimal},
    {"readwaiters", "cn=read,cn=waiters,cn=monitor", "monitorCounter", kReadWait, Kind::kDecimal},
    {"writewaiters", "cn=write,cn=waiters,cn=monitor", "monitorCounter", kWriteWait,
     Kind::kDecimal},
    {"opsinitiated", "cn=operations,cn=monitor", "monitorOpInitiated", kOperInit, Kind::kTotal},
    {"opscompleted", "cn=operations,cn=monitor", "monitorOpCompleted", kOperComplt, Kind::kTotal},
    {"entriessent", "cn=entries,cn=statistics,cn=monitor", "monitorCounter", kEntrySent,
     Kind::kTotal},
    {"bytessent", "cn=bytes,cn=statistics,cn=monitor", "monitorCounter", kByteSent, Kind::kTotal},
    {"starttime", "cn=start,cn=time,cn=monitor", "monitorTimestamp", kSverInit, Kind::kStamp},
    {"nbackends", "cn=databases,cn=monitor", nullptr, kOpenDbase, Kind::kChildren},
    {"currenttime", "cn=current,cn=time,cn=monitor", "monitorTimestamp", kInteTime, Kind::kStamp},
    {"version", "cn=monitor", "monitoredInfo", kVersion, Kind::kText},
};

bool sameText(std::string_view a, std::string_view b) {
  return a.size() == b.size() && osl::asciiCaseCompareN(a.data(), b.data(), a.size()) == 0;
}

// The C library's text-to-integer reading, bounded to 32 bits.
int32_t decimalValue(const std::string& text) {
  errno = 0;
  // strtoll gives 0 for text without a leading number and stops at its own limits on overflow, so
  // the checks below also settle numbers past 64 bits: "9999999999" becomes 2147483647.
  const long long number = std::strtoll(text.c_str(), nullptr, 10);
  if (number > INT32_MAX) return INT32_MAX;
  if (number < INT32_MIN) return INT32_MIN;
  return static_cast<int32_t>(number);
}

// A server's total past 31 bits, taken modulo 0x7FFFFFFF: the interval
// delta wraps at that number, so the difference of two such totals is the
// true change (clamped at the largest value, every later delta was 0).
// Digit by digit, so a total of any length is reduced exactly.
int32_t totalValue(const std::string& text) {
  constexpr int64_t kWrap = 0x7FFFFFFF;
  size_t at = 0;
  while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at]))) ++at;
  if (at < text.size() && text[at] == '+') ++at;
  // Text that does not start with a digit here, such as "-5" or an empty string, is left to
  // decimalValue, which gives -5 and 0.
  if (at >= text.size() || !std::isdigit(static_cast<unsigned char>(text[at])))
    return decimalValue(text);
  // The remainder stays below 2^31, so ten times it plus a digit fits 64 bits. Totals 2147483640
  // and then 2147483650 are stored as 2147483640 and 3; compute_delta finds -2147483637, adds
  // 2147483647 and gets the true 10.
  int64_t total = 0;
  for (; at < text.size() && std::isdigit(static_cast<unsigned char>(text[at])); ++at)
    total = (total * 10 + (text[at] - '0')) % kWrap;
  return static_cast<int32_t>(total);
}

// Both DNs normalized: whether `dn` is one level below `parent`, the part
// in front of it holding no unescaped comma.
bool directlyBelow(std::string_view dn, std::string_view parent) {
  // The size test comes first: it demands at least one character before the comma and keeps the
  // subtractions after it from going below zero.
  if (dn.size() <= parent.size() + 1 || dn.substr(dn.size() - parent.size()) != parent ||
      dn[dn.size() - parent.size() - 1] != ',')
    return false;
  const std::string_view rdn = dn.substr(0, dn.size() - parent.size() - 1);
  for (size_t i = 0; i < rdn.size(); ++i) {
    // Skips the escaped character, so "cn=a\,b" still counts as one level.
    if (rdn[i] == '\\')
      ++i;
    else if (rdn[i] == ',')
      return false;
  }
  return true;
}

const std::string* sourceValue(const MonitorData& data, const Source& source) {
  // The flat entry wins when a server offers both forms.
  if (const std::string* flat = data.value(kFlatDn, source.flat)) return flat;
  if (source.attribute) return data.value(source.dn, source.attribute);
  return nullptr;
}

void convertOne(const MonitorData& data, const Source& source, DirRecord& record) {
  char* field = record.data() + source.offset;
  // Without a flat value the entries are counted, and a count of 0 is a valid answer that leaves
  // no note. With one, the column is read below like any decimal.
  if (source.kind == Kind::kChildren && !data.value(kFlatDn, source.flat)) {
    setField(record, static_cast<RecordField>(source.offset), data.childCount(source.dn));
    return;
  }
  const std::string* value = sourceValue(data, source);
  switch (source.kind) {
    case Kind::kDecimal:
    case Kind::kChildren:
      // A missing number is noted and written as 0, whatever the field held before.
      if (!value) HOZ_NOTE("Error retrieving attribute value");
      setField(record, static_cast<RecordField>(source.offset), value ? decimalValue(*value) : 0);
      break;
    case Kind::kTotal:
      if (!value) HOZ_NOTE("Error retrieving attribute value");
      setField(record, static_cast<RecordField>(source.offset), value ? totalValue(*value) : 0);
      break;
    case Kind::kStamp:
      // A missing or short time leaves the field as it was.
      if (value) convert_timestamp(*value, field);
      break;
    case Kind::kText:
      if (value) {
        // Cleared first so that a short version leaves no rest of a longer one. A version of 24
        // characters or more fills the field without a terminator.
        std::memset(field, 0, kVersionWidth);
        std::memcpy(field, value->data(),
                    value->size() < kVersionWidth ? value->size() : kVersionWidth);
      }
      break;
  }
}

}  // namespace

std::string normalizeDn(std::string_view dn) {
  std::string out;
  out.reserve(dn.size());
  bool afterComma = false;
  for (char c : dn) {
    // The flag stays set while spaces are skipped, so a whole run of them goes: "cn=Read,
    // cn=Waiters" becomes "cn=read,cn=waiters".
    if (afterComma && c == ' ') continue;
    afterComma = c == ',';
    out.push_back(static_cast<char>(osl::asciiLower(static_cast<unsigned char>(c))));
  }
  return out;
}

bool MonitorData::add(MonitorEntry entry) {
  // All bounds are checked before anything is stored, so a refused entry leaves the collection as
  // it was.
  if (entries_.size() >= kMaxMonitorEntries || entry.dn.size() > kMaxMonitorDnLength ||
      entry.attributes.size() > kMaxMonitorAttributes)
    return false;
  for (const auto& [name, value] : entry.attributes)
    if (name.size() > kMaxMonitorValueLength || value.size() > kMaxMonitorValueLength) return false;
  entry.dn = normalizeDn(entry.dn);
  entries_.push_back(std::move(entry));
  return true;
}

const std::string* MonitorData::value(std::string_view dn, std::string_view attribute) const {
  const std::string wanted = normalizeDn(dn);
  for (const MonitorEntry& entry : entries_) {
    if (entry.dn != wanted) continue;
    // An entry with the right DN but without the attribute does not end the search. The pointer
    // returned leads into the stored entry and must not outlive this object.
    for (const auto& [name, value] : entry.attributes)
      if (sameText(name, attribute)) return &value;
  }
  return nullptr;
}

int32_t MonitorData::childCount(std::string_view dn) const {
  const std::string parent = normalizeDn(dn);
  int32_t count = 0;
  for (const MonitorEntry& entry : entries_)
    if (directlyBelow(entry.dn, parent)) ++count;
  return count;
}

bool FeedsRecord(std::string_view dn) {
  const std::string wanted = normalizeDn(dn);
  if (wanted == kFlatDn) return true;
  for (const Source& source : kSources) {
    // For the database column the children are wanted and not the container entry itself, which
    // convertOne never reads.
    if (source.kind == Kind::kChildren ? directlyBelow(wanted, source.dn) : wanted == source.dn)
      return true;
  }
  return false;
}

void convert_results(const MonitorData& data, DirRecord& record) {
  for (const Source& source : kSources) convertOne(data, source, record);
}

}  // namespace nyf
