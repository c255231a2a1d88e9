/*
 * Looks up names and explanations in a table indexed by status code, built from the same list as
 * the enumeration, so that a code and its row stay in step.
 */
#include "wub_status.h"

#include <cstring>
#include <iterator>

namespace {

struct StatusEntry {
  const char* name;
  const char* text;
};

constexpr StatusEntry kStatuses[] = {
#define WUB_STATUS(name, text) {#name, text},
#include "wub_status_list.h"
#undef WUB_STATUS
};

constexpr int32_t kEntries = static_cast<int32_t>(std::size(kStatuses));
static_assert(kEntries == WUB_StatusMax + 1, "one entry per code and the end marker");

}  // namespace

const char* WUB_GetStatusText(int32_t status) {
  if (status < 0 || status >= WUB_StatusMax) return "??";
  return kStatuses[status].name;
}

const char* WUB_GetStatusMessage(int32_t status) {
  if (status < 0 || status >= kEntries) return "";
  return kStatuses[status].text;
}

int32_t WUB_GetStatusCodeFromText(const char* text) {
  if (text == nullptr) return kEntries;
  for (int32_t code = 0; code < kEntries; ++code) {
    if (std::strcmp(kStatuses[code].name, text) == 0) return code;
  }
  return kEntries;
}
