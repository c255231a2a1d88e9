// The record the messaging layer's interpretation fills, as the object API
// reads it: every word and text field of the record from the bytes (texts
// without terminators, lengths that claim more than their buffers), and
// the message, tag, workflow and user data in buffers of exactly the
// length their descriptors give. What the information keeps is read back
// through the public classes.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "frame/impl_access.h"
#include "fuzz_bytes.h"
#include "msginfo/impl_message_info.h"
#include "pylo/vela_message_info.h"

namespace {

constexpr size_t kMaxBuffer = 4096;

// A buffer of the length the next word gives (bounded by the input).
std::vector<uint8_t> bufferOf(FuzzBytes& bytes) {
  std::vector<uint8_t> buffer(bytes.take32() % kMaxBuffer);
  for (uint8_t& b : buffer) b = bytes.take();
  return buffer;
}

void point(PYLBUFFER& descriptor, std::vector<uint8_t>& buffer) {
  descriptor.Status = 0;  // the caller's memory: nothing is freed
  descriptor.BufLen = static_cast<uint32_t>(buffer.size());
  descriptor.pBuffer = buffer.empty() ? nullptr : buffer.data();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  PYLMSGINFO record;
  std::memset(&record, 0, sizeof record);
  std::memcpy(&record, data, std::min(size, sizeof record));
  FuzzBytes bytes(size > sizeof record ? data + sizeof record : data,
                  size > sizeof record ? size - sizeof record : 0);
  std::vector<uint8_t> message = bufferOf(bytes), tag = bufferOf(bytes), workflow = bufferOf(bytes),
                       user = bufferOf(bytes);
  point(record.Message.MsgBuffer, message);
  point(record.Message.TagBuffer, tag);
  point(record.WorkFlow, workflow);
  point(record.Exception.UserData.UserBuf, user);
  VelaImplMsgInfo* impl = readMessageInfo(record, nullptr);
  if (!impl) return 0;
  const VelaMessageInfo info = VelaImplAccess::wrap<VelaMessageInfo>(impl);
  if (info.hasMessage()) {
    // The message keeps a copy of no more than its buffer held.
    const VelaBeRequest request = info.getBeRequest();
    const int length = request.msgDataLength();
    if (length > 0 && request.msgBuffer()) {
      if (static_cast<size_t>(length) > message.size()) __builtin_trap();
      const std::vector<uint8_t> copy(static_cast<const uint8_t*>(request.msgBuffer()),
                                      static_cast<const uint8_t*>(request.msgBuffer()) + length);
    }
  }
  if (info.hasWorkflow()) info.getWorkflow();
  if (info.hasException()) {
    const VelaExceptionInfo exception = info.getException();
    unsigned long length = 0;
    const void* userData = exception.getUserData(length);
    if (userData && length > 0) {
      std::vector<uint8_t> copy(static_cast<const uint8_t*>(userData),
                                static_cast<const uint8_t*>(userData) + length);
      if (length > user.size()) __builtin_trap();
    }
    if (exception.hasVelaConfig()) {
      const VelaConfig config = exception.getVelaConfig();
      for (const char* text : {config.getElementName(), config.getNodeName()})
        if (text) (void)std::strlen(text);
    }
    if (exception.hasErrorData()) {
      const VelaExcErrorData error = exception.getErrorData();
      if (const char* queue = error.getQueueName()) (void)std::strlen(queue);
    }
  }
  return 0;
}
