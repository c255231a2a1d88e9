// What the C++ road programs share: their command line, the records files
// read and cut into records, and the record that came back compared with
// the one that went, its first different byte named.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

namespace api_road {

// Records that did not come back as they went.
inline int failures = 0;

inline std::string fileBytes(const char* name) {
  std::ifstream in(name, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void expectSame(const std::string& what, const std::string& back, const std::string& record,
                       size_t index) {
  if (back == record) return;
  size_t at = 0;
  while (at < back.size() && at < record.size() && back[at] == record[at]) ++at;
  std::fprintf(stderr, "FAIL: record %zu %s: %zu bytes, the first different at byte %zu\n", index,
               what.c_str(), back.size(), at);
  ++failures;
}

// PROGRAM FORMAT LENGTH GOOD RAW REFUSAL: good(format, record, index) for
// each record of GOOD, then raw(format, record, refusal, index) for each of
// RAW. The exit status: 0 when every record came back, 1 when one did not
// or a file holds no whole records, 2 for a wrong command line.
template <class Good, class Raw>
int runRoad(const char* program, int argc, char** argv, Good good, Raw raw) {
  if (argc != 6) {
    std::fprintf(stderr, "usage: %s FORMAT LENGTH GOOD RAW REFUSAL\n", program);
    return 2;
  }
  const std::string format = argv[1];
  const size_t length = std::strtoul(argv[2], nullptr, 10);
  const std::string goodRecords = fileBytes(argv[3]);
  const std::string rawRecords = fileBytes(argv[4]);
  if (length == 0 || goodRecords.empty() || goodRecords.size() % length != 0 ||
      rawRecords.size() % length != 0) {
    std::fputs("FAIL: the files hold no whole records\n", stderr);
    return 1;
  }
  size_t index = 0;
  for (size_t at = 0; at < goodRecords.size(); at += length)
    good(format, goodRecords.substr(at, length), index++);
  for (size_t at = 0; at < rawRecords.size(); at += length)
    raw(format, rawRecords.substr(at, length), std::string(argv[5]), index++);
  if (failures != 0) return 1;
  std::printf("%s: %zu records came back\n", program, index);
  return 0;
}

}  // namespace api_road
