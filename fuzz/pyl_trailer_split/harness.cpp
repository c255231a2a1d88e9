// A received message taken apart: the main-trailer check, the split of the
// trailer block with the parse of its core block, the route, service and
// end-to-end trailers, and the rebuild of the caller's message.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "pyl/pyl_message.h"
#include "pyl/pyl_transport.h"
#include "pyl_support/fuzz_connection.h"
#include "trailers/send_receive_control.h"
#include "trailers/trailer_block.h"
#include "trailers/trailer_split.h"
#include "workflow/workflow.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 1 << 20) return 0;
  const HPYL handle = pyl::fuzz::serverConnection();
  pyl::fuzz::InputTheme theme(handle);
  std::vector<char> message(data, data + size);
  char tag[64];
  PylReceiveControl receive{};
  // The received theme identifier is not looked up: an input makes no themes.
  receive.flags = PYLRECV_KEEP_THEME_ID | PYLRECV_NATIVE;
  receive.msgBuffer = message.data();
  receive.msgLength = static_cast<uint32_t>(message.size());
  receive.msgBufferSize = receive.msgLength;
  receive.tagBuffer = tag;
  receive.tagBufferSize = sizeof tag;
  receive.theme = theme.handle();
  receive.transport.msgType = 1;
  PYLXGETREC get{};
  PYLMSG received{};
  received.Version = PYLMSG_VERSION_3;
  pylCoreSplitTrailer(handle, &receive, &get, &received);
  if (receive.receivedWorkflow) pylBufferRelease(handle, receive.receivedWorkflow);
  return 0;
}
