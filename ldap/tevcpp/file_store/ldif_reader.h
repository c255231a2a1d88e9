// Reads the records of an LDIF store file.
#pragma once

#include <istream>
#include <string>

class DEntry;

class LdifReader {
 public:
  explicit LdifReader(std::istream& in) : in_(in) {}

  // The next record as a new entry with its DN normalized and its Base64
  // values decoded, or null at the end of the input.
  DEntry* nextRecord();

 private:
  bool readPhysicalLine(std::string& line);
  // A logical line: continuations joined, trailing blanks removed.
  bool nextLogicalLine(std::string& line);
  void addAttributeLine(DEntry* entry, const std::string& line);

  std::istream& in_;
  std::string lookahead_;
  bool hasLookahead_ = false;
};
