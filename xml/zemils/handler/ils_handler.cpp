// The per-thread handler: its output buffer and replacement descriptor.
#include "ils_handler.h"

#include <cstring>

#include "vobmf/msg_format_module.h"
#include "zemils/ils_log.h"
#include "zemutil/data_buffer.h"
#include "zemutil/encoding.h"

RAS1_DEFINE_UNIT("zemilshr");
ZEMILS_DEFINE_LOG(g_log);

namespace {

constexpr uint32_t kFirstOutput = 8192;

void trace(std::string_view text) { zemIlsTrace(g_log, text); }

// A fresh descriptor: every field taken from the profile, none set.
void fillFresh(PYLMSG_3& message) {
  std::memset(&message, 0, sizeof message);
  message.Signature = PYLMSG_SIGNATURE;
  message.Version = 3;
  message.MsgType = 0;
  message.Priority = message.Persistence = message.Format = message.Feedback = message.Expiry =
      message.CodePage = message.Encoding = -2;
  message.BackoutCount = -1;
}

}  // namespace

void zemIlsLend(ZemDataBuffer& buffer, char* data, uint32_t length, uint32_t size) {
  buffer.set(data, length, size);
  ZemEncoding& encoding = buffer.getEncoding();
  // The buffer may come from an earlier conversion, so a code page or byte order left by that one
  // must not apply to the new data.
  if (!encoding.isDefaultCodePage()) encoding.setCodePage(nullptr);
  encoding.setByteOrder(ZemEncoding::BYTEORDER_DEFAULT);
}

ZemIlsHandler::ZemIlsHandler() { VobMsgFormatModule::install(); }

ZemIlsHandler::~ZemIlsHandler() = default;

int32_t ZemIlsHandler::handleTerm(const ZemIlsHelper&, uint32_t) { return 1; }

// Both blocks came from the helper's alloc and go back through it. Clearing the pointers and the
// size makes a second call harmless and lets the next use allocate again.
void ZemIlsHandler::freeBlocks(const ZemIlsHelper& helper) {
  if (replacement_ != nullptr) helper.free(replacement_);
  if (output_ != nullptr) helper.free(output_);
  replacement_ = nullptr;
  output_ = nullptr;
  outputSize_ = 0;
}

bool ZemIlsHandler::setNewMsgFormat(const ZemIlsHelper& helper, const ZemIlsAction& action,
                                    const char* newName) {
  if (replacement_ == nullptr) {
    replacement_ = static_cast<PYLMSG_3*>(helper.alloc(sizeof(PYLMSG_3)));
    if (replacement_ == nullptr) {
      trace("Cannot allocate memory for PYLMSG");
      return false;
    }
    // The core only reads the block: what is filled once stays.
    fillFresh(*replacement_);
    // With -1 the format is given by name: ZemIlsCache::getFormatName, too, reads FormatName only
    // for this value.
    replacement_->Format = -1;
  }
  // The block is reused, so the whole field is cleared first: INV copied over ORDER would
  // otherwise read INVER. A null name leaves the field all zeros, and a name that fills it has no
  // terminator.
  std::memset(replacement_->FormatName, 0, sizeof replacement_->FormatName);
  if (newName != nullptr)
    std::memcpy(replacement_->FormatName, newName,
                strnlen(newName, sizeof replacement_->FormatName));
  action.addAction(PYLSACT_FORMAT | PYLSACT_FORMATNAME);
  action.setMsgPointer(replacement_);
  return true;
}

// The buffer is lent with length 0 and the block's present size, which exceeds 8192 once
// keepOutput has had to grow it.
bool ZemIlsHandler::prepareOutput(const ZemIlsHelper& helper, ZemDataBuffer& output) {
  if (output_ == nullptr) {
    output_ = static_cast<char*>(helper.alloc(kFirstOutput));
    if (output_ == nullptr) return false;
    outputSize_ = kFirstOutput;
  }
  zemIlsLend(output, output_, 0, outputSize_);
  return true;
}

bool ZemIlsHandler::keepOutput(const ZemIlsHelper& helper, const ZemDataBuffer& output) {
  // The result already lies in the lent block, so there is nothing to copy.
  if (output.getBuffer() == output_) return true;
  const uint32_t length = output.getDataLen();
  // The larger block is allocated before the old one is freed, so a failure leaves the old block
  // and its size usable. A result of 20000 bytes in a block of 8192 gives a new block of exactly
  // 20000.
  if (outputSize_ < length) {
    char* larger = static_cast<char*>(helper.alloc(length));
    if (larger == nullptr) return false;
    if (output_ != nullptr) helper.free(output_);
    output_ = larger;
    outputSize_ = length;
  }
  // An empty result may come with a null pointer on either side, which memcpy does not accept.
  if (length != 0) std::memcpy(output_, output.getBuffer(), length);
  return true;
}
