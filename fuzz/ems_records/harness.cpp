// The exception-message server's readers of a theme query result and of a
// workflow record, on arbitrary bytes: items stay inside the buffer, and a
// workflow read is written back to the same routes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "ems_theme.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  for (uint32_t type : {pylems::kItemThemeId, pylems::kItemRetryCount, pylems::kItemWorkflow}) {
    pylems::ItemView item;
    if (pylems::findQueryItem(data, size, type, &item) &&
        (item.data < data || item.data + item.length > data + size))
      std::abort();
  }
  pylems::EmsWorkflow workflow;
  if (!pylems::readWorkflow(data, size, workflow)) return 0;
  const auto record = pylems::writeWorkflow(workflow);
  pylems::EmsWorkflow again;
  if (record.size() > size || !pylems::readWorkflow(record.data(), record.size(), again) ||
      again.routes.size() != workflow.routes.size() || again.service != workflow.service)
    std::abort();
  pylems::dropLeadingBridges(again);
  return 0;
}
