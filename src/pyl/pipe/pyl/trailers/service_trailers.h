// Service trailers: the private data a service or web exit attaches to a
// message for the exit of the same method on the receiving side. Each is the
// data followed by a text header that a reader finds by stepping back from
// the trailer's end; the trailers of a message form one block behind its
// user data.
#pragma once

#include <cstdint>

#include "pyl/pyl_types.h"
#include "trailers/send_receive_control.h"

namespace pyl {
struct PylTheme;
}

inline constexpr uint32_t PYLST_SIGNATURE = 0x594C5354;  // "YLST"
inline constexpr uint32_t PYLST_V1_HEADER = 24;
inline constexpr uint32_t PYLST_V2_HEADER = 28;
inline constexpr uint32_t PYLST_FIELD_MAX = 0xFFFF;  // a 4-digit length field
inline constexpr uint32_t PYLST_PERSISTENT = 0x1;    // flags of a version 2 header

// Phases of the ordered walk: before and after the code-page conversion.
inline constexpr uint32_t PYLST_PHASE_BEFORE_CONVERSION = 0x200;
inline constexpr uint32_t PYLST_PHASE_AFTER_CONVERSION = 0;

// Flag of a match: the trailer found is persistent.
inline constexpr uint32_t PYLST_MATCH_PERSISTENT = 0x2;

// The lengths the main trailer gives for a received message.
struct PylServiceTrailerLengths {
  uint32_t dataLength;     // user data
  uint32_t trailerLength;  // the service-trailer block behind it
};

// The fields of a receive service record that a walk fills for the exit it
// found a trailer for.
struct PylTrailerMatch {
  uint32_t flags;  // PYLST_MATCH_PERSISTENT
  const char* data;
  uint32_t length;
};

// Send side. Every call takes a connection (or route) handle and returns 1,
// or 0 with the error recorded.

// Appends a copy of the buffer's data (BufLen bytes) to the thread's list of
// trailers waiting for the send.
int32_t pylServiceSetTrailer(HPYL handle, PylSendControl* send, uint32_t method,
                             uint32_t persistent, const PYLBUFFER* buffer);

// The same for a caller whose own trace is shut: while this one's trace is
// shut and the failure trace off, without their set-up on each call.
int32_t pylServiceSetTrailerQuiet(HPYL handle, PylSendControl* send, uint32_t method,
                                  uint32_t persistent, const PYLBUFFER* buffer);

// Whether the trace of setting trailers is shut for good (then setting one
// writes no trace line whoever calls).
bool pylServiceSetTrailerTraceShut();

// Releases the waiting trailers; 0 (nothing recorded) only for a handle that
// leads to no connection.
int32_t pylServiceFreeTrailer(HPYL handle);

// Writes every waiting trailer into the send's block (version 2 for a
// persistent trailer to a target of level 300 or more) and puts the headers
// into the network form.
int32_t pylServiceCreateTrailer(HPYL handle, PylSendControl* send, uint32_t targetLevel);

// Appends one trailer to the send's block, in the thread's service-trailer
// buffer. Data that its header's length field cannot express is refused.
int32_t pylServiceAddTrailer(HPYL handle, PylSendControl* send, uint32_t method, uint32_t version,
                             uint32_t flags, const PYLBUFFER* buffer);

// Converts every header of the send's block to the network form of the
// send's target level.
int32_t pylServiceTrlNormalise(HPYL handle, PylSendControl* send);

// Receive side.

// Copies the service-trailer block of a received message (the receive's
// message buffer, laid out as the lengths say) into the thread's buffer and
// checks the block's last header; the receive's serviceTrailers name the
// copy. The user data stays in the receive's buffer, which holds it for the
// whole receive.
int32_t pylServiceSplitTrailer(HPYL handle, PylReceiveControl* receive,
                               const PylServiceTrailerLengths* lengths);

// The same for data at `received`, which must hold at least the two lengths
// together and may go when the call ends: the user data is copied too (the
// trailer state's receivedData). On success with trailers the area names
// the thread's copy of the block.
int32_t pylServiceParseTrailerBuffer(HPYL handle, const char* received,
                                     const PylServiceTrailerLengths* lengths, PylTrailerArea* area);

// The ordered walk: from *position down to the area's start, localising each
// header once (phase 0x200, below the processed mark) and storing persistent
// trailers in the theme, until the trailer of `method` is found. On a match
// *position is left at the trailer's end, the match record and *data (each
// optional) are set. 1 when the walk found the trailer or reached the
// area's start without finding it.
int32_t pylFindNxtTrailerOnRec(HPYL handle, const PylTrailerArea* area, pyl::PylTheme* theme,
                               uint32_t method, char** position, char** processed, uint32_t phase,
                               PylTrailerMatch* match, const char** data);

// The same, without the trace's set-up while the walk's trace is shut.
int32_t pylFindNxtTrailerOnRecQuiet(HPYL handle, const PylTrailerArea* area, pyl::PylTheme* theme,
                                    uint32_t method, char** position, char** processed,
                                    uint32_t phase, PylTrailerMatch* match, const char** data);

// Whether the ordered walk's trace is shut for good (then a walk writes no
// trace line whoever makes it).
bool pylServiceWalkTraceShut();

// The check of the part already walked, from the upper end down to the
// lower end, localising nothing: a trailer of `method` there is accepted
// only when it is persistent. Every trailer must lie between the two ends.
// 1 or 0.
int32_t pylFindAndValUnOrderedTrailer(HPYL handle, uint32_t method, const char* upper,
                                      const char* lower, PylTrailerMatch* match);

// Walks a received block once to localise its headers and store its
// persistent trailers in the theme. 1 or 0.
int32_t pylParseIncomServTrls(HPYL handle, const PylTrailerArea* area, HTHEME theme);
