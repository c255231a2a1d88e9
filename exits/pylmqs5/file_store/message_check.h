// Every stored message carries a checksum of its header and data, and every
// column of a message row is checked before it is used: a damaged file
// yields a refused message, never wrong data or a bad copy.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "file_store/sql.h"
#include "message_record.h"

namespace mqs {

// The columns readMessageRow reads, in its order.
inline constexpr const char* kMessageColumns =
    "seq, msg_id, correl_id, priority, persistence, expiry, expires_ms, msg_type, format, "
    "format_name, feedback, reply_to, subject_style, subject, put_seconds, put_millis, "
    "backout_count, data, checksum";

// The statement text `before` kMessageColumns `after`.
std::string withMessageColumns(std::string_view before, std::string_view after);
// The same for readMessageRowInto, each column of `table` (a name or alias
// of the messages table): the data column of a large message
// (kStraightDataBytes or more) holds its length, so that its bytes are not
// read into the row.
std::string withGetMessageColumns(std::string_view before, std::string_view after,
                                  std::string_view table);

inline constexpr size_t kMaxNameText = 131;  // a 132-byte field with its NUL
inline constexpr size_t kMaxSubject = 500;   // the get record's result area
inline constexpr size_t kMaxDataBytes = 1u << 30;
inline constexpr size_t kStraightDataBytes = 64u << 10;

// CRC-32 of the header fields (all but the backout count, which a rollback
// raises) and the data, in a fixed byte order.
uint32_t messageChecksum(const MessageRecord& message);
// The same with the data kept apart from the record (its data unused).
uint32_t messageChecksum(const MessageRecord& head, std::span<const uint8_t> data);
// The checksum of the header alone, to be carried on over `dataLength`
// bytes of data (crc32Update).
uint32_t headerChecksum(const MessageRecord& head, size_t dataLength);

// Fills `out` from a row of kMessageColumns. false, with what is wrong in
// `why`, when a column is missing, of the wrong type, out of range, or
// (with `verify`) the checksum does not match.
bool readMessageRow(const Statement& row, MessageRecord& out, std::string& why, bool verify);
// The same, verified, from a row of withGetMessageColumns; the data of a
// large message is read from the file in pieces, straight into `into` when
// it fits (else only to check it): `out.data` stays empty and
// `out.deliveredBytes` is its length, so a large message is held neither
// in the row nor once more on its way to its reader. A smaller one is read
// into `out.data` as readMessageRow does. A large message found damaged
// may have left its bytes in `into`.
bool readMessageRowInto(const Statement& row, MessageRecord& out, std::string& why,
                        std::span<uint8_t> into);

// What is left of the message's life in tenths of a second (at least 1),
// or its stored expiry when it never expires.
int32_t remainingExpiry(const MessageRecord& message, int64_t nowMillis);

// The identifier as 48 hexadecimal digits, for error texts.
std::string idText(const MessageId& id);

}  // namespace mqs
