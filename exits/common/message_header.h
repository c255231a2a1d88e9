// A message as both transport exits keep it, besides its body and what each
// exit alone stores (put time, arrival order, checksum); the selection a
// get asks for; what a put or get came to.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace exitcommon {

inline constexpr size_t kIdSize = 24;
using Identifier = std::array<uint8_t, kIdSize>;

struct MessageHeader {
  Identifier msgId{};
  Identifier correlId{};
  int32_t priority = 0;     // 0 to 9
  int32_t persistence = 0;  // 1 persistent
  int32_t expiry = -1;      // tenths of a second, -1 never; on a get what is left
  int32_t msgType = 0;
  int32_t format = 0;
  std::string formatName;
  std::string replyTo;
  uint32_t subjectStyle = 0;
  std::string subject;
  int32_t backoutCount = 0;
};

// By both: `id` is the message identifier and `correlId` the correlation
// identifier, and a message must carry the two.
struct Selection {
  enum class By { Any, MsgId, CorrelId, Both } by = By::Any;
  Identifier id{};
  Identifier correlId{};
};

// Cancelled: a cancellable get's wait was ended by the process's cancel.
enum class Outcome { Done, NoMessage, TooSmall, NoQueue, Cancelled };

}  // namespace exitcommon
