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

  // Whether the record, as written, stays within the reader's bounds.
  static bool fitsReader(const FFRecord& record);

 private:
  // Calls emit(text) with each written line of the record (folded lines
  // included, each ending with a line feed) while it returns true; false
  // when a line could not be made or emit refused one.
  template <typename Emit>
  static bool forEachLine(const FFRecord& record, Emit emit);
  bool writeEntry(const FFRecord& record);

  std::FILE* out_;
};
