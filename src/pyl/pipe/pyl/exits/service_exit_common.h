// Pieces the send and the receive passes of the service exits share.
#pragma once

#include <cstdint>

#include "core/buffer_blocks.h"
#include "core/record_error.h"
#include "core/thread_context.h"
#include "pyl/pyl_message.h"
#include "pyl/pyl_options.h"
#include "pyl/pyl_service_exit.h"
#include "pyl/pyl_types.h"

namespace pyl {

struct PylExitNode;

// Node state bit: the exit's receive function ran in this pass.
inline constexpr uint32_t PYLXNODE_CALLED = 0x4;

// The entry of the security definition for the method, or null. The walk
// stays inside the definition's own length.
PYLSECHDR* findSecurityHeaderIn(PYLSECDEF& definition, int32_t method);
// Inline for the usual call, which has no definition: every exit call asks.
inline PYLSECHDR* findSecurityHeader(PYLSECDEF* definition, int32_t method) {
  return definition ? findSecurityHeaderIn(*definition, method) : nullptr;
}

// The message and tag of a send or a receive, as actions replace them.
struct PylDataFields {
  uint32_t& msgBufferSize;
  void*& msgBuffer;
  uint32_t& msgLength;
  uint32_t& tagBufferSize;
  void*& tagBuffer;
  uint32_t& tagLength;
};

// The texts of failed checks, by position 1 to 4.
struct PylActionTexts {
  const char* length;
  const char* buffer;
  const char* tagLength;
  const char* tagBuffer;
};

// Points the copy's buffer fields at the data the fields hold now. Inline:
// every exit call refreshes the copy.
inline void refreshMessageCopy(PYLMSG_3& copy, const PylDataFields& fields) {
  copy.MsgBuffer.BufLen = fields.msgBufferSize;
  copy.MsgBuffer.pBuffer = fields.msgBuffer;
  copy.MsgLen = static_cast<int32_t>(fields.msgLength);
  copy.TagBuffer.BufLen = fields.tagBufferSize;
  copy.TagBuffer.pBuffer = fields.tagBuffer;
  copy.TagLen = static_cast<int32_t>(fields.tagLength);
}

inline constexpr uint32_t PYLSACT_DATA_FIELDS =
    PYLSACT_MSGBUFFER | PYLSACT_MSGLEN | PYLSACT_TAGBUFFER | PYLSACT_TAGLEN;

// Actions 0x2, 0x1, 0x8 and 0x4 in that order; each failed check is
// recorded and keeps the old value. False when any failed.
bool applyDataActionsInFull(const PYLSERVACT_2& actions, const PylDataFields& fields,
                            const PylActionTexts& texts);
// The same; inline for the usual exit, which asks none of them and leaves
// lengths within their buffers (the checks that remain then pass).
inline bool applyDataActions(const PYLSERVACT_2& actions, const PylDataFields& fields,
                             const PylActionTexts& texts) {
  if (!(actions.Actions & PYLSACT_DATA_FIELDS) && fields.msgLength <= fields.msgBufferSize &&
      fields.tagLength <= fields.tagBufferSize)
    return true;
  return applyDataActionsInFull(actions, fields, texts);
}

// Actions 0x10000 to 0x400000 into both message definitions; a missing or
// foreign record fails at the position. True when nothing was asked.
bool applyMessageFieldActionsInFull(const PYLSERVACT_2& actions, int32_t position,
                                    PYLMSG_3* message, PYLMSG_3* copy);
inline bool applyMessageFieldActions(const PYLSERVACT_2& actions, int32_t position,
                                     PYLMSG_3* message, PYLMSG_3* copy) {
  return !(actions.Actions & PYLSACT_MESSAGE_FIELDS) ||
         applyMessageFieldActionsInFull(actions, position, message, copy);
}

// Action 0x80: stores the data under the exit's method. False when it failed.
bool storeExitDataInFull(const PYLSERVACT_2& actions, HPYLILS* handle, int32_t method,
                         int32_t position, const char* text);
inline bool storeExitData(const PYLSERVACT_2& actions, HPYLILS* handle, int32_t method,
                          int32_t position, const char* text) {
  return !(actions.Actions & PYLSACT_ILSDATA) ||
         storeExitDataInFull(actions, handle, method, position, text);
}

// Looks up data stored for the exit (type, method) into the four fields;
// a missing entry is no failure. The buffer keeps the copy alive.
void retrieveExitData(HPYLILS handle, uint32_t exitType, int32_t method, PYLBUFFER& buffer,
                      uint32_t& present, uint32_t& length, void*& data, uint32_t& word);

// A library buffer filled by a look-up, released with the scope.
class ScopedLibraryBuffer {
 public:
  ScopedLibraryBuffer() = default;
  // Inline: most look-ups fill nothing, and every exit call has a few.
  ~ScopedLibraryBuffer() {
    if (buffer_.Status & PYLBUFFER_LIBRARY) releaseDescriptorBlock(buffer_);
  }
  ScopedLibraryBuffer(const ScopedLibraryBuffer&) = delete;
  ScopedLibraryBuffer& operator=(const ScopedLibraryBuffer&) = delete;
  PYLBUFFER& get() { return buffer_; }

 private:
  PYLBUFFER buffer_{};
};

// The level 4 (or 3) workflow copy of a pass, built on first use.
class PassWorkflowCopy {
 public:
  explicit PassWorkflowCopy(HPYL handle, uint32_t version = 4)
      : handle_(handle), version_(version) {}
  // Inline: most passes build no copy.
  ~PassWorkflowCopy() {
    if (copy_) pylBufferRelease(handle_, copy_);
  }
  PassWorkflowCopy(const PassWorkflowCopy&) = delete;
  PassWorkflowCopy& operator=(const PassWorkflowCopy&) = delete;
  // The copy, built from the workflow when missing; null after a failure.
  void* get(const PYLWFLOW_5* workflow, bool& failed);

 private:
  HPYL handle_;
  uint32_t version_;
  void* copy_ = nullptr;
};

// The version 2 forms a level 3 exit gets, built once per pass; the message
// form is refreshed before each call.
class Level3Forms {
 public:
  explicit Level3Forms(HPYL handle) : workflow_(handle, 3) {}
  // Builds the forms on the first call; false when the workflow copy failed.
  bool prepare(const PYLPUTOPT* put, const PYLGETOPT* get, const void* format,
               const PYLWFLOW_5* workflow);
  PYLPUTOPT_2* putOptions() { return hasPut_ ? &put_ : nullptr; }
  PYLGETOPT_2* getOptions() { return hasGet_ ? &get_ : nullptr; }
  PYLMSGFMTDTL* format() { return hasFormat_ ? &format_ : nullptr; }
  void* workflow() { return workflowCopy_; }
  // The message copy in its version 2 form, as it is now.
  PYLMSG_2* message(const PYLMSG_3& copy);

 private:
  PassWorkflowCopy workflow_;
  bool prepared_ = false;
  bool hasPut_ = false, hasGet_ = false, hasFormat_ = false;
  // Filled when first used: most passes call no level 3 exit.
  PYLPUTOPT_2 put_;
  PYLGETOPT_2 get_;
  PYLMSGFMTDTL format_;
  PYLMSG_2 message_;
  void* workflowCopy_ = nullptr;
};

// Clears what an exit's call (or a look-up for it) left recorded. A status
// without a Status bit holds no recorded error, and nothing is then written:
// every exit call ends here.
inline void clearErrorsOfExitCall(PylThreadContext* context) {
  if (context &&
      (context->errorStatus.Status || (context->errorInfo.Status && !context->errorActionFlag)))
    clearRecordedErrors(*context);
}

// The library name of an exit, for traces.
const char* exitName(const PylExitNode& node);

}  // namespace pyl
