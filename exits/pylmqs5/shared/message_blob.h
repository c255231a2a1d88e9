// A message packed into bytes for the shared memory of non-persistent
// messages: every field but the backout count (kept beside it, since a
// rollback raises it) and the arrival number.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "message_record.h"

namespace mqs {

// Every byte of the packed form but the data, which follows them: a store
// copies the data once, from the message to its own bytes.
std::vector<uint8_t> packMessageHead(const MessageRecord& message);

// Fills `out` from packed bytes, every length bounded by the bytes and the
// stored limits; false, with what is wrong in `why`, when they do not hold
// a message or its checksum does not match.
bool unpackMessage(std::span<const uint8_t> bytes, MessageRecord& out, std::string& why);
// As unpackMessage, with the data copied into `into` when it fits there
// (out.data stays empty, out.deliveredBytes its length; a message too large
// for `into` is checked where it is and not copied). A damaged one comes
// back with its data in out.data, to be kept aside.
bool unpackMessageInto(std::span<const uint8_t> bytes, std::span<uint8_t> into, MessageRecord& out,
                       std::string& why);

}  // namespace mqs
