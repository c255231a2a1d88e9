#include <cstring>
#include <string>
#include <string_view>

#include "control_scan.h"
#include "zemrhf/zemrhf.h"

namespace {

// The message's data as text: the message length, within the buffer.
std::string_view dataOf(const PYLMSG& message) {
  const PYLBUFFER& buffer = message.MsgBuffer;
  if (!buffer.pBuffer || message.MsgLen <= 0) return {};
  const std::size_t length =
      std::min<std::size_t>(static_cast<std::size_t>(message.MsgLen), buffer.BufLen);
  std::string_view text(static_cast<const char*>(buffer.pBuffer), length);
  // A writer's terminating zero is not part of the document.
  const std::size_t zero = text.find('\0');
  return zero == std::string_view::npos ? text : text.substr(0, zero);
}

}  // namespace

int zemParseVelaMessage(const PYLMSG* message, int32_t option, const void* options,
                        ZEMHANDLE* document) {
  if (!message || !document || option != 0 || options) return 0;
  *document = nullptr;
  const std::string_view data = dataOf(*message);
  const std::string root = zemrhf::controlRoot(data);
  if (!zemrhf::isControlDocument(root)) return 0;
  ZEMHANDLE parsed = nullptr;
  if (!zemParseMessage(nullptr, data.data(), static_cast<int32_t>(data.size()), nullptr, nullptr,
                       &parsed))
    return 0;
  *document = parsed;
  return 1;
}
