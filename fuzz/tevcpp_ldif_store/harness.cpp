// The LDIF file store's loader on an arbitrary file: records, continuation
// lines, Base64 values, DNs with escapes, parents after their children and
// duplicates; each input is loaded into a fresh store, read back by every
// DN it stored, and saved. The record reader under it also reads each input
// with small bounds, under both stores' rules, so that its bounds are met.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>

#include "file_store/connection.h"
#include "file_store/node.h"
#include "file_store/store.h"
#include "ldapcore/ldif_record.h"
#include "tevcpp/dexception.h"
#include "tevcpp/entry.h"
#include "values/tevcpp_objects.h"

namespace {

// One file per process, rewritten for each input; never destroyed, the exit
// handler removes it.
const std::string& storeFile() {
  static const std::string& path = *new std::string([] {
    char pattern[] = "/tmp/fuzz-ldif-store-XXXXXX";
    const int fd = mkstemp(pattern);
    if (fd < 0) std::abort();
    close(fd);
    const std::string made = pattern;
    std::atexit([] {
      std::remove(storeFile().c_str());
      std::remove((storeFile() + ".txt").c_str());
    });
    return made;
  }());
  return path;
}

// Records read within the bounds; none is empty, none holds a comment line.
void readRecords(const uint8_t* data, size_t size, bool flatFileRules) {
  std::FILE* in = fmemopen(const_cast<uint8_t*>(data), size, "rb");
  if (in == nullptr) return;
  ldapcore::LdifReadRules rules;
  rules.loneBlankContinues = flatFileRules;
  rules.dropCommentLinesFirst = flatFileRules;
  rules.trimTrailingBlanks = !flatFileRules;
  rules.maxLineBytes = 64;
  rules.maxRecordBytes = 256;
  rules.maxRecordLines = 8;
  ldapcore::LdifRecordReader reader(in, rules);
  ldapcore::LdifRecord record;
  while (reader.next(record) == ldapcore::LdifReadStatus::kRecord) {
    size_t bytes = 0;
    for (const std::string& line : record.lines) {
      if (line.empty() || line[0] == '#') std::abort();
      bytes += line.size();
    }
    if (record.lines.empty() || record.lines.size() > rules.maxRecordLines ||
        bytes > rules.maxRecordBytes || record.firstLine == 0)
      std::abort();
  }
  std::fclose(in);
}

void forgetStore() {
  std::lock_guard<std::recursive_mutex> guard(FFStore::instance().mutex());
  FFStore::instance().discard();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 0) {
    readRecords(data, size, false);
    readRecords(data, size, true);
  }
  std::FILE* out = std::fopen(storeFile().c_str(), "wb");
  if (out == nullptr) return 0;
  std::fwrite(data, 1, size, out);
  std::fclose(out);
  forgetStore();
  FFConnection connection;
  DException* error = nullptr;
  connection.connect(("FILE://" + storeFile()).c_str(), 0, &error);
  TevcppObjects::destroy(error);
  if (FFNode* root = FFStore::instance().root()) {
    // Every stored entry must be found again by its own DN.
    root->forEachInSubtree([&](FFNode* node) {
      if (!node->hasEntry()) return;
      DException* failure = nullptr;
      DEntry* entry = connection.read(node->dn(), nullptr, &failure);
      if (entry == nullptr) std::abort();
      TevcppObjects::destroy(entry);
    });
    FFStore::instance().save();
  }
  forgetStore();
  return 0;
}
