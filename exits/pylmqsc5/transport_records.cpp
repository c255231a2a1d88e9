/*
 * Turns a put's record into the message to send, and a message's header into the record a get
 * returns. The exitcommon helpers carry the common fields, while lengths, times and a new
 * identifier are settled here.
 */
#include "transport_records.h"

#include "message_ids.h"
#include "oslayer/clock.h"

namespace mqsc {

PutMessage messageOfPut(const PYLPUTOPT* options, const PYLXPUTREC& record) {
  PutMessage message;
  const auto* data = static_cast<const uint8_t*>(record.Data);
  message.data.assign(data, data + record.DataLength);
  exitcommon::takePutFields(options, record, message);
  // One clock read a put: its time stamps the put and a new identifier.
  message.putMillis = osl::wallClockMillis();
  // Has to follow takePutFields, which may bring the caller's identifier; only an all-zero one is
  // replaced.
  if (isZero(message.msgId)) message.msgId = newMessageId(message.putMillis);
  return message;
}

void fillGetRecord(const MessageHeader& message, uint32_t length, PYLXGETREC& record) {
  record.DataLength = length;
  record.MessageLength = length;
  exitcommon::giveGetFields(message, record);
  record.Feedback = 0;
  // 1767225600123 becomes 1767225600 seconds and 123 milliseconds.
  record.PutSeconds = static_cast<int32_t>(message.putMillis / 1000);
  record.PutMillis = static_cast<int32_t>(message.putMillis % 1000);
}

}  // namespace mqsc
