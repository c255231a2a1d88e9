// The message data on its way between the caller's buffers and the
// transport: code-page conversion on send and receive, the thread's local
// buffer, the buffer of a get that did not fit, returning the received data
// and tag to the caller, and transport advisories.
#pragma once

#include <cstdint>

#include "pyl/pyl_types.h"
#include "trailers/send_receive_control.h"

struct PYLMSG;
struct PYLXGETREC;

// Where a get may put a message that did not fit.
struct PylGetBuffer {
  int32_t limit;  // the caller's buffer size; -1: the library may allocate
  void* block;    // data pointer of the library block held, or null
  void* buffer;   // out: where to get into
  uint32_t size;  // out: its size
};

// Converts the data of a send from the connection's code page into the
// interchange code page when its first route wants another one; the send
// then refers to the thread's translation buffer. 1 or 0.
int32_t pylTranslateSndMessage(HPYL handle, PylSendControl* send, const PYLMSG* unused);

// Converts received data that was sent in the interchange code page into
// the connection's code page, in place in the receive's buffer. 1 or 0.
int32_t pylTranslateRcvMessage(HPYL handle, PylReceiveControl* receive, const PYLMSG* unused);

// Copies the send's message data into the thread's local buffer, grown to at
// least size bytes, and returns it; 1 or 0.
int32_t pylCoreLocalBuffer(HPYL handle, const PylSendControl* send, uint32_t size, void** buffer);

// Finds room for a get that needs `needed` bytes for a message of
// `msgLength` user bytes: a new application block without a limit (the
// held library block is released), the thread's local buffer when the
// message fits the limit, else 0 without a recorded error (the transport's
// stands).
int32_t pylCoreHandleTruncated(HPYL handle, PylGetBuffer* record, uint32_t needed,
                               uint32_t msgLength);

// Hands the received data and tag to the caller's message definition: into
// the caller's buffers when they are large enough, else into application
// blocks when the caller lets the library allocate; otherwise the length
// needed goes into MsgLen or TagLen and 0 comes back. The receive's own
// blocks are released once their contents were returned.
int32_t pylCoreReturnMessage(HPYL handle, PylReceiveControl* receive, PYLMSG* message);

// Writes a transport advisory (the text the get returned) to the system log.
int32_t pylCoreHandleAdvisory(HPYL handle, const PYLXGETREC* advisory);

namespace pyl {
struct PylConnection;
struct PylTrailerState;
// The connection's own code page; 0 for none.
int32_t connectionCodePage(const PylConnection& connection);
// The trailer state of the thread that owns the handle's connection, with
// the error recorded when the handle leads nowhere.
PylTrailerState* handleTrailerState(HPYL handle, PylConnection** connection = nullptr);
}  // namespace pyl
