// The message header of a peer's message; the first byte says whether its
// text is converted. A header read as good writes and reads back the same.
#include <cstdlib>
#include <cstring>
#include <vector>

#include "wub_translate.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0 || size > (1u << 16)) return 0;
  WUB_Translate translate;
  std::vector<uint8_t> wire(data + 1, data + size);
  WUB_Hdr hdr;
  if (translate.translateInputMsgHdr(wire.empty() ? nullptr : wire.data(), wire.size(), &hdr,
                                     (data[0] & 1) != 0) != WUB_Success)
    return 0;
  std::vector<uint8_t> again(WUB_MSG_HDR_SIZE);
  translate.translateOutputMsgHdr(&hdr, again.data());
  WUB_Hdr reread;
  if (translate.translateInputMsgHdr(again.data(), again.size(), &reread, true) != WUB_Success ||
      reread.fileCount != hdr.fileCount || reread.fileNumber != hdr.fileNumber ||
      std::strcmp(reread.targetPath, hdr.targetPath) != 0)
    std::abort();
  return 0;
}
