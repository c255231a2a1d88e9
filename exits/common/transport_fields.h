// The core's put and get records to and from an exit's message: the fields
// both transport exits map alike. A message type here has msgId, correlId
// (24-byte arrays), expiry, priority, persistence, format, formatName,
// msgType, replyTo, subjectStyle, subject, backoutCount and data; each exit
// adds its own put time and what it alone keeps.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <string>

#include "pyl/pyl_message.h"
#include "pyl/pyl_options.h"
#include "pyl/pyl_transport.h"

namespace exitcommon {

inline constexpr size_t kIdSize = 24;
using Identifier = std::array<uint8_t, kIdSize>;
inline constexpr uint32_t kSubjectArea = sizeof PYLXGETREC::ResultArea;

// Message types as a native receiver sees them.
inline constexpr int32_t kRequest = 1;
inline constexpr int32_t kReply = 2;
inline constexpr int32_t kReport = 4;
inline constexpr int32_t kDatagram = 8;

// A fixed-size name field: up to its first NUL, trailing blanks cut.
std::string fieldText(const char* field, size_t size);

// Copies `from` into a fixed-size field, cut to leave a NUL.
template <size_t N>
void copyField(char (&to)[N], const std::string& from) {
  std::memset(to, 0, N);
  std::memcpy(to, from.data(), std::min(from.size(), N - 1));
}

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

// What the put options and record give the message: data, identifiers (the
// message identifier only when the options give one), attributes, reply-to
// and type, the first subject.
template <class Message>
void takePutFields(const PYLPUTOPT* options, const PYLXPUTREC& record, Message& message) {
  const auto* data = static_cast<const uint8_t*>(record.Data);
  message.data.assign(data, data + record.DataLength);
  if (options && (options->Options & PYLPOPT_MSGID))
    std::memcpy(message.msgId.data(), options->MsgId, kIdSize);
  message.correlId = correlationOf(options, record);
  message.expiry = record.Expiry;
  // Priorities run from 0 to 9; a default (-1) is the lowest.
  message.priority = std::clamp(record.Priority, 0, 9);
  message.persistence = record.Persistence;
  message.format = record.Format;
  message.formatName = fieldText(record.FormatName, PYLXPORT_NAME);
  message.msgType = kDatagram;
  if (record.NativeRoute == 1 || record.RequestFlag1 == 1 || record.RequestFlag2 == 1) {
    message.replyTo = fieldText(record.ReplyTo, PYLXPORT_NAME);
    message.msgType = messageTypeOf(record.ReplyKind);
  }
  firstSubject(options, message.subjectStyle, message.subject);
}

// The get record's out fields but lengths, feedback and put time:
// identifiers, attributes, reply-to, format name, the subject style and
// subject in the first result word and the result area, the backout count
// in the second.
template <class Message>
void giveGetFields(const Message& message, PYLXGETREC& record) {
  std::memcpy(record.MsgId, message.msgId.data(), kIdSize);
  std::memcpy(record.CorrelId, message.correlId.data(), kIdSize);
  record.Expiry = message.expiry;
  record.Priority = message.priority;
  record.MsgType = message.msgType;
  record.Persistence = message.persistence;
  record.Format = message.format;
  copyField(record.ReplyTo, message.replyTo);
  copyField(record.FormatName, message.formatName);
  record.Result1 = message.subjectStyle;
  record.Result2 = static_cast<uint32_t>(message.backoutCount);
  std::memset(record.ResultArea, 0, sizeof record.ResultArea);
  std::memcpy(record.ResultArea, message.subject.data(),
              std::min<size_t>(message.subject.size(), kSubjectArea));
}

// The selection a get asks for: explicit by the options' bits; a receive
// of a theme's responses (use-theme, not any-theme) hands the theme's
// identifier as selector, and its responses carry it as correlation
// identifier. `Selection` has `by` (Any, MsgId, CorrelId) and `id`.
template <class Selection>
Selection selectionOf(uint32_t options, const PYLXGETREC& record) {
  Selection selection;
  std::memcpy(selection.id.data(), record.Selector, kIdSize);
  if (options & PYLGOPT_MSGID)
    selection.by = Selection::By::MsgId;
  else if ((options & PYLGOPT_CORRELID) ||
           ((options & PYLGOPT_USETHEME) && !(options & PYLGOPT_ANYTHEME) &&
            !isZeroId(selection.id)))
    selection.by = Selection::By::CorrelId;
  return selection;
}

}  // namespace exitcommon
