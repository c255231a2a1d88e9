#include "wub_file_list.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "wub_path.h"
#include "wub_recovery.h"
#include "wub_trace.h"

RAS1_DEFINE_UNIT("wub");

namespace {

enum class EntryKind { File, Directory };

// The names of directory's entries of the kind, sorted, so that a scan
// numbers its files the same way every time. Symbolic links are passed
// over: a scan never leaves the folder it was given.
WUB_Status listEntries(const std::string& directory, EntryKind kind, const char* pattern,
                       std::vector<std::string>* names) {
  DIR* dir = opendir(directory.c_str());
  if (dir == nullptr) return WUB_PathNotFound;
  const int dirFd = dirfd(dir);
  while (const dirent* entry = readdir(dir)) {
    const char* name = entry->d_name;
    if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0) continue;
    struct stat info {};
    if (fstatat(dirFd, name, &info, AT_SYMLINK_NOFOLLOW) != 0) continue;
    const bool wanted = kind == EntryKind::File ? S_ISREG(info.st_mode) : S_ISDIR(info.st_mode);
    if (!wanted) continue;
    if (pattern != nullptr && !WUB_Path::matchesPattern(pattern, name)) continue;
    // A receiver's temporary file in a folder it also sends from is not
    // whole: no pattern picks it.
    if (kind == EntryKind::File && WUB_Path::isReceivingTemporaryName(name)) continue;
    // A backslash is read as a separator wherever a name is opened or
    // placed: such a name would be looked up, and land, in a folder of
    // another name. No scan picks it, so the rest of the set goes.
    if (std::strchr(name, '\\') != nullptr) continue;
    names->emplace_back(name);
  }
  closedir(dir);
  std::sort(names->begin(), names->end());
  return WUB_Success;
}

const char* orStar(const char* pattern) {
  return pattern == nullptr || *pattern == '\0' ? "*" : pattern;
}

// Room for `needed` pointers, so that the push that follows cannot throw.
// The room doubles: room for just one more each time would copy the whole
// vector on every add, a cost that grows with the square of the files.
void reserveForOneMore(std::vector<WUB_FileListElement*>& pointers, size_t needed) {
  if (pointers.capacity() < needed) pointers.reserve(std::max(needed, 2 * pointers.capacity()));
}

}  // namespace

WUB_FileList::WUB_FileList(const WUB_LDAPParameters* parameters) : parameters_(parameters) {}

WUB_FileList::~WUB_FileList() = default;

WUB_Status WUB_FileList::addSendFile(const char* sourceFilename, const char* sourcePath,
                                     const char* volumeSerial, const char* targetFilename,
                                     const char* targetPath, uint32_t handle,
                                     const WUBFILESTATS* restart, uint32_t options,
                                     uint32_t elementFlags, uint32_t expiry,
                                     WUB_Status initialStatus, bool relativePath,
                                     uint32_t fileSystemType, bool mustExist,
                                     WUB_FileListElement** added) {
  RAS1_DEFINE_FUNCTION(trace);
  if (fileCount_ == UINT16_MAX)
    return setError(WUB_FileCountError, __FILE__, "addSendFile", __LINE__, 0, 0, sourceFilename);
  std::unique_ptr<WUB_FileListElement> element;
  try {
    element = std::make_unique<WUB_FileListElement>();
  } catch (const std::bad_alloc&) {
    return setError(WUB_NoMemory, __FILE__, "addSendFile", __LINE__, 0, 0, nullptr,
                    "Unable to Allocate Storage");
  }
  WUB_FileListElement* file = element.get();
  try {
    reserveForOneMore(byNumber_, elements_.size() + 1);
    reserveForOneMore(changed_, elements_.size() + 1);
  } catch (const std::bad_alloc&) {
    return setError(WUB_NoMemory, __FILE__, "addSendFile", __LINE__, 0, 0, nullptr,
                    "Unable to Allocate Storage");
  }
  elements_.push_back(std::move(element));
  byNumber_.push_back(file);
  ++fileCount_;
  if (elementFlags & WUB_FE_SENT) ++sentCount_;
  if (added != nullptr) *added = file;
  WUB_Status status =
      file->initSendObject(static_cast<uint16_t>(fileCount_ - 1), sourceFilename, sourcePath,
                           volumeSerial, targetFilename, targetPath, handle, restart, options,
                           elementFlags, expiry, parameters_, fileSystemType, relativePath);
  byHandle_.emplace(file->handle(), file);
  file->owner_ = this;
  file->noteChanged();
  // A status the element posted itself (a file that could not be read)
  // counts in the list too, or the list would wait for it forever.
  if (file->transferStatus() != WUB_InitTransfer) countPosted(file->transferStatus());
  if (status == WUB_Success && !WUB_FitsFileListEntry(*file)) {
    // A name or path (one a deep folder of a recursive request makes, say)
    // that its stored entry cannot hold fails here, by name, not the
    // request's checkpoint later without one.
    status = WUB_BufferViolation;
    postTransferStatus(file, status, file->qualifiedSourceName(), nullptr);
    setError(status, __FILE__, "addSendFile", __LINE__, 0, 0, file->qualifiedSourceName());
  } else if (status != WUB_Success) {
    setError(status, __FILE__, "addSendFile", __LINE__, 0, 0,
             file->sourcePath() ? file->sourcePath() : "");
  } else if (initialStatus != WUB_InitTransfer) {
    postTransferStatus(file, initialStatus, nullptr, nullptr);
  } else if (mustExist && !(file->flags() & WUB_FE_FILE_FOUND)) {
    status = file->transferStatus();
    setError(status, __FILE__, "addSendFile", __LINE__, 0, 0, file->qualifiedSourceName());
  }
  return WUB_TraceExit(&trace, __LINE__, status);
}

WUB_FileListElement* WUB_FileList::find(uint32_t handle) {
  const auto found = byHandle_.find(handle);
  return found != byHandle_.end() ? found->second : nullptr;
}

WUB_FileListElement* WUB_FileList::findFileListElement(uint32_t handle) {
  WUB_FileListElement* element = find(handle);
  if (element == nullptr) consoleMessage("Unable to resolve File Spec Handle %u\n", handle);
  return element;
}

WUB_Status WUB_FileList::addDirectory(const char* pattern, const char* directory, uint32_t,
                                      const char* user, const char* password,
                                      const char* targetFilename, const char* targetPath,
                                      uint32_t options, uint32_t expiry, bool recursive) {
  RAS1_DEFINE_FUNCTION(trace);
  pattern_ = pattern;
  directory_ = directory;
  targetFilename_ = targetFilename;
  targetPath_ = targetPath;
  // A data set in its quoted form ("//'HLQ.DATA'") is a partitioned one.
  if (directory != nullptr && std::strncmp(directory, "//'", 3) == 0)
    return WUB_TraceExit(&trace, __LINE__, processPDS());
  if (recursive) listFlags_ |= WUB_FL_RECURSIVE;
  const bool logon = user != nullptr && *user != '\0';
  if (logon) {
    const WUB_Status status = logon_.setUserID(user, password);
    if (status != WUB_Success) {
      setError(logon_);
      return WUB_TraceExit(&trace, __LINE__, status);
    }
  }
  WUB_Status status = WUB_Path::testPath(directory ? directory : "", WUB_NAME_HIERARCHICAL);
  if (status != WUB_Success) {
    setError(status, __FILE__, "addDirectory", __LINE__, 0, 0, directory);
  } else {
    status = scanDirectory(directory, pattern, targetPath, options, expiry);
  }
  if (logon) logon_.resetUserID();
  return WUB_TraceExit(&trace, __LINE__, status);
}

WUB_Status WUB_FileList::scanDirectory(const char* directory, const char* pattern,
                                       const char* targetPath, uint32_t options, uint32_t expiry) {
  WUB_Status status = processFileList(directory, orStar(pattern), targetPath, options, expiry);
  if (status == WUB_Success && (listFlags_ & WUB_FL_RECURSIVE))
    status = processDirectoryList(directory, pattern, targetPath, options, expiry);
  return status;
}

WUB_Status WUB_FileList::processFileList(const char* directory, const char* pattern,
                                         const char* targetPath, uint32_t options,
                                         uint32_t expiry) {
  std::vector<std::string> names;
  if (listEntries(directory, EntryKind::File, orStar(pattern), &names) != WUB_Success)
    return WUB_Success;
  for (const std::string& name : names) {
    const WUB_Status status =
        addSendFile(name.c_str(), directory, nullptr, name.c_str(), targetPath, 0, nullptr, options,
                    0, expiry, WUB_InitTransfer, false, WUB_FS_HIERARCHICAL, false);
    if (status != WUB_Success) return status;
  }
  return WUB_Success;
}

WUB_Status WUB_FileList::processDirectoryList(const char* directory, const char* pattern,
                                              const char* targetPath, uint32_t options,
                                              uint32_t expiry) {
  std::vector<std::string> names;
  std::string qualified;
  WUB_Path::buildQualifiedFilename("*", directory, &qualified, 0);
  if (listEntries(directory, EntryKind::Directory, nullptr, &names) != WUB_Success)
    return setError(WUB_PathNotFound, __FILE__, "processDirectoryList", __LINE__, 0, 0,
                    qualified.c_str());
  for (const std::string& name : names) {
    if (name[0] == '.') continue;
    std::string subdirectory;
    std::string subTarget;
    if (WUB_Path::buildQualifiedFilename(name.c_str(), directory, &subdirectory, 0) !=
            WUB_Success ||
        WUB_Path::buildQualifiedFilename(name.c_str(), targetPath ? targetPath : "", &subTarget,
                                         0) != WUB_Success)
      continue;
    const WUB_Status status =
        scanDirectory(subdirectory.c_str(), pattern, subTarget.c_str(), options, expiry);
    if (status != WUB_Success) return status;
  }
  return WUB_Success;
}

WUB_Status WUB_FileList::nextFile(WUB_FileListElement* current, WUB_FileListElement** next) {
  size_t at = 0;
  if (current != nullptr) {
    const size_t number = current->fileNumber();
    // An element of another list has no next one here.
    at = number < byNumber_.size() && byNumber_[number] == current ? number + 1 : byNumber_.size();
  }
  if (at >= byNumber_.size()) {
    *next = nullptr;
    return WUB_EndOfFiles;
  }
  *next = byNumber_[at];
  return WUB_Success;
}

WUB_Status WUB_FileList::postTransferStatus(WUB_FileListElement* element, WUB_Status status,
                                            const char* errorValue, const char* errorInfo) {
  const WUB_Status posted = element->postTransferStatus(status, errorValue, errorInfo);
  if (posted == WUB_Success) countPosted(status);
  return posted;
}

WUB_FileListElement* WUB_FileList::lookup(uint32_t handle, WUB_FileListElement** element) {
  WUB_FileListElement* found = findFileListElement(handle);
  if (element != nullptr) *element = found;
  return found;
}

void WUB_FileList::countPosted(WUB_Status status) {
  if (firstError_ == WUB_Success && status != WUB_Success && status != WUB_FileTransferComplete)
    firstError_ = status;
  ++postedCount_;
}

WUB_Status WUB_FileList::postTransferStatus(uint32_t handle, WUB_Status status,
                                            const char* errorValue, const char* errorInfo,
                                            WUB_FileListElement** element) {
  WUB_FileListElement* found = lookup(handle, element);
  if (found == nullptr) return WUB_FileElementNotFound;
  return postTransferStatus(found, status, errorValue, errorInfo);
}

WUB_Status WUB_FileList::resetTransferStatus(uint32_t handle, WUB_FileListElement** element) {
  RAS1_DEFINE_FUNCTION(trace);
  WUB_FileListElement* found = lookup(handle, element);
  if (found == nullptr) return WUB_FileElementNotFound;
  if ((found->flags() & WUB_FE_RESET_ONCE) != 0) return WUB_Reposted;
  if (found->transferStatus() != WUB_InitTransfer && postedCount_ > 0) {
    --postedCount_;
    if (RAS1_Level(&trace) & WUB_TRACE_DETAIL)
      RAS1_Printf(&trace, __LINE__, "Decrementing post count - %d", postedCount_);
  }
  if (found->flags() & WUB_FE_SENT) {
    if (sentCount_ > 0) --sentCount_;
  }
  return found->resetTransferStatus();
}

WUB_Status WUB_FileList::postDeleteStatus(uint32_t handle, WUB_Status status,
                                          const char* errorValue, const char* errorInfo,
                                          WUB_FileListElement** element) {
  WUB_FileListElement* found = lookup(handle, element);
  if (found == nullptr) return WUB_FileElementNotFound;
  const bool counted =
      found->deleteStatus() != WUB_InitDelete && found->deleteStatus() != WUB_FileDeletePending;
  const WUB_Status posted = found->postDeleteStatus(status, errorValue, errorInfo);
  if (posted == WUB_Success && !counted) ++deletePostedCount_;
  return posted;
}

WUB_Status WUB_FileList::setupFileDeletes(uint16_t count) {
  deletePendingCount_ = count;
  uint16_t marked = 0;
  for (auto& element : elements_) {
    if (marked == count) break;
    element->postDeleteStatus(WUB_FileDeletePending, nullptr, nullptr);
    ++marked;
  }
  return WUB_Success;
}

WUB_Status WUB_FileList::queryStatus(WUB_Status* firstError) const {
  if (firstError != nullptr) *firstError = firstError_;
  const bool outstanding = deletePendingCount_ == 0 ? postedCount_ < fileCount_
                                                    : deletePostedCount_ < deletePendingCount_;
  return outstanding ? WUB_Incomplete : WUB_Success;
}

void WUB_FileList::noteChanged(WUB_FileListElement* element) {
  // Room for every element is reserved as it is added.
  changed_.push_back(element);
}

std::vector<WUB_FileListElement*> WUB_FileList::takeChanged() {
  std::vector<WUB_FileListElement*> taken;
  taken.swap(changed_);
  for (WUB_FileListElement* element : taken) element->changePending_ = false;
  changed_.reserve(elements_.size());
  return taken;
}

void WUB_FileList::countFileSent(WUB_FileListElement* element) {
  // A restart may settle a file that was sent before the stop.
  if (element->flags() & WUB_FE_SENT) return;
  element->setFlags(WUB_FE_SENT);
  ++sentCount_;
}
