// The message-list reader of zemtest on arbitrary lists: parsed, checked
// for depth and read message by message as the utility reads its input.
// Refusals (parse errors, bounds, unreadable data files) are expected;
// crashes, leaks and unbounded work are not.
#include <cstddef>
#include <cstdint>
#include <string>

#include "msg_files.h"
#include "msg_record.h"
#include "test_error.h"
#include "vobutil/error.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  try {
    ZemMsgListSource source(false, "fuzz.xml",
                            std::string(reinterpret_cast<const char*>(data), size));
    for (int read = 0; read < 1000; ++read) {
      PYLMSG_3 message;
      zemTestInitMsg(message);
      std::string key;
      if (!source.readEx(message, key, "inputFormatName", read % 2 == 1)) break;
      const std::string name = zemTestFormatName(message);
      if (read % 2 == 1) delete[] static_cast<char*>(message.MsgBuffer.pBuffer);
      if (name.size() > PYL_TEXT_FIELD) __builtin_trap();
    }
  } catch (const ZemTestError&) {
    // Refused input is the expected outcome.
  } catch (const VobError&) {
  }
  return 0;
}
