// The reader of a directory server's monitor data into the monitor record.
// A server either publishes one flat "cn=monitor" entry ("threads",
// "currentconnections", ...) or, as OpenLDAP does, a subtree of entries
// under cn=Monitor; one mapping table reads either into the same record.
// The entries come from the directory, so every count and length is bounded.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "record/dir_record.h"

namespace nyf {

inline constexpr size_t kMaxMonitorEntries = 4096;
inline constexpr size_t kMaxMonitorDnLength = 1024;
inline constexpr size_t kMaxMonitorValueLength = 1024;
inline constexpr size_t kMaxMonitorAttributes = 256;

// One entry of the monitor data: its DN and the first value of each of its
// attributes.
struct MonitorEntry {
  std::string dn;
  std::vector<std::pair<std::string, std::string>> attributes;
};

// The entries read so far; add refuses (false) what is over the bounds.
class MonitorData {
 public:
  bool add(MonitorEntry entry);
  const std::vector<MonitorEntry>& entries() const { return entries_; }

  // The first value of `attribute` of the entry whose DN is `dn` (case and
  // spaces after commas ignored), or null.
  const std::string* value(std::string_view dn, std::string_view attribute) const;
  // The number of entries directly below `dn`.
  int32_t childCount(std::string_view dn) const;

 private:
  std::vector<MonitorEntry> entries_;
};

// Whether an entry of this DN feeds a column: the flat entry, an entry of
// the mapping, or a database directly under cn=Databases. The others (one
// per client connection, for one) need not be kept.
bool FeedsRecord(std::string_view dn);

// Lower case, without the spaces that follow a comma.
std::string normalizeDn(std::string_view dn);

// Fills the columns that come from the server: levels, totals, start and
// current time, databases and version. Columns whose source is missing
// keep their value (zero in a cleared record).
void convert_results(const MonitorData& data, DirRecord& record);

}  // namespace nyf
