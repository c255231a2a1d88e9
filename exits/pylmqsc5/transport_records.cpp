#include "transport_records.h"

#include <algorithm>
#include <cstring>

#include "message_ids.h"
#include "oslayer/clock.h"

namespace mqsc {
namespace {

constexpr uint32_t kSubjectArea = sizeof PYLXGETREC::ResultArea;

template <size_t N>
void copyName(char (&to)[N], const std::string& from) {
  std::memset(to, 0, N);
  std::memcpy(to, from.data(), std::min(from.size(), N - 1));
}

void keepSubject(const PYLPUTOPT* options, MessageRecord& message) {
  if (!options || !options->pSubjects || options->PSListLength < PYLPSLIST_ONE_SUBJECT_SIZE ||
      options->pSubjects->Count < 1)
    return;
  const PYLSUBJECT& first = options->pSubjects->Subjects[0];
  if (!first.pSubject || first.SubjectLen > kSubjectArea) return;
  message.subjectStyle = first.SubjectStyle;
  message.subject.assign(first.pSubject, first.SubjectLen);
}

// The caller's correlation identifier when asked for, else the record's
// identifier (the theme on a core send), unless that is only the message
// identifier the caller chose.
MessageId correlationOf(const PYLPUTOPT* options, const PYLXPUTREC& record) {
  MessageId id{};
  const uint32_t bits = options ? options->Options : 0;
  if (bits & PYLPOPT_CORRELID)
    std::memcpy(id.data(), options->CorrelId, kIdSize);
  else if (!((bits & PYLPOPT_MSGID) &&
             std::memcmp(record.Identifier, options->MsgId, kIdSize) == 0))
    std::memcpy(id.data(), record.Identifier, kIdSize);
  return id;
}

}  // namespace

std::string fieldText(const char* field, size_t size) {
  std::string text(field, strnlen(field, size));
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

MessageRecord messageOfPut(const PYLPUTOPT* options, const PYLXPUTREC& record) {
  MessageRecord message;
  const auto* data = static_cast<const uint8_t*>(record.Data);
  message.data.assign(data, data + record.DataLength);
  const uint32_t bits = options ? options->Options : 0;
  if (bits & PYLPOPT_MSGID) std::memcpy(message.msgId.data(), options->MsgId, kIdSize);
  if (isZero(message.msgId)) message.msgId = newMessageId();
  message.correlId = correlationOf(options, record);
  message.expiry = record.Expiry;
  // Priorities run from 0 to 9; a default (-1) is the lowest.
  message.priority = std::clamp(record.Priority, 0, 9);
  message.persistence = record.Persistence;
  message.format = record.Format;
  message.formatName = fieldText(record.FormatName, PYLXPORT_NAME);
  if (record.NativeRoute == 1 || record.RequestFlag1 == 1 || record.RequestFlag2 == 1) {
    message.msgType = record.ReplyKind;
    message.replyTo = fieldText(record.ReplyTo, PYLXPORT_NAME);
  }
  keepSubject(options, message);
  message.putMillis = osl::wallClockMillis();
  return message;
}

void fillGetRecord(const MessageRecord& message, uint32_t length, PYLXGETREC& record) {
  record.DataLength = length;
  record.MessageLength = length;
  std::memcpy(record.MsgId, message.msgId.data(), kIdSize);
  std::memcpy(record.CorrelId, message.correlId.data(), kIdSize);
  record.Expiry = message.expiry;
  record.Priority = message.priority;
  record.MsgType = message.msgType;
  record.Persistence = message.persistence;
  record.Format = message.format;
  record.Feedback = 0;
  copyName(record.ReplyTo, message.replyTo);
  copyName(record.FormatName, message.formatName);
  record.PutSeconds = static_cast<int32_t>(message.putMillis / 1000);
  record.PutMillis = static_cast<int32_t>(message.putMillis % 1000);
  record.Result1 = message.subjectStyle;
  record.Result2 = static_cast<uint32_t>(message.backoutCount);
  std::memset(record.ResultArea, 0, sizeof record.ResultArea);
  std::memcpy(record.ResultArea, message.subject.data(),
              std::min<size_t>(message.subject.size(), kSubjectArea));
}

}  // namespace mqsc
