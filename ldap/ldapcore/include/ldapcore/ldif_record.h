// LDIF records: a file split into records at empty lines, each record into
// logical lines (continuations joined, comments dropped), every length and
// count bounded. What a line means is each store's own business; its
// attribute lines go through ldif_line.h.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>
#include <vector>

namespace ldapcore {

// How a store reads lines. The two stores differ only in these points.
struct LdifReadRules {
  // A physical line of one white-space character continues the line
  // before it (true), or is a line of its own (false).
  bool loneBlankContinues = true;
  // '#' physical lines are dropped before continuations are joined, so a
  // continuation after one extends the line before the comment (true);
  // otherwise a comment is a logical line, continuations and all.
  bool dropCommentLinesFirst = false;
  // Trailing blanks come off every logical line; a line of blanks then
  // ends the record like an empty one.
  bool trimTrailingBlanks = false;
  std::size_t maxLineBytes = 16 * 1024 * 1024;
  std::size_t maxRecordBytes = 16 * 1024 * 1024;
  std::size_t maxRecordLines = 256 * 1024;
};

struct LdifRecord {
  std::size_t firstLine = 0;             // where it begins in the input, from 1
  std::vector<std::string> lines;        // its logical lines, in order
  std::vector<std::size_t> lineNumbers;  // where each logical line begins, from 1
};

enum class LdifReadStatus {
  kRecord,    // a record with at least one line was read
  kEnd,       // the input is used up
  kTooLong,   // a line or record past its bound: the input cannot be read whole
  kReadError  // the stream failed
};

class LdifRecordReader {
 public:
  explicit LdifRecordReader(std::FILE* in, const LdifReadRules& rules = {});

  // Reads the next record. After anything but kRecord the reader stays
  // where it stopped and answers the same again.
  LdifReadStatus next(LdifRecord& record);
  // After kTooLong: the line, from 1, that went past a bound.
  std::size_t tooLongLine() const { return tooLongLine_; }

 private:
  enum class Physical { kLine, kEmpty, kEnd, kTooLong };
  Physical readPhysicalLine(std::string& line);
  bool continues(const std::string& line) const;
  LdifReadStatus readRecord(LdifRecord& record);
  // Closes the logical line being built; false when it ends the record.
  bool endLogicalLine(LdifRecord& record, std::string& logical);

  std::FILE* in_;
  LdifReadRules rules_;
  std::size_t lineNumber_ = 0;
  std::size_t logicalStart_ = 0;  // where the logical line being built began
  // A line read past the end of a record, the first of the next.
  std::string pending_;
  bool hasPending_ = false;
  LdifReadStatus stopped_ = LdifReadStatus::kRecord;
  std::size_t tooLongLine_ = 0;
};

}  // namespace ldapcore
