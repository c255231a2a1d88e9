// Arbitrary bytes as a theme query result (first byte even: the element's
// workflow item, odd: the client's), as a workflow record and as a trailer
// list, each in a block of exactly their length: through the object API's
// readers and through the byte-level readers the Java natives share.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "buffers/theme_buffers.h"
#include "themes/theme_records.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const bool client = (data[0] & 1) != 0;
  const std::vector<uint8_t> bytes(data + 1, data + size);
  if (VelaImplThemeInfo* info = readThemeQuery(bytes.data(), bytes.size(), client)) {
    // What was read goes out again as the build records.
    if (info->m_workflow) workflowRecord(*info->m_workflow);
    if (info->m_trailers) trailerRecord(*info->m_trailers);
    info->releaseInstance();
  }
  if (VelaImplWorkflow* workflow = readWorkflowRecord(bytes.data(), bytes.size())) {
    workflowRecord(*workflow);
    workflow->releaseInstance();
  }
  const theme_buffers::Bytes whole{bytes.data(), bytes.size()};
  std::vector<theme_buffers::Trailer> trailers;
  if (theme_buffers::readTrailers(whole, trailers)) theme_buffers::trailerRecord(trailers);
  theme_buffers::WorkflowView view;
  if (theme_buffers::readWorkflow(whole, view))
    for (uint32_t i = 0; i < view.routes; ++i) theme_buffers::routeOf(view, i);
  return 0;
}
