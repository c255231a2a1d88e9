#include "errors/action_put.h"

#include <algorithm>
#include <cstring>

#include "checks_profiles/parameter_checks.h"
#include "checks_profiles/profiles.h"
#include "checks_profiles/record_migration.h"
#include "core/buffer_blocks.h"
#include "core/call_gate.h"
#include "core/core_trace.h"
#include "core/handle_table.h"
#include "core/text_fields.h"
#include "core/theme_block.h"
#include "core/thread_context.h"
#include "trailers/trailer_block.h"

PYL_TRACE_UNIT("PYLPIPE");

namespace pyl {
namespace {

bool isNone(const uint8_t (&id)[PYL_ID_SIZE]) {
  return std::all_of(std::begin(id), std::end(id), [](uint8_t byte) { return byte == 0; });
}

// The version 3 defaults of a message the action builds itself.
void defaultMessage(PYLMSG& message) {
  message = PYLMSG{};
  message.Signature = PYLMSG_SIGNATURE;
  message.Version = PYLMSG_VERSION_3;
  for (int32_t* field : {&message.Priority, &message.Persistence, &message.Format,
                         &message.Feedback, &message.Expiry, &message.CodePage, &message.Encoding})
    *field = PYL_FROM_PROFILE;
  message.BackoutCount = -1;
}

PYLBUFFER lent(void* data, int32_t length) {
  return PYLBUFFER{0, length > 0 ? static_cast<uint32_t>(length) : 0, data};
}

}  // namespace

ActionPut::ActionPut(HPYL handle, const PYLCALLRECORD& record, const ActionData& data,
                     const char* note)
    : handle_(handle), record_(record) {
  PYL_TRACE_FUNCTION_NO_ARGS();
  if (record.ReportMessage) {
    PYL_TRACE_NOTE("Using Message data from API");
    migrateMessage(*record.ReportMessage, message_);
  } else {
    PYL_TRACE_NOTE("%s", note);
    defaultMessage(message_);
    message_.MsgLen = data.messageLength;
    message_.MsgBuffer = lent(data.message, data.messageLength);
    message_.TagLen = data.tagLength;
    message_.TagBuffer = lent(data.tag, data.tagLength);
    copyField(message_.FormatName, record.FormatName);
    std::memcpy(message_.MsgId, record.MsgId, PYL_ID_SIZE);
    std::memcpy(message_.CorrelId, record.CorrelId, PYL_ID_SIZE);
  }
  control_.pMessage = &message_;
  control_.pPutOptions = &options_;
  control_.pSync = record.FailedSync;
}

ActionPut::~ActionPut() {
  for (void* block : profileBlocks_)
    if (block) pylBufferRelease(handle_, block);
}

void ActionPut::setOptions(uint32_t options, const char (&apiProfile)[PYL_PROFILE_NAME_SIZE],
                           const PylTheme* theme) {
  options_.Signature = PYLPUTOPT_SIGNATURE;
  options_.Version = PYLOPT_VERSION_3;
  options_.Options = options;
  copyField(options_.APIProfile, apiProfile);
  if (!isNone(message_.MsgId)) {
    options_.Options |= PYLPOPT_MSGID;
    std::memcpy(options_.MsgId, message_.MsgId, PYL_ID_SIZE);
  }
  const bool themeId = theme && std::memcmp(message_.CorrelId, theme->themeId, PYL_ID_SIZE) == 0;
  if (!isNone(message_.CorrelId) && !themeId) {
    options_.Options |= PYLPOPT_CORRELID;
    std::memcpy(options_.CorrelId, message_.CorrelId, PYL_ID_SIZE);
  }
  const PYLERRMSGDATA& data = record_.MessageData;
  message_.Persistence = data.Persistence;
  message_.Priority = data.Priority;
  message_.Expiry = data.Expiry;
  message_.Format = data.Format;
  copyField(message_.FormatName, data.FormatName);
  if (record_.DisallowedActions & PYLDISALLOW_TRANSFORM) options_.Options |= PYLPOPT_NOXFORM;
}

bool ActionPut::check(HTHEME theme, PYLSERVICE* service) {
  theme_ = theme;
  control_.hTheme = theme;
  control_.phTheme = &theme_;
  const bool profiled = pylProfileOnPut(handle_, &control_);
  // What the put profile supplied is released with the action, whatever
  // the message refers to by then.
  if (control_.Flags & PYLPUTCTL_PROFILE_MSG)
    profileBlocks_[0] = control_.WorkMessage.MsgBuffer.pBuffer;
  if (control_.Flags & PYLPUTCTL_PROFILE_TAG)
    profileBlocks_[1] = control_.WorkMessage.TagBuffer.pBuffer;
  if (!profiled) return false;
  return pylCheckPutParms(handle_, service, &control_, PYL_ERROR_ACTION_THEME_DEFAULTS) != 0;
}

void alignFormat(PYLMSG& message) {
  if (message.Format != PYLFMT_BY_NAME) {
    char name[PYL_FORMAT_NAME + 1];
    numberedFormatName(message.Format, name);
    copyField(message.FormatName, name);
  } else if (const int32_t number = formatFromName(message.FormatName); number != -1) {
    message.Format = number;
  }
}

ActionTheme::ActionTheme(HPYL handle, PylThreadContext& context) : context_(context) {
  PylTheme* created = nullptr;
  if (pylThemeAccess(handle, PYLTHEME_ALLOCATE, 0, &created)) theme_ = handleOf(created);
}

ActionTheme::~ActionTheme() {
  PylTheme* theme = block();
  if (!theme) return;
  if (lent_ && theme->responseWorkflow == lent_) theme->responseWorkflow = nullptr;
  pylThemeRelease(&context_, theme_);
}

PylTheme* ActionTheme::block() const { return handleBlock<PylTheme>(theme_, PYL_THEME_SIGNATURE); }

void ActionTheme::lendResponseWorkflow(PYLWFLOW_5* workflow) {
  if (PylTheme* theme = block()) {
    theme->responseWorkflow = workflow;
    lent_ = workflow;
  }
}

}  // namespace pyl
