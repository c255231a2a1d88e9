// How a message travels as AMQP 0-9-1 properties:
//   message_id, correlation_id  the 24-byte identifiers as 48 hex digits
//   type                        the message type (decimal), when given
//   reply_to                    the reply-to queue ("queue@qmgr")
//   expiration                  per-message TTL: expiry tenths x 100 ms
//   priority, delivery_mode     1 to 9; 2 when persistent
//   timestamp                   put time, seconds
//   headers                     pyl-format, pyl-format-name, pyl-expiry,
//                               pyl-put-ms, pyl-subject-style, pyl-subject
// Each only where it does not read back as its default: no priority for 0,
// no delivery mode when not persistent, pyl-expiry only for an expiry the
// TTL does not give, pyl-put-ms only for a put time not in whole seconds.
// What older puts wrote (every header, delivery mode 1, priority 0) reads
// the same. And how the properties of a delivery, from any program, come
// back.
#pragma once

#include <amqp.h>
#include <amqp_framing.h>

#include <optional>
#include <string_view>

#include "message_record.h"

namespace mqsc {

// Writes the message's properties as a content header's flags and
// property list into `room`: the length written, or -1 when they do not
// fit. Written in place, without an amqp_basic_properties_t to fill and
// encode again.
int encodeProperties(const MessageHeader& message, amqp_bytes_t room);

// What a delivery carries besides its body. Every length from the wire is
// checked: a field that does not fit is cut or left at its default, never
// over-read; nested tables and arrays are passed by their length.
struct DeliveredProperties {
  MessageHeader header;       // everything but backoutCount
  int64_t deliveryCount = 0;  // the queue's x-delivery-count, 0 when none
};

// From a content header's property list as the broker sent it (behind
// the class, weight and body size); none when it does not decode.
std::optional<DeliveredProperties> decodeProperties(amqp_bytes_t list);
// The same into `header` (as made by default, but for its backout count),
// without a header to move; the queue's x-delivery-count into
// `deliveryCount`, 0 when none. False when the list does not decode (the
// header then holds part of it).
bool takeProperties(amqp_bytes_t list, MessageHeader& header, int64_t& deliveryCount);

// What is left of a message's life, in tenths (at least 1), or -1.
int32_t remainingExpiry(const MessageHeader& message, int64_t nowMillis);

// From 48 hex digits; a foreign identifier of other form is taken as
// bytes (at most 24).
MessageId idFromText(std::string_view text);

}  // namespace mqsc
