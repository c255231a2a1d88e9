// Arbitrary bytes as a stored recovery record: the head check, and the
// file-list record, whose entries must encode to a record that decodes to
// the same entries again.
#include <cstdlib>
#include <cstring>
#include <vector>

#include "wub_recovery.h"

namespace {

bool same(const WUB_FileListEntry& a, const WUB_FileListEntry& b) {
  return std::memcmp(a.tid, b.tid, sizeof a.tid) == 0 && a.transferStatus == b.transferStatus &&
         a.flags == b.flags && a.options == b.options && a.sourceFilename == b.sourceFilename &&
         a.sourcePath == b.sourcePath && a.targetFilename == b.targetFilename &&
         a.targetPath == b.targetPath && a.fileStats.filesize == b.fileStats.filesize &&
         a.fileStats.timestamp == b.fileStats.timestamp && a.handle == b.handle;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1u << 20)) return 0;
  WUB_RecoveryHeader header;
  const WUB_Status check = WUB_CheckRecoveryRecord(data, size, &header);
  if (check == WUB_Success && static_cast<size_t>(header.recordLength) != size) std::abort();

  std::vector<WUB_FileListEntry> entries;
  if (WUB_DecodeFileListRecord(data, size, &entries) != WUB_Success) {
    if (!entries.empty()) std::abort();
    return 0;
  }
  if (check != WUB_Success) std::abort();
  std::vector<uint8_t> record;
  if (WUB_EncodeFileListRecord(entries, &record) != WUB_Success || record.size() != size)
    std::abort();
  std::vector<WUB_FileListEntry> again;
  if (WUB_DecodeFileListRecord(record.data(), record.size(), &again) != WUB_Success ||
      again.size() != entries.size())
    std::abort();
  for (size_t i = 0; i < entries.size(); ++i)
    if (!same(entries[i], again[i])) std::abort();
  return 0;
}
