/*
 * Makes room in a buffer for a block behind its data, at least doubling the data length so that
 * repeated appends seldom extend it.
 */
#include "zemutil/buffer_growth.h"

#include <algorithm>
#include <limits>

#include "zemutil/error_raise.h"
#include "zemutil/rc_names.h"

namespace {

constexpr uint64_t kMinimumGrowth = 4096;

}  // namespace

void zemGrowForBlock(ZemDataBuffer& buffer, uint32_t dataLen, uint64_t count) {
  const uint64_t needed = uint64_t{dataLen} + count;
  if (needed <= buffer.getBufferLen()) return;
  if (needed > std::numeric_limits<uint32_t>::max())
    zemThrow(VOB_RC(ZEMRC_BUFFER_TOO_SMALL), VOB_RC(ZEMOP_CORE),
             "The data does not fit into a buffer of 4 GB.", 0, __LINE__, "zemGrowForBlock",
             "$Revision: 1.1 $", "zemdata/zembuffs", zemBuildDate(), nullptr, VobError::ERROR, 0,
             nullptr);
  // With 3000 bytes held and 2000 to add, the largest of 5000, 6000 and 4096 is 6000; the cap
  // keeps doubling within 32 bits.
  const uint64_t size = std::max({needed, 2 * uint64_t{dataLen}, kMinimumGrowth});
  buffer.extendBuffer(
      static_cast<uint32_t>(std::min<uint64_t>(size, std::numeric_limits<uint32_t>::max())));
}
