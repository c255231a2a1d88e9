// The texts a route trailer is written from, with their lengths.
#pragma once

#include <array>
#include <cstdint>

namespace pyl {

// The service record's texts: name, component, audit, source service,
// flow, operation.
struct ServiceTexts {
  const char* texts[6];
  uint32_t lengths[6];
};

// Texts of a route record in wire order: queue, component, element, code
// page, source service, flow, operation.
struct RouteTexts {
  const char* texts[7];
  uint32_t lengths[7];
  uint32_t total() const {
    uint32_t sum = 0;
    for (uint32_t l : lengths) sum += l;
    return sum;
  }
};

// What measuring a route trailer found, so that writing it does not
// measure the texts again: the service record and the first records.
struct RouteTrailerTexts {
  static constexpr uint32_t kRecords = 4;
  ServiceTexts service;
  std::array<RouteTexts, kRecords> routes;
  uint32_t records;  // all the trailer's route records, kept or not
};

}  // namespace pyl
