// LDIF records read line by line, within the reader's bounds.
#include "ldapcore/ldif_record.h"

#include <cctype>
#include "oslayer/ascii_text.h"

namespace ldapcore {

LdifRecordReader::LdifRecordReader(std::FILE* in, const LdifReadRules& rules)
    : in_(in), rules_(rules) {}

LdifReadStatus LdifRecordReader::next(LdifRecord& record) {
  if (stopped_ != LdifReadStatus::kRecord) return stopped_;
  const LdifReadStatus status = readRecord(record);
  if (status != LdifReadStatus::kRecord) stopped_ = status;
  return status;
}

LdifRecordReader::Physical LdifRecordReader::readPhysicalLine(std::string& line) {
  if (hasPending_) {
    line.swap(pending_);
    hasPending_ = false;
    return Physical::kLine;
  }
  line.clear();
  int c = EOF;
  while ((c = std::getc(in_)) != EOF && c != '\n') {
    // One byte more than the bound for the carriage return of a CR LF end.
    if (line.size() > rules_.maxLineBytes) {
      tooLongLine_ = lineNumber_ + 1;
      return Physical::kTooLong;
    }
    line.push_back(static_cast<char>(c));
  }
  if (c == EOF && line.empty()) return Physical::kEnd;
  ++lineNumber_;
  if (!line.empty() && line.back() == '\r') line.pop_back();
  if (line.size() > rules_.maxLineBytes) {
    tooLongLine_ = lineNumber_;
    return Physical::kTooLong;
  }
  return line.empty() ? Physical::kEmpty : Physical::kLine;
}

bool LdifRecordReader::continues(const std::string& line) const {
  return osl::isAsciiSpace(static_cast<unsigned char>(line[0])) != 0 &&
         (line.size() >= 2 || rules_.loneBlankContinues);
}

bool LdifRecordReader::endLogicalLine(LdifRecord& record, std::string& logical) {
  if (rules_.trimTrailingBlanks)
    while (!logical.empty() && logical.back() == ' ') logical.pop_back();
  if (logical.empty()) return false;
  if (logical[0] != '#') {
    record.lines.push_back(std::move(logical));
    record.lineNumbers.push_back(logicalStart_);
  }
  logical.clear();
  return true;
}

LdifReadStatus LdifRecordReader::readRecord(LdifRecord& record) {
  record.firstLine = 0;
  record.lines.clear();
  record.lineNumbers.clear();
  std::string logical;
  std::string line;
  bool building = false;
  std::size_t bytes = 0;
  std::size_t count = 0;
  for (;;) {
    const Physical kind = readPhysicalLine(line);
    if (kind == Physical::kTooLong) return LdifReadStatus::kTooLong;
    if (kind == Physical::kLine) {
      bytes += line.size() + 1;
      if (bytes > rules_.maxRecordBytes || ++count > rules_.maxRecordLines) {
        tooLongLine_ = lineNumber_;
        return LdifReadStatus::kTooLong;
      }
      if (rules_.dropCommentLinesFirst && line[0] == '#') continue;
      if (building && continues(line)) {
        logical.append(line, 1, std::string::npos);
        continue;
      }
    }
    if (building && !endLogicalLine(record, logical) && !record.lines.empty()) {
      // A line of blanks ended the record: the line just read opens the next.
      if (kind == Physical::kLine) {
        pending_.swap(line);
        hasPending_ = true;
      }
      return LdifReadStatus::kRecord;
    }
    building = false;
    if (kind == Physical::kEnd) {
      if (!record.lines.empty()) return LdifReadStatus::kRecord;
      return std::ferror(in_) ? LdifReadStatus::kReadError : LdifReadStatus::kEnd;
    }
    if (kind == Physical::kEmpty) {
      if (!record.lines.empty()) return LdifReadStatus::kRecord;
      // Comments alone make no record; their lengths count for none.
      bytes = count = 0;
      continue;
    }
    if (record.lines.empty()) record.firstLine = lineNumber_;
    logical.swap(line);
    logicalStart_ = lineNumber_;
    building = true;
  }
}

}  // namespace ldapcore
