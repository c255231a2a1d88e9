// A peer's receive response, read after its header as the sender reads it.
#include <cstdlib>
#include <vector>

#include "wub_record_harness.h"

// Decodes a response, encodes it and decodes that again; the status is the one field that must
// survive.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1u << 16)) return 0;
  std::vector<uint8_t> message;
  WUB_Hdr hdr;
  if (!wub_fuzz::readMessage(data, size, message, hdr)) return 0;
  uint8_t* msg = message.data();
  WUB_Translate translate;
  WUB_ReceiveResponse response;
  if (translate.translateInputReceiveResponseMsg(&hdr, msg, size, &response) != WUB_Success)
    return 0;
  // The header was read separately, so it is put into the response before encoding; the reread
  // below begins by taking a header from the encoded bytes.
  response.header = hdr;
  std::vector<uint8_t> again(WUB_RECEIVE_RESPONSE_SIZE);
  translate.translateOutputReceiveResponseMsg(&response, again.data());
  WUB_Hdr rereadHdr;
  WUB_ReceiveResponse reread;
  // The order matters: the second call needs the header filled by the first.
  if (translate.translateInputMsgHdr(again.data(), again.size(), &rereadHdr, true) != WUB_Success ||
      translate.translateInputReceiveResponseMsg(&rereadHdr, again.data(), again.size(), &reread) !=
          WUB_Success ||
      reread.status != response.status)
    std::abort();
  return 0;
}
