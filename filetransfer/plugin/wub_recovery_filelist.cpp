// The file list's recovery records: written whole once (in pieces when it
// is long), then one entry record per file that changed, so that a
// checkpoint costs what changed and not the whole list. Each record is its
// own unit of work; a restart reads the list's record and lays the entry
// records over it.
#include <cstring>
#include <new>

#include "wub_file_list.h"
#include "wub_plugin_base.h"
#include "wub_recovery.h"
#include "wub_trace.h"

namespace {

bool sameTID(const uint8_t* a, const uint8_t* b) { return std::memcmp(a, b, WUB_TID_LENGTH) == 0; }

// An entry record belongs to the file at its place only when it names the
// same file under the same handle; one left by another list is passed over.
bool sameFile(const WUB_FileListEntry& a, const WUB_FileListEntry& b) {
  return a.handle == b.handle && a.sourceFilename == b.sourceFilename &&
         a.sourcePath == b.sourcePath && a.targetFilename == b.targetFilename &&
         a.targetPath == b.targetPath;
}

}  // namespace

WUB_Recovery::FilelistCheckpoint* WUB_Recovery::filelistCheckpoint(const uint8_t* tid,
                                                                   uint32_t key) {
  for (FilelistCheckpoint& kept : filelists_)
    if (kept.key == key && sameTID(kept.tid, tid)) return &kept;
  return nullptr;
}

void WUB_Recovery::rememberFilelist(const uint8_t* tid, uint32_t key, const WUB_FileList& list) {
  FilelistCheckpoint* kept = filelistCheckpoint(tid, key);
  if (kept == nullptr) {
    filelists_.push_back(FilelistCheckpoint{});
    kept = &filelists_.back();
    std::memcpy(kept->tid, tid, WUB_TID_LENGTH);
    kept->key = key;
  }
  kept->list = &list;
  kept->count = list.fileCount();
  kept->wholeDue = false;
}

void WUB_Recovery::forgetFilelists(const uint8_t* tid) {
  std::erase_if(filelists_,
                [tid](const FilelistCheckpoint& kept) { return sameTID(kept.tid, tid); });
}

WUB_Status WUB_Recovery::checkpointFilelist(const uint8_t* tid, uint32_t key, WUB_FileList* list) {
  if (!recordsKept()) return WUB_Success;
  FilelistCheckpoint* kept = filelistCheckpoint(tid, key);
  const bool sameList = list != nullptr && kept != nullptr && kept->list == list &&
                        kept->count == list->fileCount() && !kept->wholeDue;
  if (sameList && key < WUB_FILELIST_ENTRY_LISTS)
    return checkpointChangedFiles(tid, key, *list, *kept);
  return checkpointWholeFilelist(tid, key, list, kept != nullptr);
}

WUB_Status WUB_Recovery::checkpointWholeFilelist(const uint8_t* tid, uint32_t key,
                                                 WUB_FileList* list, bool entriesMayExist) {
  // The count and the elements must agree, or the record would lie.
  if (list != nullptr && list->elements().size() != list->fileCount()) return WUB_FileCountError;
  // Entry records written after an earlier whole record would lie over
  // this one: each file's entry is brought up to date first, so that a
  // kill between the two leaves only current entries.
  WUB_Status status = WUB_Success;
  if (list != nullptr && entriesMayExist && key < WUB_FILELIST_ENTRY_LISTS) {
    for (const auto& element : list->elements()) {
      status = checkpointFileEntry(tid, key, *element);
      if (status != WUB_Success) return status;
    }
  }
  status = storeWholeFilelist(tid, key, list);
  if (status != WUB_Success) return status;
  if (list == nullptr) {
    std::erase_if(filelists_, [tid, key](const FilelistCheckpoint& kept) {
      return kept.key == key && sameTID(kept.tid, tid);
    });
    return WUB_Success;
  }
  list->takeChanged();
  rememberFilelist(tid, key, *list);
  return WUB_Success;
}

WUB_Status WUB_Recovery::checkpointChangedFiles(const uint8_t* tid, uint32_t key,
                                                WUB_FileList& list, FilelistCheckpoint& kept) {
  for (const WUB_FileListElement* element : list.takeChanged()) {
    const WUB_Status status = checkpointFileEntry(tid, key, *element);
    if (status != WUB_Success) {
      // The files still to write are no longer marked: the next
      // checkpoint writes them all.
      kept.wholeDue = true;
      return status;
    }
  }
  return WUB_Success;
}

WUB_Status WUB_Recovery::checkpointFileEntry(const uint8_t* tid, uint32_t key,
                                             const WUB_FileListElement& element) {
  std::vector<uint8_t> record;
  const WUB_Status status = WUB_EncodeFileListRecord({WUB_FileListEntryOf(element)}, &record);
  if (status != WUB_Success)
    return setError(status, __FILE__, "checkpointFilelist", __LINE__, 0, 0,
                    element.sourceFilename(), "file list entry does not fit its record");
  return store(tid, WUB_FileListEntryKey(key, element.fileNumber()), std::move(record));
}

WUB_Status WUB_Recovery::overlayFileEntries(const uint8_t* tid, uint32_t key,
                                            std::vector<WUB_FileListEntry>* entries) {
  if (key >= WUB_FILELIST_ENTRY_LISTS) return WUB_Success;
  for (size_t number = 0; number < entries->size(); ++number) {
    std::unique_ptr<uint8_t[]> record;
    uint32_t length = 0;
    const uint32_t entryKey = WUB_FileListEntryKey(key, static_cast<uint16_t>(number));
    WUB_Status status = plugin_->getTransactionData(tid, entryKey, &record, &length);
    if (status == WUB_UserDataNotFound) continue;
    if (status != WUB_Success) return status;
    std::vector<WUB_FileListEntry> entry;
    status = WUB_DecodeFileListRecord(record.get(), length, &entry);
    if (status == WUB_Success && entry.size() != 1) status = WUB_InvalidMsgFormat;
    if (status != WUB_Success)
      return setError(status, __FILE__, "recoverFileList", __LINE__, static_cast<int32_t>(length),
                      static_cast<int32_t>(number));
    if (sameFile(entry.front(), (*entries)[number])) (*entries)[number] = std::move(entry.front());
  }
  return WUB_Success;
}

WUB_Status WUB_Recovery::recoverFileList(const uint8_t* tid, uint32_t key,
                                         std::unique_ptr<WUB_FileList>* out) {
  const WUB_Status status = rebuildFileList(tid, key, out);
  // The request's restart fails with its files not taken up: which bare
  // transactions are its own is not known, so this pass ends none of them.
  if (status != WUB_Success) filesUnknown_ = true;
  return status;
}

WUB_Status WUB_Recovery::rebuildFileList(const uint8_t* tid, uint32_t key,
                                         std::unique_ptr<WUB_FileList>* out) {
  std::vector<WUB_FileListEntry> entries;
  WUB_Status status = readWholeFilelist(tid, key, &entries);
  if (status != WUB_Success) return status;
  status = overlayFileEntries(tid, key, &entries);
  if (status != WUB_Success) return status;
  try {
    *out = std::make_unique<WUB_FileList>(plugin_->parameters());
  } catch (const std::bad_alloc&) {
    return setError(WUB_NoMemory, __FILE__, "recoverFileList", __LINE__, 0, 0, nullptr,
                    "Unable to Allocate Storage");
  }
  WUB_FileList& list = **out;
  for (const WUB_FileListEntry& file : entries) {
    WUB_FileListElement* added = nullptr;
    status = list.addSendFile(file.sourceFilename.c_str(), file.sourcePath.c_str(),
                              file.volumeSerial.c_str(), file.targetFilename.c_str(),
                              file.targetPath.c_str(), file.handle, &file.fileStats, file.options,
                              file.flags, file.expiry, file.transferStatus, false, 0, true, &added);
    if (status != WUB_Success) return status;
    if (added != nullptr) added->checkRestartIdentity(file.identity);
  }
  std::vector<WUB_FileListElement*> renewed;
  status = attachRestartTIDs(list, entries, &renewed);
  // What was read is stored; only the files given a new TID are not.
  list.takeChanged();
  for (WUB_FileListElement* element : renewed) element->noteChanged();
  rememberFilelist(tid, key, list);
  return status;
}
