/*
 * Turns rows of the messages table into MessageRecords, testing the storage class and range of
 * each column it uses, and computes the checksum that ties header and data together. Both row
 * readers go through readRow, which takes columns by position, so its indices and kMessageColumns
 * must change together. Given a target buffer, a row may carry a length in place of its data;
 * readLargeData then fetches the bytes through a blob handle and sums them on the way. The header
 * fields must be in the record before any checksum is taken, since headerChecksum reads them from
 * there.
 */
#include "file_store/message_check.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <vector>

#include "file_store/crc32_fold.h"
#include "packed_bytes.h"

namespace mqs {

// Out of line: GCC 12 takes the inlined concatenation of a short literal
// for an overflow of the string's inline buffer (-Warray-bounds).
std::string withMessageColumns(std::string_view before, std::string_view after) {
  std::string text;
  text.reserve(before.size() + std::char_traits<char>::length(kMessageColumns) + after.size());
  text.append(before).append(kMessageColumns).append(after);
  return text;
}

// Splits kMessageColumns at each ", ", so the constant must keep exactly that separator. With
// table "m" the text runs "m.seq, m.msg_id, ...", and data becomes a CASE that yields the blob
// below 65536 bytes and an integer from there on; readRow tells the two apart by the value's type.
std::string withGetMessageColumns(std::string_view before, std::string_view after,
                                  std::string_view table) {
  const std::string most = std::to_string(kStraightDataBytes);
  std::string text(before);
  std::string_view columns = kMessageColumns;
  while (!columns.empty()) {
    // The last name has no separator after it: find gives npos, and the minimum makes that the
    // rest of the list. The clamp on remove_prefix below serves the same last round.
    const size_t end = std::min(columns.find(", "), columns.size());
    const std::string_view name = columns.substr(0, end);
    const std::string column = std::string(table).append(".").append(name);
    if (name == "data")
      text += "CASE WHEN length(" + column + ") < " + most + " THEN " + column + " ELSE length(" +
              column + ") END AS data";
    else
      text += column;
    columns.remove_prefix(std::min(end + 2, columns.size()));
    if (!columns.empty()) text += ", ";
  }
  return text.append(after);
}

namespace {

// SQLite types each value, not the column, and converts silently on access, so the type is asked
// before the value is fetched.
bool isInteger(const Statement& row, int column) { return row.type(column) == SQLITE_INTEGER; }

// The bounds are the caller's and may be those of an unsigned 32-bit field; the comparison is made
// in 64 bits, before any narrowing cast. An out-of-range number is still left in `value`.
bool int32Column(const Statement& row, int column, int64_t low, int64_t high, int64_t& value) {
  if (!isInteger(row, column)) return false;
  value = row.integer(column);
  return value >= low && value <= high;
}

// The result is a view, not a copy: callers take what they need while the row is current.
bool blobColumn(const Statement& row, int column, size_t most, std::span<const uint8_t>& value) {
  if (row.type(column) != SQLITE_BLOB) return false;
  value = row.blob(column);
  return value.size() <= most;
}

// A NUL inside the text is refused, since such a name would end early in a NUL-terminated field.
bool textColumn(const Statement& row, int column, std::string& value) {
  if (row.type(column) != SQLITE_TEXT) return false;
  value = row.text(column);
  return value.size() <= kMaxNameText && value.find('\0') == std::string::npos;
}

bool idColumn(const Statement& row, int column, MessageId& id) {
  std::span<const uint8_t> value;
  // blobColumn refuses a longer value and the second test a shorter one, so the copy below is of
  // exactly kIdSize bytes.
  if (!blobColumn(row, column, kIdSize, value) || value.size() != kIdSize) return false;
  std::memcpy(id.data(), value.data(), kIdSize);
  return true;
}

constexpr int64_t kInt32Min = std::numeric_limits<int32_t>::min();
constexpr int64_t kInt32Max = std::numeric_limits<int32_t>::max();

}  // namespace

uint32_t messageChecksum(const MessageRecord& m) { return messageChecksum(m, m.data); }

uint32_t messageChecksum(const MessageRecord& m, std::span<const uint8_t> data) {
  const uint32_t crc = headerChecksum(m, data.size());
  return crc32Update(crc, data.data(), data.size());
}

// Field order and widths here are part of the stored format: a change makes existing messages fail
// their check. The data length is summed too, and the sequence number is not.
uint32_t headerChecksum(const MessageRecord& m, size_t dataLength) {
  // Every get, browse and put checks or makes one: one allocation, not one
  // for each doubling of the vector.
  PackedBytes header(m.msgId.size() + m.correlId.size() + 9 * 4 + 8 +
                     PackedBytes::textBytes(m.formatName) + PackedBytes::textBytes(m.replyTo) +
                     PackedBytes::textBytes(m.subject) + 8);
  header.raw(m.msgId.data(), m.msgId.size());
  header.raw(m.correlId.data(), m.correlId.size());
  for (int64_t word : {int64_t{m.priority}, int64_t{m.persistence}, int64_t{m.expiry},
                       int64_t{m.msgType}, int64_t{m.format}, int64_t{m.feedback},
                       int64_t{m.subjectStyle}, int64_t{m.putSeconds}, int64_t{m.putMillis}})
    header.word(word, 4);
  header.word(m.expiresMillis, 8);
  header.text(m.formatName);
  header.text(m.replyTo);
  header.text(m.subject);
  header.word(static_cast<int64_t>(dataLength), 8);
  return crc32Update(0, header.bytes().data(), header.bytes().size());
}

namespace {

constexpr size_t kPieceBytes = 64u << 10;

// The data of a large message, `length` bytes by its row, read from the
// file into `into` when it fits, else piece by piece only for its checksum.
bool readLargeData(const Statement& row, MessageRecord& m, size_t length, std::span<uint8_t> into,
                   std::string& why) {
  // The blob is found by m.sequence, which readRow must have set already.
  BlobReader blob(row.database(), "messages", "data", m.sequence);
  if (!blob.isOpen() || blob.size() != length) {
    why = "its column data does not hold a valid value";
    return false;
  }
  uint32_t crc = headerChecksum(m, length);
  const bool fits = length <= into.size();
  // A message that fits is read in one go and needs no piece buffer. Otherwise 150000 bytes go
  // through it as 65536, 65536 and 18928.
  std::vector<uint8_t> piece(fits ? 0 : std::min(length, kPieceBytes));
  for (size_t offset = 0; offset < length;) {
    const size_t size = std::min(length - offset, fits ? length : kPieceBytes);
    const std::span<uint8_t> target =
        fits ? into.subspan(offset, size) : std::span<uint8_t>(piece.data(), size);
    if (!blob.read(offset, target)) {
      why = "its data cannot be read";
      return false;
    }
    crc = crc32Update(crc, target.data(), target.size());
    offset += size;
  }
  if (m.checksum != crc) {
    why = "its checksum does not match its header and data";
    return false;
  }
  m.data.clear();
  // Set even when the data did not fit, so a reader must compare it with its buffer's size before
  // using the buffer.
  m.deliveredBytes = length;
  return true;
}

// readMessageRow's work; with `into`, the data goes there as
// readMessageRowInto says.
bool readRow(const Statement& row, MessageRecord& m, std::string& why, bool verify,
             std::span<uint8_t>* into) {
  int64_t value = 0;
  // Returns false itself, so a failed column sets the reason and leaves in one statement.
  auto bad = [&](const char* column) {
    why = std::string("its column ") + column + " does not hold a valid value";
    return false;
  };
  if (!isInteger(row, 0)) return bad("seq");
  m.sequence = row.integer(0);
  if (!idColumn(row, 1, m.msgId)) return bad("msg_id");
  if (!idColumn(row, 2, m.correlId)) return bad("correl_id");
  if (!int32Column(row, 3, 0, 9, value)) return bad("priority");
  m.priority = static_cast<int32_t>(value);
  if (!int32Column(row, 4, kInt32Min, kInt32Max, value)) return bad("persistence");
  m.persistence = static_cast<int32_t>(value);
  if (!int32Column(row, 5, kInt32Min, kInt32Max, value)) return bad("expiry");
  m.expiry = static_cast<int32_t>(value);
  // NULL becomes 0, the record's mark for a message that never expires; a stored 0 or negative
  // time is therefore refused instead of passing for that.
  if (row.isNull(6)) {
    m.expiresMillis = 0;
  } else if (isInteger(row, 6) && row.integer(6) > 0) {
    m.expiresMillis = row.integer(6);
  } else {
    return bad("expires_ms");
  }
  if (!int32Column(row, 7, kInt32Min, kInt32Max, value)) return bad("msg_type");
  m.msgType = static_cast<int32_t>(value);
  if (!int32Column(row, 8, kInt32Min, kInt32Max, value)) return bad("format");
  m.format = static_cast<int32_t>(value);
  if (!textColumn(row, 9, m.formatName)) return bad("format_name");
  if (!int32Column(row, 10, kInt32Min, kInt32Max, value)) return bad("feedback");
  m.feedback = static_cast<int32_t>(value);
  if (!textColumn(row, 11, m.replyTo)) return bad("reply_to");
  if (!int32Column(row, 12, 0, std::numeric_limits<uint32_t>::max(), value))
    return bad("subject_style");
  m.subjectStyle = static_cast<uint32_t>(value);
  std::span<const uint8_t> bytes;
  if (!blobColumn(row, 13, kMaxSubject, bytes)) return bad("subject");
  m.subject.assign(bytes.begin(), bytes.end());
  if (!int32Column(row, 14, kInt32Min, kInt32Max, value)) return bad("put_seconds");
  m.putSeconds = static_cast<int32_t>(value);
  if (!int32Column(row, 15, 0, 999, value)) return bad("put_millis");
  m.putMillis = static_cast<int32_t>(value);
  if (!int32Column(row, 16, 0, kInt32Max, value)) return bad("backout_count");
  m.backoutCount = static_cast<int32_t>(value);
  // Without `into` an integer here is not a length, and blobColumn below refuses it.
  if (into != nullptr && isInteger(row, 17)) {
    // A large message: the column holds its length, its bytes stay in the
    // file until they are read here.
    const int64_t length = row.integer(17);
    // The CASE gives a length only from kStraightDataBytes up, so a smaller integer is a bad
    // stored value.
    if (length < static_cast<int64_t>(kStraightDataBytes) ||
        length > static_cast<int64_t>(kMaxDataBytes))
      return bad("data");
    if (!int32Column(row, 18, 0, std::numeric_limits<uint32_t>::max(), value))
      return bad("checksum");
    // Must be set before the call, which compares its own sum with it.
    m.checksum = static_cast<uint32_t>(value);
    return readLargeData(row, m, static_cast<size_t>(length), *into, why);
  }
  if (!blobColumn(row, 17, kMaxDataBytes, bytes)) return bad("data");
  const bool straight = into != nullptr && bytes.size() >= kStraightDataBytes;
  if (!straight) m.data.assign(bytes.begin(), bytes.end());
  // Without `verify` column 18 is not looked at and m.checksum keeps its value; addChecksums
  // relies on this for rows that have no sum yet.
  if (verify) {
    if (!int32Column(row, 18, 0, std::numeric_limits<uint32_t>::max(), value))
      return bad("checksum");
    m.checksum = static_cast<uint32_t>(value);
    // Summed over the row's bytes, because m.data was not filled when `straight` holds.
    if (m.checksum != messageChecksum(m, bytes)) {
      why = "its checksum does not match its header and data";
      return false;
    }
  }
  // Reached with the checksum already matched, so here a damaged message leaves `into` untouched.
  // Data too long for it is not copied, only its length reported.
  if (straight) {
    m.data.clear();
    m.deliveredBytes = bytes.size();
    if (!bytes.empty() && bytes.size() <= into->size())
      std::memcpy(into->data(), bytes.data(), bytes.size());
  }
  return true;
}

}  // namespace

bool readMessageRow(const Statement& row, MessageRecord& m, std::string& why, bool verify) {
  return readRow(row, m, why, verify, nullptr);
}

bool readMessageRowInto(const Statement& row, MessageRecord& m, std::string& why,
                        std::span<uint8_t> into) {
  return readRow(row, m, why, true, &into);
}

int32_t remainingExpiry(const MessageRecord& m, int64_t nowMillis) {
  if (m.expiresMillis == 0) return m.expiry;
  // Rounds up to tenths: 250 ms left gives (250 + 99) / 100 = 3. A time already past is raised to
  // 1, and the upper clamp keeps the cast in range.
  return static_cast<int32_t>(
      std::clamp<int64_t>((m.expiresMillis - nowMillis + 99) / 100, 1, kInt32Max));
}

std::string idText(const MessageId& id) {
  static const char kDigits[] = "0123456789ABCDEF";
  std::string text;
  for (uint8_t byte : id) {
    text += kDigits[byte >> 4];
    text += kDigits[byte & 15];
  }
  return text;
}

}  // namespace mqs
