// What the C++ road programs share: their command line, the records files
// read and cut into records, and the record that came back compared with
// the one that went, its first different byte named.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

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

// The records of a file: records of length bytes one after the other, or
// with length 0 records of varying length as GnuCOBOL writes them, each
// after a header of its length in two big-endian bytes and two zero bytes.
// False when the file holds no whole records.
inline bool cutRecords(const std::string& data, size_t length, std::vector<std::string>& records) {
  if (length != 0) {
    if (data.size() % length != 0) return false;
    for (size_t at = 0; at < data.size(); at += length) records.push_back(data.substr(at, length));
    return true;
  }
  for (size_t at = 0; at < data.size();) {
    if (data.size() - at < 4 || data[at + 2] != 0 || data[at + 3] != 0) return false;
    const size_t bytes =
        static_cast<unsigned char>(data[at]) * 256u + static_cast<unsigned char>(data[at + 1]);
    if (data.size() - at - 4 < bytes) return false;
    records.push_back(data.substr(at + 4, bytes));
    at += 4 + bytes;
  }
  return true;
}

// PROGRAM FORMAT LENGTH GOOD RAW REFUSAL: good(format, record, index) for
// each record of GOOD, then raw(format, record, refusal, index) for each of
// RAW (records as cutRecords reads them). The exit status: 0 when every
// record came back, 1 when one did not or a file holds no whole records, 2
// for a wrong command line.
template <class Good, class Raw>
int runRoad(const char* program, int argc, char** argv, Good good, Raw raw) {
  if (argc != 6) {
    std::fprintf(stderr, "usage: %s FORMAT LENGTH GOOD RAW REFUSAL\n", program);
    return 2;
  }
  const std::string format = argv[1];
  const size_t length = std::strtoul(argv[2], nullptr, 10);
  std::vector<std::string> goodRecords, rawRecords;
  if (!cutRecords(fileBytes(argv[3]), length, goodRecords) || goodRecords.empty() ||
      !cutRecords(fileBytes(argv[4]), length, rawRecords)) {
    std::fputs("FAIL: the files hold no whole records\n", stderr);
    return 1;
  }
  size_t index = 0;
  for (const std::string& record : goodRecords) good(format, record, index++);
  for (const std::string& record : rawRecords) raw(format, record, std::string(argv[5]), index++);
  if (failures != 0) return 1;
  std::printf("%s: %zu records came back\n", program, index);
  return 0;
}

}  // namespace api_road
