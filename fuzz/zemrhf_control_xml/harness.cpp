// Arbitrary bytes as the data of a received control message: the bounded
// look and, for what passes it, the parse by the root element.
#include <cstddef>
#include <cstdint>
#include <string>

#include "control_scan.h"
#include "zemrhf/zemrhf.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool initialised = [] {
    const ZEMINITOPT init{ZEMINITOPT_SIGNATURE, 1, ZEMINITOPT_STANDALONE};
    return zemInitialize(&init, nullptr) != 0;
  }();
  if (!initialised) return 0;
  std::string bytes(reinterpret_cast<const char*>(data), size);
  (void)zemrhf::controlRoot(bytes);
  PYLMSG message{};
  message.Signature = PYLMSG_SIGNATURE;
  message.Version = PYLMSG_VERSION_3;
  message.MsgBuffer = PYLBUFFER{0, static_cast<uint32_t>(bytes.size()), bytes.data()};
  message.MsgLen = static_cast<int32_t>(bytes.size());
  ZEMHANDLE document = nullptr;
  if (zemParseVelaMessage(&message, 0, nullptr, &document)) {
    const char* text = nullptr;
    zemGetString(document, "Name", &text, nullptr, nullptr, nullptr);
    zemCloseHandle(&document, nullptr, nullptr);
  }
  return 0;
}
