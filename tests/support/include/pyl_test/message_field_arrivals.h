// Reading what a peer printed with printArrivedFields
// (message_field_settings.h): the value a field arrived with, for the
// message whose data was its setting.
#pragma once

#include <cstdlib>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace pyl_test {

// A field put and what it may arrive as: the transport gives back the
// expiry left, never more than the value put.
struct CarriedField {
  const char* setting;  // the field and the value put, "Field=value"
  long lowest;
  long highest;
};
inline constexpr CarriedField kCarriedFields[] = {
    {"Expiry=100000", 99000, 100000},
    {"Expiry=-1", -1, -1},
    {"Priority=7", 7, 7},
    {"Persistence=0", 0, 0},
};

// The arrived value of the field that `setting` ("Expiry=100000") names,
// in the line that starts with the setting; none when no such line or field.
inline std::optional<long> arrivedValue(const std::string& printed, const std::string& setting) {
  const std::string field = " " + setting.substr(0, setting.find('=') + 1);
  std::istringstream lines(printed);
  for (std::string line; std::getline(lines, line);) {
    if (line.compare(0, setting.size() + 1, setting + " ") != 0) continue;
    const size_t at = line.find(field);
    if (at == std::string::npos) return std::nullopt;
    return std::strtol(line.c_str() + at + field.size(), nullptr, 10);
  }
  return std::nullopt;
}

// Adds each setting of the table to a put-fields client's arguments and a
// print-fields step for it to the server's.
inline void addCarriedFields(std::vector<std::string>& client, std::vector<std::string>& server) {
  for (const CarriedField& row : kCarriedFields) {
    client.emplace_back(row.setting);
    server.emplace_back("print-fields");
  }
}

// What arrived otherwise than the table allows, one "; "-ended note for
// each row; empty when every row arrived as it should.
inline std::string unexpectedArrivals(const std::string& printed) {
  std::string notes;
  for (const CarriedField& row : kCarriedFields) {
    const std::optional<long> arrived = arrivedValue(printed, row.setting);
    if (!arrived)
      notes += std::string(row.setting) + " never arrived; ";
    else if (*arrived < row.lowest || *arrived > row.highest)
      notes += std::string(row.setting) + " arrived as " + std::to_string(*arrived) + "; ";
  }
  return notes;
}

}  // namespace pyl_test
