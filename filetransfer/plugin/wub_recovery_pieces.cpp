// A file list's whole record as the work queue keeps it: one record when
// the list fits a piece, else its pieces and then the head that names
// them, so that neither the record nor the work queue's copies of it grow
// with the list.
#include <iterator>

#include "wub_file_list.h"
#include "wub_plugin_base.h"
#include "wub_recovery.h"

namespace {

bool storedInPieces(uint32_t key, size_t count) {
  return key < WUB_FILELIST_ENTRY_LISTS && count > WUB_FILELIST_PIECE_ENTRIES;
}

}  // namespace

WUB_Status WUB_Recovery::storeWholeFilelist(const uint8_t* tid, uint32_t key,
                                            const WUB_FileList* list) {
  std::vector<WUB_FileListEntry> entries;
  if (list != nullptr) {
    if (storedInPieces(key, list->elements().size())) return storeFilelistPieces(tid, key, *list);
    const WUB_Status status = WUB_CollectFileListEntries(*list, &entries);
    if (status != WUB_Success) return status;
  }
  std::vector<uint8_t> record;
  const WUB_Status status = WUB_EncodeFileListRecord(entries, &record);
  if (status != WUB_Success)
    return setError(status, __FILE__, "checkpointFilelist", __LINE__, 0, 0, nullptr,
                    "file list does not fit its record");
  // Their texts are in the record now; they are not held while it is stored.
  std::vector<WUB_FileListEntry>().swap(entries);
  return store(tid, key, std::move(record));
}

WUB_Status WUB_Recovery::storeFilelistPieces(const uint8_t* tid, uint32_t key,
                                             const WUB_FileList& list) {
  // The count and the elements must agree, or the head would lie.
  if (list.elements().size() != list.fileCount()) return WUB_FileCountError;
  if (list.elements().size() > static_cast<size_t>(INT16_MAX))
    return setError(WUB_FileCountError, __FILE__, "checkpointFilelist", __LINE__, 0, 0, nullptr,
                    "file list does not fit its record");
  WUB_FileListPieces pieces;
  pieces.fileCount = static_cast<int32_t>(list.fileCount());
  pieces.pieceEntries = static_cast<int32_t>(WUB_FILELIST_PIECE_ENTRIES);
  pieces.pieceCount = (pieces.fileCount + pieces.pieceEntries - 1) / pieces.pieceEntries;
  pieces.set = storedPieceSet(tid, key) == 0 ? 1 : 0;
  std::vector<uint8_t> head;
  WUB_Status status = WUB_EncodeFileListPiecesRecord(pieces, &head);
  if (status != WUB_Success) return status;
  auto element = list.elements().begin();
  std::vector<WUB_FileListEntry> entries;
  for (int32_t piece = 0; piece < pieces.pieceCount; ++piece) {
    entries.clear();
    for (size_t n = pieces.entriesOf(piece); n > 0; --n, ++element)
      entries.push_back(WUB_FileListEntryOf(**element));
    std::vector<uint8_t> record;
    status = WUB_EncodeFileListRecord(entries, &record);
    if (status != WUB_Success)
      return setError(status, __FILE__, "checkpointFilelist", __LINE__, piece, 0, nullptr,
                      "file list does not fit its record");
    // Stored now even when records are kept for one unit: the set is not
    // the one the stored head names, and a unit would hold every piece.
    const uint32_t pieceKey =
        WUB_FileListPieceKey(key, static_cast<uint32_t>(pieces.set), static_cast<uint32_t>(piece));
    status = plugin_->setTransactionData(tid, pieceKey, record.data(),
                                         static_cast<uint32_t>(record.size()));
    if (status != WUB_Success) return status;
  }
  return store(tid, key, std::move(head));
}

int32_t WUB_Recovery::storedPieceSet(const uint8_t* tid, uint32_t key) {
  uint32_t length = 0;
  // A whole list's record is never a head's size: it is not read.
  if (plugin_->getTransactionData(tid, key, nullptr, &length) != WUB_Success ||
      length != WUB_FILELIST_PIECES_HEAD_SIZE)
    return -1;
  std::unique_ptr<uint8_t[]> record;
  WUB_FileListPieces pieces;
  if (plugin_->getTransactionData(tid, key, &record, &length) != WUB_Success ||
      WUB_DecodeFileListPiecesRecord(record.get(), length, &pieces) != WUB_Success)
    return -1;
  return pieces.set;
}

WUB_Status WUB_Recovery::readWholeFilelist(const uint8_t* tid, uint32_t key,
                                           std::vector<WUB_FileListEntry>* entries) {
  std::unique_ptr<uint8_t[]> record;
  uint32_t length = 0;
  WUB_Status status = plugin_->getTransactionData(tid, key, &record, &length);
  if (status != WUB_Success) return status;
  WUB_RecoveryHeader header;
  if (WUB_CheckRecoveryRecord(record.get(), length, &header) == WUB_Success &&
      header.recordType == WUB_RCVY_FILE_LIST_PIECES) {
    WUB_FileListPieces pieces;
    status = WUB_DecodeFileListPiecesRecord(record.get(), length, &pieces);
    if (status == WUB_Success) return readFilelistPieces(tid, key, pieces, entries);
  } else {
    status = WUB_DecodeFileListRecord(record.get(), length, entries);
  }
  if (status != WUB_Success)
    return setError(status, __FILE__, "recoverFileList", __LINE__, static_cast<int32_t>(length));
  return WUB_Success;
}

WUB_Status WUB_Recovery::readFilelistPieces(const uint8_t* tid, uint32_t key,
                                            const WUB_FileListPieces& pieces,
                                            std::vector<WUB_FileListEntry>* entries) {
  entries->clear();
  entries->reserve(static_cast<size_t>(pieces.fileCount));
  std::vector<WUB_FileListEntry> piece;
  for (int32_t number = 0; number < pieces.pieceCount; ++number) {
    std::unique_ptr<uint8_t[]> record;
    uint32_t length = 0;
    WUB_Status status = plugin_->getTransactionData(
        tid,
        WUB_FileListPieceKey(key, static_cast<uint32_t>(pieces.set), static_cast<uint32_t>(number)),
        &record, &length);
    // A piece the head names and the work queue does not hold is damage.
    if (status == WUB_UserDataNotFound) status = WUB_InvalidMsgFormat;
    if (status == WUB_Success) status = WUB_DecodeFileListRecord(record.get(), length, &piece);
    if (status == WUB_Success && piece.size() != pieces.entriesOf(number))
      status = WUB_InvalidMsgFormat;
    if (status != WUB_Success)
      return setError(status, __FILE__, "recoverFileList", __LINE__, static_cast<int32_t>(length),
                      number);
    entries->insert(entries->end(), std::make_move_iterator(piece.begin()),
                    std::make_move_iterator(piece.end()));
  }
  return WUB_Success;
}
