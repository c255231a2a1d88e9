// The core's put and get records to and from an exit's message header: the
// fields both transport exits map alike; each exit adds its own put time and
// what it alone keeps.
#pragma once

#include <cstdint>
#include <string>

#include "message_header.h"
#include "pyl/pyl_message.h"
#include "pyl/pyl_options.h"
#include "pyl/pyl_transport.h"

namespace exitcommon {

inline constexpr uint32_t kSubjectArea = sizeof PYLXGETREC::ResultArea;

// Message types as a native receiver sees them.
inline constexpr int32_t kRequest = 1;
inline constexpr int32_t kReply = 2;
inline constexpr int32_t kReport = 4;
inline constexpr int32_t kDatagram = 8;

// A fixed-size name field: up to its first NUL, trailing blanks cut.
std::string fieldText(const char* field, size_t size);

// The first subject of the put options, when there is one that fits the
// get record's result area.
bool firstSubject(const PYLPUTOPT* options, uint32_t& style, std::string& subject);

// The correlation identifier a put stores: the caller's when asked for,
// else the record's identifier (the theme on a core send), unless that is
// only the message identifier the caller chose.
Identifier correlationOf(const PYLPUTOPT* options, const PYLXPUTREC& record);

// The type of a message whose record asks for a reply route.
int32_t messageTypeOf(int32_t replyKind);

bool isZeroId(const Identifier& id);

// What the put options and record give the message's header: identifiers
// (the message identifier only when the options give one), attributes,
// reply-to and type, the first subject. The body is the caller's record.Data.
void takePutFields(const PYLPUTOPT* options, const PYLXPUTREC& record, MessageHeader& message);

// The get record's out fields but lengths, feedback and put time:
// identifiers, attributes, reply-to, format name, the subject style and
// subject in the first result word and the result area, the backout count
// in the second.
void giveGetFields(const MessageHeader& message, PYLXGETREC& record);

// The selection a get asks for: explicit by the options' bits; a receive
// of a theme's responses (use-theme, not any-theme) hands the theme's
// identifier as selector, and its responses carry it as correlation
// identifier.
Selection selectionOf(uint32_t options, const PYLXGETREC& record);

}  // namespace exitcommon
