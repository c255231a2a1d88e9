// Decodes arbitrary bytes as both side arrays of a stored framework message
// and checks that a decoded array encodes back to the bytes it consumed.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "records/byte_cursor.h"
#include "yixfw320/yix_side_arrays.h"

namespace {

template <typename Array>
void roundTrip(const uint8_t* data, size_t size) {
  Array array;
  yixfwk::ByteReader in(data, size);
  if (array.decode(in) != 0) return;
  std::vector<uint8_t> out;
  array.encode(out);
  size_t consumed = size - in.remaining();
  if (out.size() != consumed || std::memcmp(out.data(), data, consumed) != 0) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  roundTrip<yixETEArray>(data, size);
  roundTrip<yixILSData>(data, size);
  std::vector<char> text(data, data + size);
  text.push_back('\0');
  yixILSArray methods;
  methods.parse(text.data());
  return 0;
}
