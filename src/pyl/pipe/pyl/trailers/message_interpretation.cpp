// Interpreting a message the application holds: its trailers become the
// message record, the route's workflow and the incoming service trailers.
#include "trailers/message_interpretation.h"

#include <cstring>

#include "core/buffer_blocks.h"
#include "core/core_trace.h"
#include "core/function_ids.h"
#include "core/record_error.h"
#include "core/theme_block.h"
#include "core/thread_context.h"
#include "pylxtra/pyl_error_codes.h"
#include "trailers/extra_reader.h"
#include "trailers/route_trailer.h"
#include "trailers/send_receive_control.h"
#include "trailers/service_trailers.h"

PYL_TRACE_UNIT("PYLPIPE");

namespace pyl {
namespace {

// Releases a block of the connection when the interpretation ends.
class ConnectionBlock {
 public:
  explicit ConnectionBlock(HPYL handle) : handle_(handle) {}
  ~ConnectionBlock() {
    if (data_) pylBufferRelease(handle_, data_);
  }
  ConnectionBlock(const ConnectionBlock&) = delete;
  ConnectionBlock& operator=(const ConnectionBlock&) = delete;
  int32_t allocate(uint32_t size) { return pylBufferAlloc(handle_, 0, size, &data_); }
  char* data() const { return static_cast<char*>(data_); }

 private:
  HPYL handle_;
  void* data_ = nullptr;
};

// The offset of the core block, when user data, service trailers and extra
// part leave room for a core block and the main trailer.
bool coreBlockOffset(const PylSplitInfo& split, uint32_t length, uint32_t* offset) {
  const uint64_t front = uint64_t{split.userLength} + split.serviceLength + split.extraLength;
  if (length < PYL_MAIN_TRAILER_SIZE || front >= length - PYL_MAIN_TRAILER_SIZE) return false;
  *offset = static_cast<uint32_t>(front);
  return true;
}

// Puts bytes into a caller's buffer; one too small is replaced by an
// application block of the thread (a library block it held is released).
int32_t fillBuffer(PYLBUFFER& buffer, const char* data, uint32_t length) {
  if (length > buffer.BufLen || (length && !buffer.pBuffer)) {
    void* block = nullptr;
    if (!pylBufferAlloc(0, PYL_BLOCK_CONTEXT | PYL_BLOCK_APPLICATION, length, &block)) return 0;
    if ((buffer.Status & PYLBUFFER_LIBRARY) && buffer.pBuffer) pylBufferRelease(0, buffer.pBuffer);
    buffer = PYLBUFFER{PYLBUFFER_LIBRARY, length, block};
  }
  if (length) std::memcpy(buffer.pBuffer, data, length);
  return 1;
}

void copyTrailerFields(const PylMsgTrailer& trailer, PYLMSG& output) {
  output.MsgType = trailer.msgType;
  output.Persistence = trailer.persistence;
  output.Feedback = trailer.feedback;
  output.CodePage = trailer.codePage;
  output.Encoding = trailer.encoding;
  output.Format = trailer.format;
  std::memset(output.FormatName, 0, sizeof output.FormatName);
  std::memcpy(output.FormatName, trailer.formatName,
              strnlen(trailer.formatName, sizeof output.FormatName));
  output.TimeStamp = PYLTIMESTAMP{trailer.seconds, trailer.millis};
  output.MsgLen = static_cast<int32_t>(trailer.userLength);
}

int32_t invalidTrailer() {
  PYL_RECORD_CORE_ERROR(PYLRC_INVALID_TRAILER, 1, PYLETYPE_ERROR, "Invalid message trailer");
  return 0;
}

}  // namespace
}  // namespace pyl

using namespace pyl;

int32_t pylRetrieveDetails(HPYL handle, uint32_t options, const char* message, uint32_t length,
                           const PylSplitInfo* split, const PYLMSG* callerMessage,
                           PylInterpretation* result) {
  PYL_CORE_FUNCTION(fid::RetrieveDetails, "hPyl=%X options=%X length=%u", handle, options, length);
  if (!message || !split || !callerMessage || !result) PYL_RETURN(0);
  uint32_t offset = 0;
  if (!coreBlockOffset(*split, length, &offset)) PYL_RETURN(invalidTrailer());
  ConnectionBlock copy(handle);
  const uint32_t coreLength = length - offset - PYL_MAIN_TRAILER_SIZE;
  if (!copy.allocate(coreLength)) PYL_RETURN(0);
  std::memcpy(copy.data(), message + offset, coreLength);

  PylSplitRecord core{split->userLength, split->trailerFlags, copy.data(), coreLength, 0, 0, 0, 0};
  if (!pylCoreParseTrailer(handle, &core)) PYL_RETURN(0);
  const PYLWFLOW_5* workflow = nullptr;
  if (core.routeTrailerLength) {
    const char* route = core.coreBlock + core.msgTrailerLength + core.eteTrailerLength;
    if (!pylRouteGetWorkflow(handle, route, core.routeTrailerLength, &result->workflow, core.code))
      PYL_RETURN(0);
    workflow = static_cast<const PYLWFLOW_5*>(result->workflow.pBuffer);
    result->status |= PYLINTERPRET_WORKFLOW;
  }
  const bool services = result->version > 1 && split->serviceLength != 0;
  PylTrailerArea area{};
  if (services) {
    const PylServiceTrailerLengths lengths{split->userLength, split->serviceLength};
    if (!pylServiceParseTrailerBuffer(handle, message, &lengths, &area)) PYL_RETURN(0);
  }
  uint8_t themeId[PYL_ID_SIZE];
  uint32_t themeFlags = 0;
  if (!pylRetrieveMessage(handle, &core, message, split, callerMessage, &result->message, themeId,
                          &themeFlags))
    PYL_RETURN(0);
  result->status |= PYLINTERPRET_MESSAGE;
  if (options & PYLINTERPRET_THEME) {
    if (!pylRetrieveTheme(handle, &core, &result->message, workflow, themeId, themeFlags,
                          &result->theme))
      PYL_RETURN(0);
    result->status |= PYLINTERPRET_THEME_BUILT;
  }
  // Without a theme there is nothing to attach the trailers to.
  if (services && result->theme && !pylParseIncomServTrls(handle, &area, result->theme)) {
    // A theme built here is nobody's until the call succeeds.
    if (result->status & PYLINTERPRET_THEME_BUILT) {
      pylThemeClose(pylContextAccess(), result->theme);
      result->theme = 0;
      result->status &= ~PYLINTERPRET_THEME_BUILT;
    }
    PYL_RETURN(0);
  }
  PYL_RETURN(1);
}

int32_t pylRetrieveMessage(HPYL handle, const PylSplitRecord* core, const char* message,
                           const PylSplitInfo* split, const PYLMSG* callerMessage, PYLMSG* output,
                           uint8_t* themeId, uint32_t* themeFlags) {
  PYL_CORE_FUNCTION(fid::RetrieveMessage, "hPyl=%X", handle);
  output->Priority = callerMessage->Priority;
  output->Expiry = callerMessage->Expiry;
  std::memcpy(output->MsgId, callerMessage->MsgId, PYL_ID_SIZE);
  std::memcpy(output->CorrelId, callerMessage->CorrelId, PYL_ID_SIZE);
  std::memcpy(themeId, callerMessage->CorrelId, PYL_ID_SIZE);

  PylMsgTrailer trailer{};
  if (!pylCoreGetMsgInfo(handle, core->coreBlock, core->msgTrailerLength, &trailer, core->code))
    PYL_RETURN(0);
  if (trailer.userLength != split->userLength) PYL_RETURN(invalidTrailer());
  copyTrailerFields(trailer, *output);
  *themeFlags = trailer.themeFlags;
  if (!fillBuffer(output->MsgBuffer, message, split->userLength)) PYL_RETURN(0);

  // The extra part must hold what the content flags announce, in order.
  ExtraReader extra(message + split->userLength + split->serviceLength, split->extraLength);
  const uint32_t flags = trailer.contentFlags;
  if (flags & PYLCONTENT_TAG) {
    const char* tag = extra.take(trailer.tagLength);
    if (!tag) PYL_RETURN(invalidTrailer());
    if (!fillBuffer(output->TagBuffer, tag, trailer.tagLength)) PYL_RETURN(0);
    output->TagLen = static_cast<int32_t>(trailer.tagLength);
  }
  const struct {
    uint32_t flag;
    uint8_t* target;
  } ids[] = {{PYLCONTENT_MSG_ID, output->MsgId},
             {PYLCONTENT_CORREL_ID, output->CorrelId},
             {PYLCONTENT_THEME_ID, themeId}};
  for (const auto& id : ids) {
    if (!(flags & id.flag)) continue;
    const char* part = extra.take(PYL_ID_SIZE);
    if (!part) PYL_RETURN(invalidTrailer());
    std::memcpy(id.target, part, PYL_ID_SIZE);
  }
  PYL_RETURN(1);
}
