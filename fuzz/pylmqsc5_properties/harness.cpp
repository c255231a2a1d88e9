// The broker exit's reading of a delivery's properties, from any program:
// the first bytes are cut into the identifier, type and expiration texts,
// the rest is decoded as the AMQP header table.
#include <amqp.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "message_properties.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 4) return 0;
  const size_t idLength = data[0] % 64, typeLength = data[1] % 16, expiryLength = data[2] % 24;
  data += 3;
  size -= 3;
  auto take = [&](size_t want) {
    const size_t n = want < size ? want : size;
    std::string text(reinterpret_cast<const char*>(data), n);
    data += n;
    size -= n;
    return text;
  };
  std::string id = take(idLength), type = take(typeLength), expiration = take(expiryLength);
  amqp_basic_properties_t p{};
  p._flags = AMQP_BASIC_MESSAGE_ID_FLAG | AMQP_BASIC_CORRELATION_ID_FLAG | AMQP_BASIC_TYPE_FLAG |
             AMQP_BASIC_EXPIRATION_FLAG | AMQP_BASIC_REPLY_TO_FLAG | AMQP_BASIC_PRIORITY_FLAG |
             AMQP_BASIC_TIMESTAMP_FLAG;
  p.message_id = amqp_bytes_t{id.size(), id.data()};
  p.correlation_id = p.message_id;
  p.reply_to = p.message_id;
  p.type = amqp_bytes_t{type.size(), type.data()};
  p.expiration = amqp_bytes_t{expiration.size(), expiration.data()};
  p.priority = static_cast<uint8_t>(idLength * 7);
  p.timestamp = UINT64_MAX - typeLength;
  amqp_pool_t pool;
  init_amqp_pool(&pool, 4096);
  std::string encoded(reinterpret_cast<const char*>(data), size);
  size_t offset = 0;
  if (amqp_decode_table(amqp_bytes_t{encoded.size(), encoded.data()}, &pool, &p.headers, &offset) ==
      AMQP_STATUS_OK)
    p._flags |= AMQP_BASIC_HEADERS_FLAG;
  const mqsc::DeliveredProperties decoded = mqsc::decodeProperties(p);
  (void)mqsc::remainingExpiry(decoded.header, 0);
  empty_amqp_pool(&pool);
  return 0;
}
