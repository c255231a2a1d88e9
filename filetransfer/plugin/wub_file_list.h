// The ordered files of one transfer: each file's names, options,
// transaction, statistics and the status it reached, with the counts that
// tell the sender when a request is complete. Filled from one name, a
// list or a directory scan (optionally recursive).
#pragma once

#include <cstdint>
#include <list>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "wub_file.h"
#include "wub_logon.h"
#include "wub_packed_texts.h"
#include "wub_records.h"
#include "wub_translate.h"

class WUB_FileList;
class WUB_LDAPParameters;

// Element flags.
inline constexpr uint32_t WUB_FE_REQUEST_SENT = 0x80000000;
inline constexpr uint32_t WUB_FE_STATUS_POSTED = 0x40000000;
inline constexpr uint32_t WUB_FE_SUCCEEDED = 0x20000000;
inline constexpr uint32_t WUB_FE_RESTARTABLE = 0x10000000;
inline constexpr uint32_t WUB_FE_FILE_FOUND = 0x08000000;
inline constexpr uint32_t WUB_FE_RESET_ONCE = 0x04000000;
inline constexpr uint32_t WUB_FE_SENT = 0x02000000;
// List flag: scan subdirectories.
inline constexpr uint32_t WUB_FL_RECURSIVE = 0x00400000;

// Kept for every file of a request on both sides until the request ends,
// so it carries no error object or translation of its own: a failure is
// its posted status and texts.
class WUB_FileListElement {
 public:
  WUB_FileListElement() = default;
  ~WUB_FileListElement();
  WUB_FileListElement(const WUB_FileListElement&) = delete;
  WUB_FileListElement& operator=(const WUB_FileListElement&) = delete;

  // Fills the element; the handle is reserved from the process's aliases
  // when 0. restart may be null.
  WUB_Status initSendObject(uint16_t fileNumber, const char* sourceFilename, const char* sourcePath,
                            const char* volumeSerial, const char* targetFilename,
                            const char* targetPath, uint32_t handle, const WUBFILESTATS* restart,
                            uint32_t options, uint32_t flags, uint32_t expiry,
                            const WUB_LDAPParameters* parameters, uint32_t fileSystemType,
                            bool relativePath);

  // Only once per status: WUB_Reposted when the element has one already.
  WUB_Status postTransferStatus(WUB_Status status, const char* errorValue, const char* errorInfo);
  // A posted success that turned out otherwise (a file of a transactional
  // set that failed later): the failure replaces it.
  void replaceSuccess(WUB_Status status, const char* errorValue, const char* errorInfo);
  // Back to WUB_InitTransfer for a resend, once per element.
  WUB_Status resetTransferStatus();
  WUB_Status postDeleteStatus(WUB_Status status, const char* errorValue, const char* errorInfo);
  // The 1,456-byte element image of the wire.
  WUB_Status storeFileElement(uint8_t* buffer) const;

  // Texts are null when empty.
  const char* sourceFilename() const { return text(kSourceFilename); }
  const char* sourcePath() const { return text(kSourcePath); }
  const char* volumeSerial() const { return text(kVolumeSerial); }
  const char* targetFilename() const { return text(kTargetFilename); }
  const char* targetPath() const { return text(kTargetPath); }
  const char* qualifiedSourceName() const { return texts_.get(kQualifiedSource); }
  const char* errorValue() const { return text(kErrorValue); }
  const char* errorInfo() const { return text(kErrorInfo); }
  const uint8_t* tid() const { return tid_; }
  uint8_t* tid() { return tid_; }
  void setTID(const uint8_t* tid);
  // Tells the owning list, once until its next checkpoint, that a field
  // of the recovery record changed; the setters here call it themselves.
  void noteChanged();
  uint32_t handle() const { return handle_; }
  WUB_Status transferStatus() const { return transferStatus_; }
  WUB_Status deleteStatus() const { return deleteStatus_; }
  uint32_t flags() const { return flags_; }
  void setFlags(uint32_t bits) {
    flags_ |= bits;
    noteChanged();
  }
  void clearFlags(uint32_t bits) {
    flags_ &= ~bits;
    noteChanged();
  }
  uint32_t options() const { return options_; }
  uint32_t expiry() const { return expiry_; }
  uint16_t fileNumber() const { return fileNumber_; }
  uint16_t datagramCount() const { return datagramCount_; }
  void setDatagramCount(uint16_t count) { datagramCount_ = count; }
  uint32_t fileSystemType() const { return fileSystemType_; }
  const WUBFILESTATS& fileStats() const { return fileStats_; }
  // The size the results give: the bytes the sender read of the file it
  // opened (a file grown since it was listed, a pipe), else the size listed.
  uint32_t resultSize() const { return sentSize_ ? *sentSize_ : fileStats_.filesize; }
  void setSentSize(uint32_t size) { sentSize_ = size; }
  const WUBFILESTATS& restartStats() const { return restartStats_; }
  // The file's identity word when it was listed (WUB_File::queryFileStats);
  // 0 when none was read.
  uint32_t identity() const { return identity_; }
  // A restored file whose identity, stored when its transfer began, is not
  // the file's now is not resumed, whatever its size and times say. A
  // stored 0 (a record of a build that kept none) tells nothing.
  void checkRestartIdentity(uint32_t stored);
  // What the element holds: the object and its texts' block, in bytes.
  size_t keptBytes() const { return sizeof *this + texts_.heapBytes(); }

 private:
  enum Text : size_t {
    kSourceFilename,
    kTargetFilename,
    kSourcePath,
    kVolumeSerial,
    kTargetPath,
    kQualifiedSource,
    kErrorValue,
    kErrorInfo,
    kTextCount
  };
  const char* text(Text slot) const { return texts_.empty(slot) ? nullptr : texts_.get(slot); }
  void setText(Text slot, const char* value) { texts_.set(slot, value ? value : ""); }
  WUB_Status resolveSourcePath(const char* sourcePath, bool relativePath);
  WUB_Status readStatistics();
  void checkRestartable(const WUBFILESTATS* restart);
  void bypassRecovery();
  // Marks a status posted, with its texts.
  void notePosted(WUB_Status status, const char* errorValue, const char* errorInfo);
  friend class WUB_FileList;
  WUB_FileList* owner_ = nullptr;
  bool changePending_ = false;

  const WUB_LDAPParameters* parameters_ = nullptr;
  uint32_t flags_ = 0;
  uint32_t options_ = 0;
  uint32_t expiry_ = 0;
  uint16_t fileNumber_ = 0;
  uint16_t datagramCount_ = 0;
  WUB_PackedTexts<kTextCount> texts_;
  uint8_t tid_[24] = {};
  uint32_t handle_ = 0;
  bool ownsHandle_ = false;
  WUB_Status transferStatus_ = WUB_InitTransfer;
  WUB_Status deleteStatus_ = WUB_InitDelete;
  WUBFILESTATS fileStats_{};
  WUBFILESTATS restartStats_{};
  uint32_t identity_ = 0;
  uint32_t fileSystemType_ = WUB_FS_HIERARCHICAL;
  std::optional<uint32_t> sentSize_;
};

class WUB_FileList : public WUB_Translate {
 public:
  // The parameters must outlive the list.
  explicit WUB_FileList(const WUB_LDAPParameters* parameters);
  ~WUB_FileList() override;

  // Appends one file; restart and element out may be null.
  WUB_Status addSendFile(const char* sourceFilename, const char* sourcePath,
                         const char* volumeSerial, const char* targetFilename,
                         const char* targetPath, uint32_t handle, const WUBFILESTATS* restart,
                         uint32_t options, uint32_t elementFlags, uint32_t expiry,
                         WUB_Status initialStatus, bool relativePath, uint32_t fileSystemType,
                         bool mustExist, WUB_FileListElement** added = nullptr);
  WUB_FileListElement* findFileListElement(uint32_t handle);
  // Adds the files of directory that match pattern ("*" when empty), those
  // of its subdirectories too when recursive; under user's account when
  // one is given.
  WUB_Status addDirectory(const char* pattern, const char* directory, uint32_t handle,
                          const char* user, const char* password, const char* targetFilename,
                          const char* targetPath, uint32_t options, uint32_t expiry,
                          bool recursive);
  WUB_Status scanDirectory(const char* directory, const char* pattern, const char* targetPath,
                           uint32_t options, uint32_t expiry);
  WUB_Status processFileList(const char* directory, const char* pattern, const char* targetPath,
                             uint32_t options, uint32_t expiry);
  WUB_Status processDirectoryList(const char* directory, const char* pattern,
                                  const char* targetPath, uint32_t options, uint32_t expiry);
  // Partitioned data sets do not exist on this platform.
  WUB_Status processPDS() { return WUB_Success; }

  // The element after current (the first for null); null and
  // WUB_EndOfFiles at the end.
  WUB_Status nextFile(WUB_FileListElement* current, WUB_FileListElement** next);

  WUB_Status postTransferStatus(WUB_FileListElement* element, WUB_Status status,
                                const char* errorValue, const char* errorInfo);
  WUB_Status postTransferStatus(uint32_t handle, WUB_Status status, const char* errorValue,
                                const char* errorInfo, WUB_FileListElement** element);
  WUB_Status resetTransferStatus(uint32_t handle, WUB_FileListElement** element);
  WUB_Status postDeleteStatus(uint32_t handle, WUB_Status status, const char* errorValue,
                              const char* errorInfo, WUB_FileListElement** element);
  WUB_Status setupFileDeletes(uint16_t count);
  // WUB_Incomplete while files are outstanding; firstError may be null.
  WUB_Status queryStatus(WUB_Status* firstError) const;
  void countFileSent(WUB_FileListElement* element);
  // The elements whose recovery fields changed since the last call, each
  // once, in the order of their first change; the list then forgets them.
  std::vector<WUB_FileListElement*> takeChanged();

  uint16_t fileCount() const { return fileCount_; }
  uint16_t postedCount() const { return postedCount_; }
  uint16_t deletePendingCount() const { return deletePendingCount_; }
  uint16_t deletePostedCount() const { return deletePostedCount_; }
  uint16_t sentCount() const { return sentCount_; }
  WUB_Status firstError() const { return firstError_; }
  uint32_t listFlags() const { return listFlags_; }
  const WUB_LDAPParameters* parameters() const { return parameters_; }
  const std::list<std::unique_ptr<WUB_FileListElement>>& elements() const { return elements_; }

 private:
  friend class WUB_FileListElement;
  WUB_FileListElement* find(uint32_t handle);
  // The element of the handle (shown on the console when none), also
  // handed out through element when that is not null.
  WUB_FileListElement* lookup(uint32_t handle, WUB_FileListElement** element);
  void countPosted(WUB_Status status);
  void noteChanged(WUB_FileListElement* element);

  std::list<std::unique_ptr<WUB_FileListElement>> elements_;
  // Elements by their number and by their handle: a response names its
  // file by handle, and the next file follows by number, without a walk.
  std::vector<WUB_FileListElement*> byNumber_;
  std::unordered_map<uint32_t, WUB_FileListElement*> byHandle_;
  std::vector<WUB_FileListElement*> changed_;
  WUB_Logon logon_;
  const WUB_LDAPParameters* parameters_;
  WUB_Status firstError_ = WUB_Success;
  uint16_t fileCount_ = 0;
  uint16_t deletePendingCount_ = 0;
  uint16_t postedCount_ = 0;
  uint16_t deletePostedCount_ = 0;
  uint16_t sentCount_ = 0;
  const char* pattern_ = nullptr;
  const char* directory_ = nullptr;
  const char* targetFilename_ = nullptr;
  const char* targetPath_ = nullptr;
  uint32_t listFlags_ = 0;
};
