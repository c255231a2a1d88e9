// Reading a theme query's items and the workflow records of versions 4
// and 5, bounded by the bytes the buffer holds.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace pylems {

inline constexpr uint32_t kItemThemeId = 1;
inline constexpr uint32_t kItemRetryCount = 2;
inline constexpr uint32_t kItemWorkflow = 4;

struct ItemView {
  const unsigned char* data = nullptr;
  uint32_t length = 0;
};

// The item of that type in a query result of `size` bytes; false when it is
// missing or the result is damaged.
bool findQueryItem(const void* result, size_t size, uint32_t type, ItemView* item);

// One route of a workflow, its texts without their terminating zeros.
struct EmsRoute {
  int32_t type = 0;
  std::string queue, element, component;
  uint32_t flags = 0;
  int32_t version = 0;
  std::string codePage;
  std::string sourceService, sourceFlow, sourceOperation;
};

struct EmsWorkflow {
  uint32_t version = 0;
  uint32_t options = 0;
  std::string service, component, audit, sourceService, sourceFlow, sourceOperation;
  std::vector<EmsRoute> routes;
};

// Reads a workflow of version 4 or 5; returns false (with the version
// word in `version` when there was one) for anything else or a damaged one.
bool readWorkflow(const unsigned char* data, size_t size, EmsWorkflow& workflow);
// The record bytes of the workflow in its own version's layout.
std::vector<unsigned char> writeWorkflow(const EmsWorkflow& workflow);

// Drops the bridge routes at the front; true when any were dropped.
bool dropLeadingBridges(EmsWorkflow& workflow);

// A failed get's way back: the leading bridges dropped, the element whose
// get failed put first (a route of its own making), in the version 5 layout.
void leadBackTo(EmsWorkflow& workflow, EmsRoute failing);

inline constexpr int32_t kBridgeType = 2;
inline constexpr int32_t kCreatedRouteVersion = 320;

}  // namespace pylems
