// The directory agent's monitor reader on entries a directory server sent:
// the input is split into entries and attributes, read into the monitor
// record, and the record is processed as a second sample. Values of any
// length, missing or malformed times and numbers must stay within bounds.
#include <cstddef>
#include <cstdint>
#include <string>

#include "record/dir_record.h"
#include "record/monitor_reader.h"

namespace {

// Lines "dn" start an entry; lines "name=value" add to it.
nyf::MonitorData parse(const uint8_t* data, size_t size) {
  nyf::MonitorData out;
  nyf::MonitorEntry entry;
  bool open = false;
  const std::string text(reinterpret_cast<const char*>(data), size);
  size_t at = 0;
  while (at <= text.size()) {
    size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    const std::string line = text.substr(at, end - at);
    at = end + 1;
    const size_t equals = line.find('=');
    if (line.rfind("cn=", 0) == 0 || equals == std::string::npos) {
      // As the search does: only the entries the record reads are kept.
      if (open && nyf::FeedsRecord(entry.dn)) out.add(std::move(entry));
      entry = {line, {}};
      open = true;
    } else if (open) {
      entry.attributes.emplace_back(line.substr(0, equals), line.substr(equals + 1));
    }
  }
  if (open && nyf::FeedsRecord(entry.dn)) out.add(std::move(entry));
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const nyf::MonitorData monitor = parse(data, size);
  nyf::RecordPair pair;
  char sverinit[nyf::kStampWidth] = {};
  for (int sample = 0; sample < 2; ++sample) {
    pair.current.fill(0);
    nyf::convert_results(monitor, pair.current);
    nyf::process_record(pair, sverinit);
  }
  return 0;
}
