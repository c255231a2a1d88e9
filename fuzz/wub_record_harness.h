// Shared by the file-transfer record harnesses. The first input byte picks
// the sender's representation (odd: an EBCDIC peer, else this system's);
// the rest are the record's wire bytes, copied to an exact-size buffer so
// any read past them is seen. A record read as good must write out and read
// back as good.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "wub_translate.h"

namespace wub_fuzz {

inline WUB_Hdr peerHeader(uint8_t selector) {
  static const uint8_t ebcdic[4] = {0x01, 0x00, 0x00, 0x01};
  WUB_Hdr hdr{};
  hdr.version = WUB_MSG_VERSION;
  hdr.drep = WUB_UnpackDrep((selector & 1) ? ebcdic : WUB_LocalPackedDrep);
  return hdr;
}

template <typename Record, size_t WireSize>
int run(const uint8_t* data, size_t size,
        WUB_Status (WUB_Translate::*input)(const WUB_Hdr*, uint8_t*, size_t, Record*),
        WUB_Status (WUB_Translate::*output)(const Record*, uint8_t*)) {
  if (size == 0 || size > (1u << 16)) return 0;
  WUB_Translate translate;
  const WUB_Hdr hdr = peerHeader(data[0]);
  std::vector<uint8_t> wire(data + 1, data + size);
  Record record;
  if ((translate.*input)(&hdr, wire.empty() ? nullptr : wire.data(), wire.size(), &record) !=
      WUB_Success)
    return 0;
  std::vector<uint8_t> again(WireSize);
  (translate.*output)(&record, again.data());
  const WUB_Hdr local = peerHeader(0);
  Record reread;
  if ((translate.*input)(&local, again.data(), again.size(), &reread) != WUB_Success) std::abort();
  return 0;
}

// A whole message from a peer: an exact-size copy and its header, read as
// good. False when the header does not read.
inline bool readMessage(const uint8_t* data, size_t size, std::vector<uint8_t>& message,
                        WUB_Hdr& hdr) {
  message.assign(data, data + size);
  WUB_Translate translate;
  return translate.translateInputMsgHdr(message.empty() ? nullptr : message.data(), size, &hdr,
                                        true) == WUB_Success;
}

}  // namespace wub_fuzz
