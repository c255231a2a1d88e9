// Reads the records of an LDIF store file.
#pragma once

#include <istream>
#include <string>
#include <vector>

#include "file_store/record.h"

// One record of the file: its DN as written and its attributes, Base64
// values decoded.
struct LdifRecord {
  std::string dn;
  std::vector<FFAttributeValues> attributes;
};

class LdifReader {
 public:
  explicit LdifReader(std::istream& in) : in_(in) {}

  // Reads the next record into record; false at the end of the input.
  bool nextRecord(LdifRecord& record);

 private:
  bool readPhysicalLine(std::string& line);
  // A logical line: continuations joined, trailing blanks removed.
  bool nextLogicalLine(std::string& line);
  static void addAttributeLine(LdifRecord& record, const std::string& line);
  static void decodeBase64Values(LdifRecord& record);

  std::istream& in_;
  std::string lookahead_;
  bool hasLookahead_ = false;
};
