/*
 * Holds one file's entry in a transfer list, from its send settings to its final statuses.
 * initSendObject resolves the path, reads the file's statistics and decides whether an earlier
 * transfer may be resumed. Transfer and delete outcomes are then posted once each, sharing one set
 * of flags and error texts, and each posting tells the owning list through noteChanged.
 * storeFileElement writes the fixed-size image of the entry for sending.
 */
#include <cstdio>
#include <cstring>
#include <string>

#include "saq/res1.h"
#include "wub_file.h"
#include "wub_file_list.h"
#include "wub_ldap_parameters.h"
#include "wub_path.h"
#include "wub_trace.h"

RAS1_DEFINE_UNIT("wub");

namespace {

// Null and empty count alike as not given, so an empty source path falls through to the configured
// defaults.
bool present(const char* text) { return text != nullptr && *text != '\0'; }

}  // namespace

// Only a handle reserved by initSendObject is released; one passed in by the caller stays the
// caller's to release.
WUB_FileListElement::~WUB_FileListElement() {
  if (ownsHandle_) ANC1_ReleaseAlias(handle_);
}

// A null tid stores all zeros. Otherwise sizeof tid_ bytes are read, so the caller must supply
// that many. Setting the same value again reports no change to the owner.
void WUB_FileListElement::setTID(const uint8_t* tid) {
  uint8_t next[sizeof tid_] = {};
  if (tid != nullptr) std::memcpy(next, tid, sizeof next);
  if (std::memcmp(next, tid_, sizeof tid_) == 0) return;
  std::memcpy(tid_, next, sizeof tid_);
  noteChanged();
}

// The pending mark goes up before the owner is called, so repeated changes, even ones made during
// that call, reach the owner once. Without an owner the mark stays down, and the first change
// after one is set is still reported.
void WUB_FileListElement::noteChanged() {
  if (owner_ == nullptr || changePending_) return;
  changePending_ = true;
  owner_->noteChanged(this);
}

// A failure returned from here has also been posted on the element. The reverse does not hold: a
// file that is missing or unreadable is posted by readStatistics while this method still returns
// WUB_Success, so callers must look at the transfer status too.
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
  // Both statuses must be back at their initial values before the path and statistics steps,
  // because postTransferStatus refuses any other starting state.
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
  setText(kSourceFilename, sourceFilename);
  setText(kVolumeSerial, volumeSerial);
  setText(kTargetFilename, targetFilename);
  setText(kTargetPath, targetPath);
  if (detail) {
    if (present(sourceFilename))
      RAS1_Printf(&trace, __LINE__, "Source Filename: %s", sourceFilename);
    if (present(volumeSerial))
      RAS1_Printf(&trace, __LINE__, "Source Volume Serial: %s", volumeSerial);
    if (present(targetPath)) RAS1_Printf(&trace, __LINE__, "Target Path: %s", targetPath);
  }
  if (restart != nullptr) restartStats_ = *restart;

  WUB_Status status = resolveSourcePath(sourcePath, relativePath);
  if (detail) RAS1_Printf(&trace, __LINE__, "Source Path: %s", texts_.get(kSourcePath));
  // Runs after the source name is stored, as it supplies the default: source "a.txt" with no
  // target name is sent as "a.txt".
  if (texts_.empty(kTargetFilename)) texts_.set(kTargetFilename, texts_.get(kSourceFilename));
  if (detail) RAS1_Printf(&trace, __LINE__, "Target Filename: %s", texts_.get(kTargetFilename));
  // Zero means not specified. The type has to be settled before the qualified name is built and
  // the statistics are read, since both test its data set bit.
  fileSystemType_ = fileSystemType != 0 ? fileSystemType : WUB_FS_HIERARCHICAL;
  if (status == WUB_Success) {
    std::string qualified;
    status = WUB_Path::buildQualifiedFilename(texts_.get(kSourceFilename), texts_.get(kSourcePath),
                                              &qualified, fileSystemType_ & WUB_NAME_DATASET);
    texts_.set(kQualifiedSource, qualified);
    // With no source filename there is nothing to query, so the status stays successful and
    // WUB_FE_FILE_FOUND stays unset.
    if (status == WUB_Success && !texts_.empty(kSourceFilename)) status = readStatistics();
  }
  if (status == WUB_Success) {
    checkRestartable(restart);
  } else {
    postTransferStatus(status, texts_.get(kSourcePath), nullptr);
  }
  return WUB_TraceExit(&trace, __LINE__, status);
}

// Joining to SendPath needs both the relative flag and a configured SendPath. Otherwise a given
// path is stored unchanged, and the defaults serve only when none is given.
WUB_Status WUB_FileListElement::resolveSourcePath(const char* sourcePath, bool relativePath) {
  const char* sendPath = parameters_ ? parameters_->text("SendPath") : nullptr;
  if (relativePath && present(sendPath)) {
    const bool accept = parameters_->flags() & WUB_LDAP_ACCEPT_XML_PATHS;
    WUB_Path paths(WUB_Path::Rules{true, accept});
    WUB_Status note = WUB_Success;
    std::string resolved;
    const WUB_Status built =
        paths.buildRelativePath(sendPath, sourcePath ? sourcePath : "", nullptr, &resolved, &note);
    // A refused path is named as it was given: the refusal says which.
    texts_.set(kSourcePath,
               built == WUB_Success ? resolved : std::string(sourcePath ? sourcePath : ""));
    // Every refusal by the path builder becomes this one status, which initSendObject posts with
    // the path as given.
    return built != WUB_Success ? WUB_InvalidRelativeSendPath : WUB_Success;
  }
  if (present(sourcePath)) {
    texts_.set(kSourcePath, sourcePath);
    return WUB_Success;
  }
  // DefaultSendPath wins over DefaultPath. With neither, the path is empty, which is not an error
  // here.
  const char* fallback = parameters_ ? parameters_->text("DefaultSendPath") : nullptr;
  if (!present(fallback)) fallback = parameters_ ? parameters_->text("DefaultPath") : nullptr;
  texts_.set(kSourcePath, present(fallback) ? fallback : "");
  return WUB_Success;
}

WUB_Status WUB_FileListElement::readStatistics() {
  // For example "LIB(MEMBER)" without a path is refused, while "SEQ.DATA" passes with no
  // statistics read.
  if (fileSystemType_ & WUB_NAME_DATASET) {
    // Data sets have no statistics on this platform; a member needs its
    // data set as the path.
    if (texts_.empty(kSourcePath) && std::strchr(texts_.get(kSourceFilename), '(') != nullptr)
      return WUB_PDSInFilename;
    return WUB_Success;
  }
  WUB_Status status =
      WUB_File::queryFileStats(texts_.get(kQualifiedSource), &fileStats_, &identity_);
  if (status == WUB_Success) {
    flags_ |= WUB_FE_FILE_FOUND;
    return WUB_Success;
  }
  // Tells a missing directory from a missing file: when the path itself fails its test, the status
  // names the path as the problem.
  if (status == WUB_FileNotFound && !texts_.empty(kSourcePath) &&
      WUB_Path::testPath(texts_.get(kSourcePath), WUB_NAME_HIERARCHICAL) != WUB_Success)
    status = WUB_InvalidPath;
  // The statistics refuse only a file too large to send.
  postTransferStatus(status, texts_.get(kQualifiedSource),
                     status == WUB_FileInfoError ? WUB_TOO_LARGE_TO_SEND : nullptr);
  // The failure is already posted on the element; returning it as well would only make
  // initSendObject post it again.
  return WUB_Success;
}

// A null restart means there is no earlier transfer to compare with, so the file starts out
// restartable. With one, both time and size must match: 1000 bytes recorded and 1200 found at the
// same timestamp bypasses recovery.
void WUB_FileListElement::checkRestartable(const WUBFILESTATS* restart) {
  RAS1_DEFINE_FUNCTION(trace);
  // A file put in place with its old time kept (a copy that keeps times, a
  // rename of one made in the same second) but of another size is another
  // file: resumed, the target would be the old head and the new tail.
  if (restart == nullptr ||
      (restart->timestamp == fileStats_.timestamp && restart->filesize == fileStats_.filesize)) {
    flags_ |= WUB_FE_RESTARTABLE;
    if (RAS1_Level(&trace) & WUB_TRACE_DETAIL) RAS1_Printf(&trace, __LINE__, "File restartable");
    return;
  }
  bypassRecovery();
  if (RAS1_Level(&trace) & WUB_TRACE_DETAIL)
    RAS1_Printf(&trace, __LINE__, "Restart timestamp = %d, Current timestamp = %d",
                static_cast<int>(restart->timestamp), static_cast<int>(fileStats_.timestamp));
  if (RAS1_Level(&trace) & WUB_TRACE_DETAIL)
    RAS1_Printf(&trace, __LINE__, "Restart size = %u, Current size = %u", restart->filesize,
                fileStats_.filesize);
}

// Call after initSendObject, which sets the identity and the restartable flag. Zero on either side
// means no identity to compare. A file already refused by time or size is skipped, so the console
// message is not repeated.
void WUB_FileListElement::checkRestartIdentity(uint32_t stored) {
  RAS1_DEFINE_FUNCTION(trace);
  if (stored == 0 || identity_ == 0 || stored == identity_ || !(flags_ & WUB_FE_RESTARTABLE))
    return;
  bypassRecovery();
  if (RAS1_Level(&trace) & WUB_TRACE_DETAIL)
    RAS1_Printf(&trace, __LINE__, "Restart identity = %08X, Current identity = %08X", stored,
                identity_);
}

void WUB_FileListElement::bypassRecovery() {
  // The stored flags of a file that was restartable when first listed
  // come back with it.
  flags_ &= ~WUB_FE_RESTARTABLE;
  WUB_Base::consoleMessage("Input file changed - recovery bypassed\n");
}

// The first status wins: once WUB_FileNotFound is posted, a later success gets WUB_Reposted and
// changes nothing. Only resetTransferStatus or replaceSuccess gets past this.
WUB_Status WUB_FileListElement::postTransferStatus(WUB_Status status, const char* errorValue,
                                                   const char* errorInfo) {
  if (transferStatus_ != WUB_InitTransfer) return WUB_Reposted;
  transferStatus_ = status;
  notePosted(status, errorValue, errorInfo);
  return WUB_Success;
}

// Shared by transfer and delete postings, so a later posting of either kind overwrites the error
// texts. It sets the success flag but does not clear it.
void WUB_FileListElement::notePosted(WUB_Status status, const char* errorValue,
                                     const char* errorInfo) {
  flags_ |= WUB_FE_STATUS_POSTED;
  if (status == WUB_Success) flags_ |= WUB_FE_SUCCEEDED;
  // Either text may be one of this element's own: both are copied before
  // the first set moves the texts.
  const std::string value = errorValue ? errorValue : "";
  const std::string info = errorInfo ? errorInfo : "";
  texts_.set(kErrorValue, value);
  texts_.set(kErrorInfo, info);
  noteChanged();
}

void WUB_FileListElement::replaceSuccess(WUB_Status status, const char* errorValue,
                                         const char* errorInfo) {
  transferStatus_ = status;
  // Cleared first because notePosted only adds this flag; left set, a failure would still read as
  // succeeded.
  flags_ &= ~WUB_FE_SUCCEEDED;
  notePosted(status, errorValue, errorInfo);
}

// Allows one more posting, once: the second call finds WUB_FE_RESET_ONCE and is refused. The
// delete status is left alone.
WUB_Status WUB_FileListElement::resetTransferStatus() {
  RAS1_DEFINE_FUNCTION(trace);
  if (flags_ & WUB_FE_RESET_ONCE) return WUB_Reposted;
  transferStatus_ = WUB_InitTransfer;
  flags_ &= ~(WUB_FE_STATUS_POSTED | WUB_FE_SUCCEEDED | WUB_FE_SENT);
  texts_.clear(kErrorValue);
  texts_.clear(kErrorInfo);
  flags_ |= WUB_FE_RESET_ONCE;
  noteChanged();
  if (RAS1_Level(&trace) & WUB_TRACE_DETAIL)
    RAS1_Printf(&trace, __LINE__, "\"%s\" transfer reset - 0x%.08X", texts_.get(kSourceFilename),
                flags_);
  return WUB_Success;
}

// A pending delete may still be replaced, so pending followed by a final status works; after the
// final one, further posts are refused.
WUB_Status WUB_FileListElement::postDeleteStatus(WUB_Status status, const char* errorValue,
                                                 const char* errorInfo) {
  if (deleteStatus_ != WUB_InitDelete && deleteStatus_ != WUB_FileDeletePending)
    return WUB_Reposted;
  deleteStatus_ = status;
  notePosted(status, errorValue, errorInfo);
  return WUB_Success;
}

// The buffer must hold 1456 bytes and is untouched on refusal. Flags take bytes 0-9, zeros as
// digits 10-19, the handle 20-29, the target name 40-300 and the path from 301. The longest name
// that fits is 301 - 40 - 1 = 260 characters, the longest path 1154.
WUB_Status WUB_FileListElement::storeFileElement(uint8_t* buffer) const {
  constexpr size_t kImageSize = 1456;
  constexpr size_t kTargetNameOffset = 40;
  constexpr size_t kTargetPathOffset = 301;
  constexpr size_t kTargetNameWidth = kTargetPathOffset - kTargetNameOffset;
  constexpr size_t kTargetPathWidth = kImageSize - kTargetPathOffset;
  // The fields keep their terminator: a name that does not fit is refused.
  if (texts_.size(kTargetFilename) >= kTargetNameWidth ||
      texts_.size(kTargetPath) >= kTargetPathWidth)
    return WUB_BufferViolation;
  std::memset(buffer, 0, kImageSize);
  // Ten digits hold the largest 32-bit value, 4294967295, and the eleventh byte takes snprintf's
  // terminator, which is not copied. A handle of 42 is written as 0000000042.
  char digits[11];
  std::snprintf(digits, sizeof digits, "%010u", flags_);
  std::memcpy(buffer, digits, 10);
  std::memset(buffer + 10, '0', 10);
  std::snprintf(digits, sizeof digits, "%010u", handle_);
  std::memcpy(buffer + 20, digits, 10);
  std::memcpy(buffer + kTargetNameOffset, texts_.get(kTargetFilename),
              texts_.size(kTargetFilename));
  std::memcpy(buffer + kTargetPathOffset, texts_.get(kTargetPath), texts_.size(kTargetPath));
  return WUB_Success;
}
