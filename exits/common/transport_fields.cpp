#include "transport_fields.h"

namespace exitcommon {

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

}  // namespace exitcommon
