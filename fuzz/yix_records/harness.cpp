// Decodes arbitrary bytes as each stored framework record and checks that
// what decodes encodes back to the same bytes.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "records/byte_cursor.h"
#include "yixfw320/yix_messages.h"
#include "yixfw320/yix_transaction.h"

namespace {

class PlainMessage : public yixMessage {};

// The record must come back whole (prefix: only the head was read).
template <typename Record>
void roundTrip(Record& record, const uint8_t* data, size_t size, bool whole) {
  record.setMsg(data, size);
  if (record.decode() != 0) return;
  if (record.encode() != 0) std::abort();
  const std::vector<uint8_t>& out = record.msg();
  if (whole ? out.size() != size : out.size() > size) std::abort();
  if (!out.empty() && std::memcmp(out.data(), data, out.size()) != 0) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  yixVelaMessage message;
  roundTrip(message, data, size, true);
  const uint8_t tid[kYixIdLength] = {};
  yixPlugInData userData(tid, 1);
  roundTrip(userData, data, size, true);
  yixTransaction transaction(tid);
  roundTrip(transaction, data, size, true);
  PlainMessage plain;
  roundTrip(plain, data, size, false);
  yixVelaCommonData theme;
  yixfwk::ByteReader in(data, size);
  if (theme.decode(in) == 0) {
    std::vector<uint8_t> out;
    theme.encode(out);
    if (out.size() > size || std::memcmp(out.data(), data, out.size()) != 0) std::abort();
    char name[kYixBusinessNameSize];
    theme.getVelaBusiness(true, name);
    theme.getVelaBusiness(false, name);
  }
  return 0;
}
