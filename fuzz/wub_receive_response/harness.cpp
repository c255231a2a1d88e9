// A peer's receive response, read after its header as the sender reads it.
#include <cstdlib>
#include <vector>

#include "wub_translate.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1u << 16)) return 0;
  WUB_Translate translate;
  std::vector<uint8_t> message(data, data + size);
  uint8_t* msg = message.empty() ? nullptr : message.data();
  WUB_Hdr hdr;
  if (translate.translateInputMsgHdr(msg, size, &hdr, true) != WUB_Success) return 0;
  WUB_ReceiveResponse response;
  if (translate.translateInputReceiveResponseMsg(&hdr, msg, size, &response) != WUB_Success)
    return 0;
  response.header = hdr;
  std::vector<uint8_t> again(WUB_RECEIVE_RESPONSE_SIZE);
  translate.translateOutputReceiveResponseMsg(&response, again.data());
  WUB_Hdr rereadHdr;
  WUB_ReceiveResponse reread;
  if (translate.translateInputMsgHdr(again.data(), again.size(), &rereadHdr, true) != WUB_Success ||
      translate.translateInputReceiveResponseMsg(&rereadHdr, again.data(), again.size(), &reread) !=
          WUB_Success ||
      reread.status != response.status)
    std::abort();
  return 0;
}
