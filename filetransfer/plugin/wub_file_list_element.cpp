#include <cstdio>
#include <cstring>

#include "saq/res1.h"
#include "wub_file_list.h"
#include "wub_ldap_parameters.h"
#include "wub_path.h"
#include "wub_trace.h"

RAS1_DEFINE_UNIT("wub");

namespace {

std::string copyOf(const char* text) { return text ? std::string(text) : std::string(); }

bool present(const char* text) { return text != nullptr && *text != '\0'; }

}  // namespace

WUB_FileListElement::~WUB_FileListElement() {
  if (ownsHandle_) ANC1_ReleaseAlias(handle_);
}

void WUB_FileListElement::setTID(const uint8_t* tid) {
  uint8_t next[sizeof tid_] = {};
  if (tid != nullptr) std::memcpy(next, tid, sizeof next);
  if (std::memcmp(next, tid_, sizeof tid_) == 0) return;
  std::memcpy(tid_, next, sizeof tid_);
  noteChanged();
}

void WUB_FileListElement::noteChanged() {
  if (owner_ == nullptr || changePending_) return;
  changePending_ = true;
  owner_->noteChanged(this);
}

WUB_Status WUB_FileListElement::initSendObject(uint16_t fileNumber, const char* sourceFilename,
                                               const char* sourcePath, const char* volumeSerial,
                                               const char* targetFilename, const char* targetPath,
                                               uint32_t handle, const WUBFILESTATS* restart,
                                               uint32_t options, uint32_t flags, uint32_t expiry,
                                               const WUB_LDAPParameters* parameters,
                                               uint32_t fileSystemType, bool relativePath) {
  RAS1_DEFINE_FUNCTION(trace);
  const bool detail = RAS1_Level(&trace) & WUB_TRACE_DETAIL;
  fileNumber_ = fileNumber;
  parameters_ = parameters;
  transferStatus_ = WUB_InitTransfer;
  deleteStatus_ = WUB_InitDelete;
  options_ = options;
  flags_ = flags;
  expiry_ = expiry;
  if (detail) {
    RAS1_Printf(&trace, __LINE__, "options:   %.08X", options);
    RAS1_Printf(&trace, __LINE__, "flags:     %.08X", flags);
    RAS1_Printf(&trace, __LINE__, "expiry:    %.d", static_cast<int>(expiry));
  }
  if (handle != 0) {
    handle_ = handle;
  } else if (ANC1_ReserveAlias(&handle_) == 0) {
    ownsHandle_ = true;
  }
  if (detail) RAS1_Printf(&trace, __LINE__, "fileElementHandle = %u", handle_);
  sourceFilename_ = copyOf(sourceFilename);
  volumeSerial_ = copyOf(volumeSerial);
  targetFilename_ = copyOf(targetFilename);
  targetPath_ = copyOf(targetPath);
  if (detail) {
    if (present(sourceFilename))
      RAS1_Printf(&trace, __LINE__, "Source Filename: %s", sourceFilename);
    if (present(volumeSerial))
      RAS1_Printf(&trace, __LINE__, "Source Volume Serial: %s", volumeSerial);
    if (present(targetPath)) RAS1_Printf(&trace, __LINE__, "Target Path: %s", targetPath);
  }
  if (restart != nullptr) restartStats_ = *restart;

  WUB_Status status = resolveSourcePath(sourcePath, relativePath);
  if (detail) RAS1_Printf(&trace, __LINE__, "Source Path: %s", sourcePath_.c_str());
  if (targetFilename_.empty()) targetFilename_ = sourceFilename_;
  if (detail) RAS1_Printf(&trace, __LINE__, "Target Filename: %s", targetFilename_.c_str());
  fileSystemType_ = fileSystemType != 0 ? fileSystemType : WUB_FS_HIERARCHICAL;
  if (status == WUB_Success) {
    status =
        WUB_Path::buildQualifiedFilename(sourceFilename_.c_str(), sourcePath_.c_str(),
                                         &qualifiedSource_, fileSystemType_ & WUB_NAME_DATASET);
    if (status == WUB_Success && !sourceFilename_.empty()) status = readStatistics();
  }
  if (status == WUB_Success) {
    checkRestartable(restart);
  } else {
    setError(status, __FILE__, "initSendObject", __LINE__, 0, 0, sourcePath_.c_str());
    postTransferStatus(status, sourcePath_.c_str(), nullptr);
  }
  return WUB_TraceExit(&trace, __LINE__, status);
}

WUB_Status WUB_FileListElement::resolveSourcePath(const char* sourcePath, bool relativePath) {
  const char* sendPath = parameters_ ? parameters_->text("SendPath") : nullptr;
  if (relativePath && present(sendPath)) {
    const bool accept = parameters_->flags() & WUB_LDAP_ACCEPT_XML_PATHS;
    WUB_Path paths(WUB_Path::Rules{true, accept});
    WUB_Status note = WUB_Success;
    if (paths.buildRelativePath(sendPath, sourcePath ? sourcePath : "", nullptr, &sourcePath_,
                                &note) != WUB_Success)
      return WUB_InvalidRelativeSendPath;
    return WUB_Success;
  }
  if (present(sourcePath)) {
    sourcePath_ = sourcePath;
    return WUB_Success;
  }
  const char* fallback = parameters_ ? parameters_->text("DefaultSendPath") : nullptr;
  if (!present(fallback)) fallback = parameters_ ? parameters_->text("DefaultPath") : nullptr;
  sourcePath_ = present(fallback) ? fallback : "";
  return WUB_Success;
}

WUB_Status WUB_FileListElement::readStatistics() {
  if (fileSystemType_ & WUB_NAME_DATASET) {
    // Data sets have no statistics on this platform; a member needs its
    // data set as the path.
    if (sourcePath_.empty() && std::strchr(sourceFilename_.c_str(), '(') != nullptr)
      return WUB_PDSInFilename;
    return WUB_Success;
  }
  WUB_Status status = WUB_File::queryFileStats(qualifiedSource_.c_str(), &fileStats_);
  if (status == WUB_Success) {
    flags_ |= WUB_FE_FILE_FOUND;
    return WUB_Success;
  }
  if (status == WUB_FileNotFound && !sourcePath_.empty() &&
      WUB_Path::testPath(sourcePath_.c_str(), WUB_NAME_HIERARCHICAL) != WUB_Success)
    status = WUB_InvalidPath;
  postTransferStatus(status, qualifiedSource_.c_str(), nullptr);
  return WUB_Success;
}

void WUB_FileListElement::checkRestartable(const WUBFILESTATS* restart) {
  RAS1_DEFINE_FUNCTION(trace);
  if (restart == nullptr || restart->timestamp == fileStats_.timestamp) {
    flags_ |= WUB_FE_RESTARTABLE;
    if (RAS1_Level(&trace) & WUB_TRACE_DETAIL) RAS1_Printf(&trace, __LINE__, "File restartable");
    return;
  }
  consoleMessage("Input file changed - recovery bypassed\n");
  if (RAS1_Level(&trace) & WUB_TRACE_DETAIL)
    RAS1_Printf(&trace, __LINE__, "Restart timestamp = %d, Current timestamp = %d",
                static_cast<int>(restart->timestamp), static_cast<int>(fileStats_.timestamp));
}

WUB_Status WUB_FileListElement::postTransferStatus(WUB_Status status, const char* errorValue,
                                                   const char* errorInfo) {
  if (transferStatus_ != WUB_InitTransfer) return WUB_Reposted;
  transferStatus_ = status;
  notePosted(status, errorValue, errorInfo);
  return WUB_Success;
}

void WUB_FileListElement::notePosted(WUB_Status status, const char* errorValue,
                                     const char* errorInfo) {
  flags_ |= WUB_FE_STATUS_POSTED;
  if (status == WUB_Success) flags_ |= WUB_FE_SUCCEEDED;
  errorValue_ = copyOf(errorValue);
  errorInfo_ = copyOf(errorInfo);
  noteChanged();
}

void WUB_FileListElement::replaceSuccess(WUB_Status status, const char* errorValue,
                                         const char* errorInfo) {
  transferStatus_ = status;
  flags_ &= ~WUB_FE_SUCCEEDED;
  notePosted(status, errorValue, errorInfo);
}

WUB_Status WUB_FileListElement::resetTransferStatus() {
  RAS1_DEFINE_FUNCTION(trace);
  if (flags_ & WUB_FE_RESET_ONCE) return WUB_Reposted;
  transferStatus_ = WUB_InitTransfer;
  flags_ &= ~(WUB_FE_STATUS_POSTED | WUB_FE_SUCCEEDED | WUB_FE_SENT);
  errorValue_.clear();
  errorInfo_.clear();
  flags_ |= WUB_FE_RESET_ONCE;
  noteChanged();
  if (RAS1_Level(&trace) & WUB_TRACE_DETAIL)
    RAS1_Printf(&trace, __LINE__, "\"%s\" transfer reset - 0x%.08X", sourceFilename_.c_str(),
                flags_);
  return WUB_Success;
}

WUB_Status WUB_FileListElement::postDeleteStatus(WUB_Status status, const char* errorValue,
                                                 const char* errorInfo) {
  if (deleteStatus_ != WUB_InitDelete && deleteStatus_ != WUB_FileDeletePending)
    return WUB_Reposted;
  deleteStatus_ = status;
  notePosted(status, errorValue, errorInfo);
  return WUB_Success;
}

WUB_Status WUB_FileListElement::storeFileElement(uint8_t* buffer) const {
  constexpr size_t kImageSize = 1456;
  constexpr size_t kTargetNameOffset = 40;
  constexpr size_t kTargetPathOffset = 301;
  constexpr size_t kTargetNameWidth = kTargetPathOffset - kTargetNameOffset;
  constexpr size_t kTargetPathWidth = kImageSize - kTargetPathOffset;
  // The fields keep their terminator: a name that does not fit is refused.
  if (targetFilename_.size() >= kTargetNameWidth || targetPath_.size() >= kTargetPathWidth)
    return WUB_BufferViolation;
  std::memset(buffer, 0, kImageSize);
  char digits[11];
  std::snprintf(digits, sizeof digits, "%010u", flags_);
  std::memcpy(buffer, digits, 10);
  std::memset(buffer + 10, '0', 10);
  std::snprintf(digits, sizeof digits, "%010u", handle_);
  std::memcpy(buffer + 20, digits, 10);
  std::memcpy(buffer + kTargetNameOffset, targetFilename_.data(), targetFilename_.size());
  std::memcpy(buffer + kTargetPathOffset, targetPath_.data(), targetPath_.size());
  return WUB_Success;
}
