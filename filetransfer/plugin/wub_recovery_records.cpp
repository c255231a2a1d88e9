// The recovery records as bytes: the head every record starts with, and the
// file-list record (a 16-byte head, then one fixed entry per file) and the
// head of a list stored in pieces.
// Decoding trusts nothing: the head's length and count must match the
// record's real size, and every text must end inside its field.
#include <algorithm>
#include <cstring>

#include "wub_file_list.h"
#include "wub_recovery.h"

namespace {

// Offsets from the start of one entry, shared by the encoder and the decoder, so moving one
// changes the stored format for both. Each text field runs up to the next offset: the source name
// has 296 - 40 = 256 bytes, its terminator included.
constexpr size_t kTid = 0;
constexpr size_t kStatus = 24;
constexpr size_t kFlags = 28;
constexpr size_t kOptions = 32;
// Written zero and read back as the expiry once; now the file's identity
// word, so a record of an older build reads as "identity not known".
constexpr size_t kIdentity = 36;
constexpr size_t kSourceName = 40;
constexpr size_t kSourcePath = 296;
constexpr size_t kVolser = 552;
constexpr size_t kTargetName = 559;
constexpr size_t kTargetPath = 815;
constexpr size_t kStats = 1072;
constexpr size_t kHandle = 1080;
// These tie the offsets to the sizes the header declares: the handle's 4 bytes at 1080 must end
// the entry at 1084, or stepping from entry to entry would drift.
static_assert(kHandle + 4 == WUB_FILELIST_ENTRY_SIZE);
static_assert(kTargetPath + WUB_FILELIST_TARGET_PATH_WIDTH == kStats);
// The count is stored as a signed 16-bit number, which sets this limit.
constexpr int32_t kMaxEntries = INT16_MAX;

// Copied bytewise because an address inside a record need not be aligned for a 32-bit access. The
// value keeps the machine's own byte order.
void put32(uint8_t* at, uint32_t value) { std::memcpy(at, &value, sizeof value); }

uint32_t get32(const uint8_t* at) {
  uint32_t value;
  std::memcpy(&value, at, sizeof value);
  return value;
}

// Strictly less, so a terminator still fits: a 256-byte field takes at most 255 characters. A zero
// byte inside the text is refused because getText would stop there and return a shorter text.
bool fitsField(size_t width, const std::string& text) {
  return text.size() < width && text.find('\0') == std::string::npos;
}

bool fitsFields(const WUB_FileListEntry& file) {
  return fitsField(WUB_FILELIST_NAME_WIDTH, file.sourceFilename) &&
         fitsField(WUB_FILELIST_NAME_WIDTH, file.sourcePath) &&
         fitsField(WUB_FILELIST_NAME_WIDTH, file.targetFilename) &&
         fitsField(WUB_FILELIST_TARGET_PATH_WIDTH, file.targetPath);
}

// A text fitsField checked: the field keeps its terminator.
void putText(uint8_t* at, const std::string& text) { std::memcpy(at, text.data(), text.size()); }

// The search stops at the field's width, so a text without a terminator fails instead of running
// into the next field.
bool getText(const uint8_t* at, size_t width, std::string* text) {
  const void* end = std::memchr(at, 0, width);
  if (end == nullptr) return false;
  text->assign(reinterpret_cast<const char*>(at), static_cast<const uint8_t*>(end) - at);
  return true;
}

// A null text and an empty one become the same here, and a recovered list cannot tell them apart.
std::string textOf(const char* text) { return text ? std::string(text) : std::string(); }

}  // namespace

// Checks only what all records share. The type is left to the caller, as readWholeFilelist does
// when it picks a decoder. A null or short record leaves the header zeroed, and its zero length
// cannot pass the last test.
WUB_Status WUB_CheckRecoveryRecord(const uint8_t* record, size_t size, WUB_RecoveryHeader* header) {
  *header = WUB_RecoveryHeader{};
  if (record != nullptr && size >= sizeof *header) std::memcpy(header, record, sizeof *header);
  if (header->version != WUB_RECOVERY_VERSION) return WUB_UnsupportedMessageVersion;
  if (header->recordLength < static_cast<int32_t>(sizeof *header) ||
      static_cast<size_t>(header->recordLength) != size)
    return WUB_InvalidMsgFormat;
  return WUB_Success;
}

// Builds the record in a local buffer, so the caller's vector is untouched when an entry is
// refused. An empty list is valid and gives the head alone, which is what storeWholeFilelist
// stores for a null list.
WUB_Status WUB_EncodeFileListRecord(const std::vector<WUB_FileListEntry>& entries,
                                    std::vector<uint8_t>* record) {
  if (entries.size() > static_cast<size_t>(kMaxEntries)) return WUB_FileCountError;
  // Three files make 16 + 3 * 1084 = 3268 bytes. At the largest count the length is still far
  // below the 32-bit limit of its field.
  const size_t length = WUB_FILELIST_HEAD_SIZE + entries.size() * WUB_FILELIST_ENTRY_SIZE;
  std::vector<uint8_t> out;
  // The extra capacity lets the record grow by that much later without being reallocated; the move
  // at the end carries it along.
  out.reserve(length + WUB_STORED_HEAD_ROOM);
  // The zero fill matters: putText copies no terminator, so the zeros already in the field end
  // each text.
  out.resize(length, 0);
  put32(&out[0], WUB_RECOVERY_VERSION);
  put32(&out[4], WUB_RCVY_FILE_LIST);
  put32(&out[8], static_cast<uint32_t>(length));
  const int16_t count = static_cast<int16_t>(entries.size());
  std::memcpy(&out[12], &count, sizeof count);
  uint8_t* entry = out.data() + WUB_FILELIST_HEAD_SIZE;
  for (const WUB_FileListEntry& file : entries) {
    std::memcpy(entry + kTid, file.tid, sizeof file.tid);
    put32(entry + kStatus, static_cast<uint32_t>(file.transferStatus));
    put32(entry + kFlags, file.flags);
    put32(entry + kOptions, file.options);
    put32(entry + kIdentity, file.identity);
    // Refused, never cut.
    if (!fitsFields(file)) return WUB_BufferViolation;
    putText(entry + kSourceName, file.sourceFilename);
    putText(entry + kSourcePath, file.sourcePath);
    putText(entry + kTargetName, file.targetFilename);
    putText(entry + kTargetPath, file.targetPath);
    std::memcpy(entry + kStats, &file.fileStats, sizeof file.fileStats);
    put32(entry + kHandle, file.handle);
    entry += WUB_FILELIST_ENTRY_SIZE;
  }
  *record = std::move(out);
  return WUB_Success;
}

// The result is empty on every failure, even when an early entry was good, because entries are
// gathered locally and handed over at the end.
WUB_Status WUB_DecodeFileListRecord(const uint8_t* record, size_t size,
                                    std::vector<WUB_FileListEntry>* entries) {
  entries->clear();
  if (record == nullptr || size < WUB_FILELIST_HEAD_SIZE) return WUB_InvalidMsgFormat;
  if (get32(record) != WUB_RECOVERY_VERSION || get32(record + 4) != WUB_RCVY_FILE_LIST ||
      get32(record + 8) != size)
    return WUB_InvalidMsgFormat;
  int16_t count;
  std::memcpy(&count, record + 12, sizeof count);
  // The sign is tested before the cast, which would turn -1 into a huge count. The exact size
  // match keeps the loop below inside the record and bounds the allocation by bytes really
  // present.
  if (count < 0 ||
      size != WUB_FILELIST_HEAD_SIZE + static_cast<size_t>(count) * WUB_FILELIST_ENTRY_SIZE)
    return WUB_InvalidMsgFormat;
  std::vector<WUB_FileListEntry> out(static_cast<size_t>(count));
  const uint8_t* entry = record + WUB_FILELIST_HEAD_SIZE;
  for (WUB_FileListEntry& file : out) {
    std::memcpy(file.tid, entry + kTid, sizeof file.tid);
    file.transferStatus = static_cast<WUB_Status>(get32(entry + kStatus));
    file.flags = get32(entry + kFlags);
    file.options = get32(entry + kOptions);
    file.identity = get32(entry + kIdentity);
    if (!getText(entry + kSourceName, WUB_FILELIST_NAME_WIDTH, &file.sourceFilename) ||
        !getText(entry + kSourcePath, WUB_FILELIST_NAME_WIDTH, &file.sourcePath) ||
        !getText(entry + kVolser, WUB_FILELIST_VOLSER_WIDTH, &file.volumeSerial) ||
        !getText(entry + kTargetName, WUB_FILELIST_NAME_WIDTH, &file.targetFilename) ||
        !getText(entry + kTargetPath, WUB_FILELIST_TARGET_PATH_WIDTH, &file.targetPath))
      return WUB_InvalidMsgFormat;
    std::memcpy(&file.fileStats, entry + kStats, sizeof file.fileStats);
    file.handle = get32(entry + kHandle);
    entry += WUB_FILELIST_ENTRY_SIZE;
  }
  *entries = std::move(out);
  return WUB_Success;
}

// With 250 files in pieces of 100, pieces 0 and 1 hold 100, piece 2 holds 50 and piece 3 holds
// none. The writer cuts the list by this and the reader checks each piece against it, so both must
// use the same rule.
size_t WUB_FileListPieces::entriesOf(int32_t piece) const {
  const size_t first = static_cast<size_t>(piece) * static_cast<size_t>(pieceEntries);
  const size_t count = static_cast<size_t>(fileCount);
  return first >= count ? 0 : std::min(count - first, static_cast<size_t>(pieceEntries));
}

WUB_Status WUB_EncodeFileListPiecesRecord(const WUB_FileListPieces& pieces,
                                          std::vector<uint8_t>* record) {
  std::vector<uint8_t> out(WUB_FILELIST_PIECES_HEAD_SIZE, 0);
  put32(&out[0], WUB_RECOVERY_VERSION);
  put32(&out[4], WUB_RCVY_FILE_LIST_PIECES);
  put32(&out[8], static_cast<uint32_t>(out.size()));
  put32(&out[12], static_cast<uint32_t>(pieces.fileCount));
  put32(&out[16], static_cast<uint32_t>(pieces.pieceEntries));
  put32(&out[20], static_cast<uint32_t>(pieces.pieceCount));
  put32(&out[24], static_cast<uint32_t>(pieces.set));
  WUB_FileListPieces check;
  // The new head is read back through the decoder, so its limits are written down once.
  // storeFilelistPieces encodes the head before storing a piece, so a refused head leaves nothing
  // written.
  const WUB_Status status = WUB_DecodeFileListPiecesRecord(out.data(), out.size(), &check);
  if (status == WUB_Success) *record = std::move(out);
  return status;
}

WUB_Status WUB_DecodeFileListPiecesRecord(const uint8_t* record, size_t size,
                                          WUB_FileListPieces* pieces) {
  *pieces = WUB_FileListPieces{};
  if (record == nullptr || size != WUB_FILELIST_PIECES_HEAD_SIZE) return WUB_InvalidMsgFormat;
  if (get32(record) != WUB_RECOVERY_VERSION || get32(record + 4) != WUB_RCVY_FILE_LIST_PIECES ||
      get32(record + 8) != size)
    return WUB_InvalidMsgFormat;
  WUB_FileListPieces read;
  // Read as signed, a value above INT32_MAX turns negative and fails the lower bounds below. Those
  // bounds also keep the rounding sum from overflowing; 250 files by 100 must give (250 + 99) /
  // 100 = 3 pieces.
  read.fileCount = static_cast<int32_t>(get32(record + 12));
  read.pieceEntries = static_cast<int32_t>(get32(record + 16));
  read.pieceCount = static_cast<int32_t>(get32(record + 20));
  read.set = static_cast<int32_t>(get32(record + 24));
  // Every piece but the last is full and the last is not empty, so that
  // each piece key is named by one count only.
  if (read.fileCount <= 0 || read.fileCount > kMaxEntries || read.pieceEntries <= 0 ||
      read.pieceEntries > kMaxEntries || read.pieceCount <= 0 ||
      read.pieceCount > static_cast<int32_t>(WUB_FILELIST_PIECES_PER_SET) ||
      (read.set != 0 && read.set != 1) ||
      read.pieceCount != (read.fileCount + read.pieceEntries - 1) / read.pieceEntries)
    return WUB_InvalidMsgFormat;
  *pieces = read;
  return WUB_Success;
}

WUB_FileListEntry WUB_FileListEntryOf(const WUB_FileListElement& element) {
  WUB_FileListEntry file;
  std::memcpy(file.tid, element.tid(), sizeof file.tid);
  file.transferStatus = element.transferStatus();
  file.flags = element.flags();
  // Only the record gains this flag; the element itself is not changed.
  if (file.flags & WUB_FE_SUCCEEDED) file.flags |= WUB_FE_REQUEST_SENT;
  file.options = element.options();
  file.sourceFilename = textOf(element.sourceFilename());
  file.sourcePath = textOf(element.sourcePath());
  file.targetFilename = textOf(element.targetFilename());
  file.targetPath = textOf(element.targetPath());
  file.fileStats = element.fileStats();
  file.identity = element.identity();
  file.handle = element.handle();
  return file;
}

// Uses the encoder's own test, so a file that passes here is not refused for its texts when the
// record is written.
bool WUB_FitsFileListEntry(const WUB_FileListElement& element) {
  return fitsFields(WUB_FileListEntryOf(element));
}

WUB_Status WUB_CollectFileListEntries(const WUB_FileList& list,
                                      std::vector<WUB_FileListEntry>* entries) {
  entries->clear();
  // The count and the elements must agree, or the record would lie.
  if (list.elements().size() != list.fileCount()) return WUB_FileCountError;
  entries->reserve(list.elements().size());
  // Order is kept because overlayFileEntries finds a file's entry record by its position in the
  // list.
  for (const auto& owned : list.elements()) entries->push_back(WUB_FileListEntryOf(*owned));
  return WUB_Success;
}
