// The theme and workflow buffers of the messaging core, read and written as
// bytes: a theme query result, a workflow record (version 5, or the older
// layout without source fields), a trailer list and the confirm record.
// Shared by the object API and the Java natives, so both read one buffer the
// same way. A reader checks every count, length and offset against the bytes
// it was given and refuses a buffer that does not fit them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "pyl/pyl_workflow.h"

namespace theme_buffers {

struct Bytes {
  const uint8_t* data = nullptr;
  size_t length = 0;
};

// Item types of a theme query result.
inline constexpr uint32_t kItemThemeId = 1;
inline constexpr uint32_t kItemRetry = 2;
inline constexpr uint32_t kItemWorkflow = 4;
inline constexpr uint32_t kItemClientWorkflow = 8;
inline constexpr uint32_t kItemEte = 16;
inline constexpr uint32_t kItemTrailers = 32;
inline constexpr uint32_t kItemConfirm = 64;

// Confirm flags of a theme, as the object API and Java carry them.
inline constexpr uint32_t kConfirmArrival = 0x400000;
inline constexpr uint32_t kConfirmDelivery = 0x800000;

uint32_t wordAt(const uint8_t* at);

// The first item of each type in a query result. False when the header or
// any item the header counts does not fit the bytes.
struct QueryItems {
  std::optional<Bytes> themeId, retry, workflow, clientWorkflow, ete, trailers, confirm;
};
bool readQueryItems(Bytes result, QueryItems& items);

// A workflow record whose service part and routes lie inside the bytes.
struct WorkflowView {
  bool current = true;  // version 5
  uint32_t routes = 0;
  const uint8_t* service = nullptr;
  const uint8_t* firstRoute = nullptr;
};
bool readWorkflow(Bytes record, WorkflowView& view);
// The service part and a route in the version-5 layout: an older record
// leaves the source fields empty.
PYLWSERVICE_5 serviceOf(const WorkflowView& view);
PYLWROUTE_4 routeOf(const WorkflowView& view, uint32_t index);

struct Trailer {
  uint32_t type = 0;
  uint32_t method = 0;
  Bytes data;
};
// The entries of a trailer item (each padded to 4 bytes, as the core writes
// them). False when an entry or its data leaves the bytes.
bool readTrailers(Bytes item, std::vector<Trailer>& trailers);
// Confirm flags from a confirm item; nullopt when it is shorter than 12.
std::optional<uint32_t> readConfirm(Bytes item);

// Version 5, at least the size of one whole record.
std::vector<uint8_t> workflowRecord(const PYLWSERVICE_5* service,
                                    const std::vector<const PYLWROUTE_4*>& routes);
// Version word, count, then per trailer version, type, method, flags,
// length and the data padded to 4 bytes.
std::vector<uint8_t> trailerRecord(const std::vector<Trailer>& trailers);
std::vector<uint8_t> confirmRecord(uint32_t flags);

}  // namespace theme_buffers
