// Reads the records of an LDIF store file.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "file_store/record.h"
#include "ldapcore/ldif_record.h"

// One record of the file: its DN as written and its attributes, Base64
// values decoded.
struct LdifRecord {
  std::string dn;
  std::vector<FFAttributeValues> attributes;
};

class LdifReader {
 public:
  explicit LdifReader(std::FILE* in);

  // The bounds and line rules a store file is read with; what the store
  // writes must fit them, or the file would not load again.
  static ldapcore::LdifReadRules rules();

  // Reads the next record: kRecord, or why there is none.
  ldapcore::LdifReadStatus nextRecord(LdifRecord& record);

 private:
  static void addAttributeLine(LdifRecord& record, const std::string& line);
  static void decodeBase64Values(LdifRecord& record);

  ldapcore::LdifRecordReader lines_;
  ldapcore::LdifRecord block_;
};
