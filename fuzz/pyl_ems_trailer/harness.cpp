// The exception trailer at the end of a received exception message, read
// into an exception record.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/buffer_blocks.h"
#include "exceptions/ems_trailer.h"
#include "pyl/pyl_exception.h"
#include "pyl_support/fuzz_connection.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 1 << 20) return 0;
  pyl::fuzz::serverConnection();
  std::vector<char> message(data, data + size);
  PYLEXCEPTION exception{};
  uint32_t length = static_cast<uint32_t>(message.size());
  pylCoreGetEMSInfo(0, message.data(), &length, &exception);
  pyl::releaseDescriptorBlock(exception.UserData.UserBuf);
  return 0;
}
