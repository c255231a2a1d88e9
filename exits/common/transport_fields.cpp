#include "transport_fields.h"

#include <algorithm>
#include <cstring>

namespace exitcommon {
namespace {

// Copies `from` into a fixed-size field, cut to leave a NUL.
void copyField(char* to, size_t size, const std::string& from) {
  std::memset(to, 0, size);
  std::memcpy(to, from.data(), std::min(from.size(), size - 1));
}

}  // namespace

std::string fieldText(const char* field, size_t size) {
  std::string text(field, strnlen(field, size));
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

bool firstSubject(const PYLPUTOPT* options, uint32_t& style, std::string& subject) {
  if (!options || !options->pSubjects || options->PSListLength < PYLPSLIST_ONE_SUBJECT_SIZE ||
      options->pSubjects->Count < 1)
    return false;
  const PYLSUBJECT& first = options->pSubjects->Subjects[0];
  if (!first.pSubject || first.SubjectLen > kSubjectArea) return false;
  style = first.SubjectStyle;
  subject.assign(first.pSubject, first.SubjectLen);
  return true;
}

Identifier correlationOf(const PYLPUTOPT* options, const PYLXPUTREC& record) {
  Identifier id{};
  const uint32_t bits = options ? options->Options : 0;
  if (bits & PYLPOPT_CORRELID)
    std::memcpy(id.data(), options->CorrelId, kIdSize);
  else if (!((bits & PYLPOPT_MSGID) &&
             std::memcmp(record.Identifier, options->MsgId, kIdSize) == 0))
    std::memcpy(id.data(), record.Identifier, kIdSize);
  return id;
}

int32_t messageTypeOf(int32_t replyKind) {
  switch (replyKind) {
    case kRequest:
    case kReply:
    case kReport:
      return replyKind;
    default:
      return kDatagram;
  }
}

bool isZeroId(const Identifier& id) {
  // Three words rather than 24 bytes: asked at every put and get.
  static_assert(kIdSize == 3 * sizeof(uint64_t));
  uint64_t words[3];
  std::memcpy(words, id.data(), sizeof words);
  return (words[0] | words[1] | words[2]) == 0;
}

void takePutFields(const PYLPUTOPT* options, const PYLXPUTREC& record, MessageHeader& message) {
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

void giveGetFields(const MessageHeader& message, PYLXGETREC& record) {
  std::memcpy(record.MsgId, message.msgId.data(), kIdSize);
  std::memcpy(record.CorrelId, message.correlId.data(), kIdSize);
  record.Expiry = message.expiry;
  record.Priority = message.priority;
  record.MsgType = message.msgType;
  record.Persistence = message.persistence;
  record.Format = message.format;
  copyField(record.ReplyTo, sizeof record.ReplyTo, message.replyTo);
  copyField(record.FormatName, sizeof record.FormatName, message.formatName);
  record.Result1 = message.subjectStyle;
  record.Result2 = static_cast<uint32_t>(message.backoutCount);
  std::memset(record.ResultArea, 0, sizeof record.ResultArea);
  std::memcpy(record.ResultArea, message.subject.data(),
              std::min<size_t>(message.subject.size(), kSubjectArea));
}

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
