// What a test reads back of the records a recovery stored.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "plugin_fixture.h"
#include "wub_file_list.h"

namespace wub_test {

// The bytes stored under a key, empty when there are none.
inline std::string storedBytes(ProbePlugin& plugin, const uint8_t* tid, uint32_t key) {
  std::unique_ptr<uint8_t[]> buffer;
  uint32_t length = 0;
  if (plugin.getTransactionData(tid, key, &buffer, &length) != WUB_Success) return "";
  return std::string(reinterpret_cast<const char*>(buffer.get()), length);
}

// Each file's status as a recovered list holds it, in list order.
inline std::vector<WUB_Status> statusesOf(const WUB_FileList& list) {
  std::vector<WUB_Status> statuses;
  for (const auto& element : list.elements()) statuses.push_back(element->transferStatus());
  return statuses;
}

}  // namespace wub_test
