// Arbitrary bytes as a stored recovery record: the head check, the head of
// a list stored in pieces, whose pieces must hold its count and which must
// encode to the same bytes, and the file-list record, whose entries must
// encode to a record that decodes to the same entries again.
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
         a.fileStats.timestamp == b.fileStats.timestamp && a.identity == b.identity &&
         a.handle == b.handle;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1u << 20)) return 0;
  WUB_RecoveryHeader header;
  const WUB_Status check = WUB_CheckRecoveryRecord(data, size, &header);
  if (check == WUB_Success && static_cast<size_t>(header.recordLength) != size) std::abort();

  WUB_FileListPieces pieces;
  if (WUB_DecodeFileListPiecesRecord(data, size, &pieces) == WUB_Success) {
    size_t held = 0;
    for (int32_t piece = 0; piece < pieces.pieceCount; ++piece) {
      const size_t entries = pieces.entriesOf(piece);
      if (entries == 0 || entries > static_cast<size_t>(pieces.pieceEntries)) std::abort();
      held += entries;
    }
    std::vector<uint8_t> head;
    if (held != static_cast<size_t>(pieces.fileCount) ||
        WUB_EncodeFileListPiecesRecord(pieces, &head) != WUB_Success || head.size() != size ||
        std::memcmp(head.data(), data, size) != 0)
      std::abort();
    return 0;
  }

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
