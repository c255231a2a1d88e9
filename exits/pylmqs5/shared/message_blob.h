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

}  // namespace mqs
