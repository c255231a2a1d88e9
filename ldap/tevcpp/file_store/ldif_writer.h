// Writes the LDIF file store's tree as plain LDIF.
#pragma once

#include <cstdio>

class FFRecord;
class FFNode;

class LdifWriter {
 public:
  explicit LdifWriter(std::FILE* out) : out_(out) {}

  // Every entry of the tree in tree order; false when a write failed.
  bool writeTree(FFNode* top);

 private:
  bool writeEntry(const FFRecord& record);
  bool writeLine(const char* name, const char* value, std::size_t length);

  std::FILE* out_;
};
