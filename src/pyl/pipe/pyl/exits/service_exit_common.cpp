#include "exits/service_exit_common.h"

#include <cstddef>
#include <cstring>

#include "core/buffer_blocks.h"
#include "core/core_trace.h"
#include "core/exit_registry.h"
#include "core/ils_data.h"
#include "core/record_error.h"
#include "pylxtra/pyl_error_codes.h"
#include "workflow/workflow.h"

PYL_TRACE_UNIT("PYLPIPE");

namespace pyl {
namespace {

constexpr uint32_t kMaxTagLength = 0xFFFF;

void recordActionError(int32_t position, const char* text) {
  PYL_RECORD_ERROR(PYLRC_INVALID_PARAMETER, PYLOPTYPE_PYL, PYLRC_INVALID_PARAMETER, position,
                   PYLETYPE_API, text);
}

// A buffer may replace the current one when it can hold `length` bytes.
bool bufferFits(const PYLBUFFER& buffer, uint32_t length) {
  if (buffer.BufLen != 0 && !buffer.pBuffer) return false;
  return buffer.BufLen >= length;
}

}  // namespace

PYLSECHDR* findSecurityHeaderIn(PYLSECDEF& definition, int32_t method) {
  auto* base = reinterpret_cast<char*>(&definition);
  const uint32_t total = definition.Length;
  uint32_t offset = sizeof(PYLSECDEF);
  for (uint32_t i = 0; i < definition.Count; ++i) {
    if (offset > total || total - offset < sizeof(PYLSECHDR)) return nullptr;
    auto* header = reinterpret_cast<PYLSECHDR*>(base + offset);
    if (header->Method == static_cast<uint32_t>(method)) return header;
    const uint64_t padded = (uint64_t{header->DataLength} + 3) & ~uint64_t{3};
    const uint64_t next = uint64_t{offset} + sizeof(PYLSECHDR) + padded;
    if (next > total) return nullptr;
    offset = static_cast<uint32_t>(next);
  }
  return nullptr;
}

bool applyDataActionsInFull(const PYLSERVACT_2& actions, const PylDataFields& fields,
                            const PylActionTexts& texts) {
  PYL_TRACE_FUNCTION("actions=%X", actions.Actions);
  bool ok = true;
  bool bufferTaken = !(actions.Actions & PYLSACT_MSGBUFFER);
  if (actions.Actions & PYLSACT_MSGLEN) {
    PYL_TRACE_NOTE("New Message Length:[%d]", actions.MsgLen);
    if (actions.MsgLen < 0) {
      recordActionError(1, texts.length);
      ok = false;
    } else {
      fields.msgLength = static_cast<uint32_t>(actions.MsgLen);
    }
  }
  if (actions.Actions & PYLSACT_MSGBUFFER) {
    if (!bufferFits(actions.MsgBuffer, fields.msgLength)) {
      recordActionError(2, texts.buffer);
      ok = false;
    } else {
      fields.msgBuffer = actions.MsgBuffer.pBuffer;
      fields.msgBufferSize = actions.MsgBuffer.BufLen;
      bufferTaken = true;
    }
  }
  if (actions.Actions & PYLSACT_TAGLEN) {
    PYL_TRACE_NOTE("New Tag Length:[%d]", actions.TagLen);
    const auto tagLength = static_cast<uint32_t>(actions.TagLen);
    const int64_t sum = int64_t{actions.TagLen} + int64_t{fields.msgLength};
    if (tagLength > kMaxTagLength || sum > INT32_MAX) {
      recordActionError(3, texts.tagLength);
      ok = false;
    } else {
      fields.tagLength = tagLength;
    }
  }
  if (actions.Actions & PYLSACT_TAGBUFFER) {
    if (!bufferFits(actions.TagBuffer, fields.tagLength)) {
      recordActionError(4, texts.tagBuffer);
      ok = false;
    } else {
      fields.tagBuffer = actions.TagBuffer.pBuffer;
      fields.tagBufferSize = actions.TagBuffer.BufLen;
    }
  }
  // A length beyond the buffer the message keeps would be read past its end.
  if (ok && bufferTaken && fields.msgLength > fields.msgBufferSize) {
    recordActionError(1, texts.length);
    ok = false;
  }
  if (ok && fields.tagLength > fields.tagBufferSize) {
    recordActionError(3, texts.tagLength);
    ok = false;
  }
  return ok;
}

bool applyMessageFieldActionsInFull(const PYLSERVACT_2& actions, int32_t position,
                                    PYLMSG_3* message, PYLMSG_3* copy) {
  PYL_TRACE_FUNCTION("actions=%X", actions.Actions);
  const uint32_t wanted = actions.Actions & PYLSACT_MESSAGE_FIELDS;
  if (!wanted) return true;
  const PYLMSG_3* from = actions.pMessage;
  if (!from || from->Signature != PYLMSG_SIGNATURE || from->Version != PYLMSG_VERSION_3) {
    recordActionError(position, "Invalid Signature/Version on user ILS's PYLMSG structure");
    return false;
  }
  for (PYLMSG_3* to : {message, copy}) {
    if (wanted & PYLSACT_PRIORITY) to->Priority = from->Priority;
    if (wanted & PYLSACT_PERSISTENCE) to->Persistence = from->Persistence;
    if (wanted & PYLSACT_FORMAT) to->Format = from->Format;
    if (wanted & PYLSACT_EXPIRY) to->Expiry = from->Expiry;
    if (wanted & PYLSACT_MSG_CODEPAGE) to->CodePage = from->CodePage;
    if (wanted & PYLSACT_ENCODING) to->Encoding = from->Encoding;
    if (wanted & PYLSACT_FORMATNAME) {
      std::memcpy(to->FormatName, from->FormatName, sizeof to->FormatName);
      to->FormatName[sizeof to->FormatName - 1] = '\0';
    }
  }
  if (wanted & PYLSACT_PRIORITY) PYL_TRACE_NOTE("New Msg Priority:[%d]", from->Priority);
  if (wanted & PYLSACT_PERSISTENCE) PYL_TRACE_NOTE("New Msg Persistence:[%d]", from->Persistence);
  if (wanted & PYLSACT_FORMAT) PYL_TRACE_NOTE("New Msg Format:[%d]", from->Format);
  if (wanted & PYLSACT_EXPIRY) PYL_TRACE_NOTE("New Msg Expiry:[%d]", from->Expiry);
  if (wanted & PYLSACT_MSG_CODEPAGE) PYL_TRACE_NOTE("New Msg CodePage:[%d]", from->CodePage);
  if (wanted & PYLSACT_ENCODING) PYL_TRACE_NOTE("New Msg Encoding:[%d]", from->Encoding);
  if (wanted & PYLSACT_FORMATNAME) PYL_TRACE_NOTE("New Msg FormatName:[%s]", message->FormatName);
  return true;
}

bool storeExitDataInFull(const PYLSERVACT_2& actions, HPYLILS* handle, int32_t method,
                         int32_t position, const char* text) {
  if (!(actions.Actions & PYLSACT_ILSDATA)) return true;
  if (actions.ILSData.BufLen != 0 && !actions.ILSData.pBuffer) {
    recordActionError(position, text);
    return false;
  }
  if (!handle) return true;
  return pylILSDataStore(handle, PYLXTYPE_SERVICE, static_cast<uint32_t>(method), &actions.ILSData,
                         actions.ILSWord) != 0;
}

void retrieveExitData(HPYLILS handle, uint32_t exitType, int32_t method, PYLBUFFER& buffer,
                      uint32_t& present, uint32_t& length, void*& data, uint32_t& word) {
  present = length = word = 0;
  data = nullptr;
  if (!handle) return;
  uint32_t dataWord = 0;
  if (pylILSDataRetrieve(handle, exitType, static_cast<uint32_t>(method), &buffer, &dataWord)) {
    present = 1;
    length = buffer.BufLen;
    data = buffer.pBuffer;
    word = dataWord;
  }
}

void* PassWorkflowCopy::get(const PYLWFLOW_5* workflow, bool& failed) {
  failed = false;
  if (copy_ || !workflow) return copy_;
  if (!pylCoreBuildWFlow(handle_, workflow, version_, &copy_)) {
    copy_ = nullptr;
    failed = true;
  }
  return copy_;
}

// The version 2 records are leading parts of the current ones.
static_assert(offsetof(PYLPUTOPT, ErrorProfile) + sizeof PYLPUTOPT_2::ErrorProfile ==
              offsetof(PYLPUTOPT, PSOptions));
static_assert(offsetof(PYLGETOPT, ErrorProfile) + sizeof PYLGETOPT_2::ErrorProfile ==
              offsetof(PYLGETOPT, SubjectStyle));
static_assert(offsetof(PYLMSG, FormatName) + sizeof PYLMSG_2::FormatName ==
              offsetof(PYLMSG, SubjectName));
// The message form is copied whole, with nothing left unwritten.
static_assert(sizeof(PYLMSG_2) == offsetof(PYLMSG, SubjectName));

bool Level3Forms::prepare(const PYLPUTOPT* put, const PYLGETOPT* get, const void* format,
                          const PYLWFLOW_5* workflow) {
  if (prepared_) return true;
  if (put) {
    put_ = PYLPUTOPT_2{};
    std::memcpy(&put_, put, offsetof(PYLPUTOPT, PSOptions));
    put_.Version = 2;
    hasPut_ = true;
  }
  if (get) {
    get_ = PYLGETOPT_2{};
    std::memcpy(&get_, get, offsetof(PYLGETOPT, SubjectStyle));
    get_.Version = 2;
    hasGet_ = true;
  }
  if (format) {
    // Without the trailing reporting word.
    format_ = PYLMSGFMTDTL{};
    std::memcpy(&format_, format, offsetof(PYLMSGFMTDTL, EteReport));
    format_.Version = 2;
    hasFormat_ = true;
  }
  bool failed = false;
  workflowCopy_ = workflow_.get(workflow, failed);
  prepared_ = !failed;
  return prepared_;
}

PYLMSG_2* Level3Forms::message(const PYLMSG_3& copy) {
  std::memcpy(&message_, &copy, offsetof(PYLMSG, SubjectName));
  message_.Version = 2;
  return &message_;
}

const char* exitName(const PylExitNode& node) { return node.instance ? node.instance->name : ""; }

}  // namespace pyl
