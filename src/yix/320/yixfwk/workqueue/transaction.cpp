/*
 * Builds a transaction in memory and turns it into a flat byte record and back. encode computes
 * the exact length, writes the fields in a fixed order and hands the bytes over as the object's
 * message; decode reads the message in that same order and refuses whatever encode could not have
 * written. A change to the order or size of a field must be made in both and in the length sum.
 */
#include "yixfw320/yix_transaction.h"

#include <cstdlib>
#include <cstring>
#include <limits>
#include <new>

#include "oslayer/clock.h"
#include "records/byte_cursor.h"
#include "yixfw320/yix_fwk_report.h"

using yixfwk::ByteReader;

namespace {

constexpr char kEyeCatcher[] = "YIXXACT0320";
constexpr uint32_t kAllocFailedForIds = 0x80000015;

}  // namespace

const char* yixTransactionStatusLabel(uint32_t status) {
  switch (status) {
    case yixXactInit:
      return "INIT";
    case yixXactRequest:
      return "REQUEST";
    case yixXactResponse:
      return "RESPONSE";
    case yixXactReqResp:
      return "REQ_RESP";
    case yixXactCommit:
      return "COMMIT";
    case yixXactError:
      return "ERROR";
    case yixXactComplete:
      return "COMPLETE";
    default:
      return "UNKNOWN";
  }
}

yixTransaction::yixTransaction(yix_message_direction direction, const char* agent, bool themeAction)
    : direction_(direction), themeAction_(themeAction) {
  setCID(26);
  setAgent(agent);
  osl::WallTime now = osl::wallClock();
  created_.Seconds = static_cast<int32_t>(now.seconds);
  created_.Millisecs = static_cast<int32_t>(now.milliseconds);
}

// Sets only the id, leaving the other fields at their defaults until decode fills them.
yixTransaction::yixTransaction(const uint8_t tid[kYixIdLength]) {
  setCID(26);
  setMID(tid);
}

int yixTransaction::setAgent(const char* agent) {
  try {
    agent_ = agent ? agent : "";
  } catch (const std::bad_alloc&) {
    yixfwk::endOnMemoryExhaustion();
  }
  // Kept apart from the text because null and an empty agent both store an empty string but encode
  // differently.
  hasAgent_ = agent != nullptr;
  return 0;
}

void yixTransaction::decodeVelaData(uint32_t, const PYLMSG_3* message) {
  std::memcpy(velaMid_, message->MsgId, sizeof velaMid_);
  std::memcpy(velaCid_, message->CorrelId, sizeof velaCid_);
}

int yixTransaction::setUserData(uint32_t count, const uint32_t* ids) {
  try {
    // Null ids give an empty list whatever the count says.
    userDataIds_.assign(ids, ids + (ids ? count : 0));
  } catch (const std::bad_alloc&) {
    yixfwk::reportFrameworkError(kAllocFailedForIds, nullptr);
    std::exit(1);
  }
  return 0;
}

// The pointer leads into the object's own list, so it holds only until the list is set, cleared or
// decoded again.
uint32_t yixTransaction::getUserData(const uint32_t** ids) const {
  *ids = userDataIds_.empty() ? nullptr : userDataIds_.data();
  return static_cast<uint32_t>(userDataIds_.size());
}

void yixTransaction::clearLists() {
  agent_.clear();
  hasAgent_ = false;
  userDataIds_.clear();
}

int yixTransaction::encode() {
  const size_t agentBytes = hasAgent_ ? agent_.size() + 1 : 0;
  // The 85 bytes are 12 of eye-catcher with its terminator, three words before the agent, two
  // words of creation time, two 24-byte ids, the id count and the action byte. The theme's size
  // includes its own length word.
  const size_t length = 85 + agentBytes + theme_.getDataSize() + 4 * userDataIds_.size();
  // Every length in the record is a 32-bit word.
  if (length > std::numeric_limits<uint32_t>::max()) return -1;
  std::vector<uint8_t> out;
  try {
    out.reserve(length);
  } catch (const std::bad_alloc&) {
    yixfwk::endOnMemoryExhaustion();
  }
  yixfwk::writeText(out, kEyeCatcher);
  yixfwk::writeWord(out, status_);
  yixfwk::writeWord(out, direction_);
  yixfwk::writeWord(out, static_cast<uint32_t>(agentBytes));
  if (hasAgent_) yixfwk::writeText(out, agent_.c_str());
  yixfwk::writeWord(out, static_cast<uint32_t>(created_.Seconds));
  yixfwk::writeWord(out, static_cast<uint32_t>(created_.Millisecs));
  yixfwk::writeRaw(out, velaMid_, sizeof velaMid_);
  yixfwk::writeRaw(out, velaCid_, sizeof velaCid_);
  theme_.encode(out);
  yixfwk::writeWord(out, static_cast<uint32_t>(userDataIds_.size()));
  for (uint32_t id : userDataIds_) yixfwk::writeWord(out, id);
  out.push_back(themeAction_ ? 1 : 0);
  // The message is replaced only here, so a record refused for its length leaves the earlier one
  // in place.
  takeMsg(std::move(out));
  return 0;
}

int yixTransaction::decode() {
  // Cleared first so nothing of an earlier record shows through, and again on failure because the
  // agent may already have been read.
  clearLists();
  if (decodeFields(msg()) != 0) {
    clearLists();
    return -1;
  }
  return 0;
}

int yixTransaction::decodeFields(const std::vector<uint8_t>& record) {
  ByteReader in(record.data(), record.size());
  uint32_t status, direction, agentBytes;
  // The agent length is checked against the bytes left before anything is read by it.
  if (!in.expectText(kEyeCatcher) || !in.readWord(status) || !in.readWord(direction) ||
      !in.readWord(agentBytes) || agentBytes > in.remaining())
    return -1;
  // A length of 0 means no agent; an empty one has length 1, so back() below has a byte to look
  // at.
  if (agentBytes > 0) {
    std::vector<uint8_t> agent;
    in.readBytes(agentBytes, agent);
    // The text and its terminator, with no terminator inside.
    if (agent.back() != '\0' || std::memchr(agent.data(), '\0', agentBytes - 1)) return -1;
    agent_.assign(agent.begin(), agent.end() - 1);
    hasAgent_ = true;
  }
  uint32_t seconds, milliseconds, count;
  // The count is compared by division because count * 4 could wrap; this also bounds the resize by
  // the record's size.
  if (!in.readWord(seconds) || !in.readWord(milliseconds) ||
      !in.readInto(velaMid_, sizeof velaMid_) || !in.readInto(velaCid_, sizeof velaCid_) ||
      theme_.decode(in) != 0 || !in.readWord(count) || count > in.remaining() / 4)
    return -1;
  userDataIds_.resize(count);
  for (uint32_t& id : userDataIds_) in.readWord(id);
  uint8_t action;
  // Bytes after the action byte are refused, and so is an action other than 0 or 1, which encode
  // could not give back.
  if (!in.readInto(&action, 1) || action > 1 || in.remaining() != 0) return -1;
  // These fields change only once the whole record has passed.
  status_ = status;
  direction_ = direction;
  created_.Seconds = static_cast<int32_t>(seconds);
  created_.Millisecs = static_cast<int32_t>(milliseconds);
  themeAction_ = action == 1;
  return 0;
}
