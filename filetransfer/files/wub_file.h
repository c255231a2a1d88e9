// The file-transfer connector's one way to read, write, position, inspect,
// delete, move and copy files: byte streams, text lines, delimited records;
// record, stream and variable-block writes. Files of 4 GiB or more are
// refused (the wire records carry 32-bit sizes). Text files are LF files:
// a written byte counts once. With a user id the file is opened (or
// removed) under that account, and the thread is given back its own
// identity as soon as the operation is done.
#pragma once

#include <sys/stat.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "wub_logon.h"
#include "wub_read_open.h"

// Open options.
inline constexpr uint32_t WUB_OPEN_READ_TEXT = 0x80000000;
inline constexpr uint32_t WUB_OPEN_READ_STREAM = 0x40000000;
inline constexpr uint32_t WUB_OPEN_WRITE_RECORDS = 0x20000000;
inline constexpr uint32_t WUB_OPEN_WRITE_STREAM = 0x10000000;
inline constexpr uint32_t WUB_OPEN_APPEND_POSITION = 0x08000000;
inline constexpr uint32_t WUB_OPEN_UPDATE = 0x04000000;
inline constexpr uint32_t WUB_OPEN_RECORDS_ONLY = 0x02000000;
inline constexpr uint32_t WUB_OPEN_APPEND = 0x01000000;
// Data options.
inline constexpr uint32_t WUB_DATA_BINARY = 0x80000000;
inline constexpr uint32_t WUB_DATA_TEXT = 0x40000000;
inline constexpr uint32_t WUB_DATA_ADD_NEWLINE = 0x20000000;
inline constexpr uint32_t WUB_DATA_DROP_LINE_END = 0x10000000;
inline constexpr uint32_t WUB_DATA_VARIABLE_BLOCK = 0x08000000;

inline constexpr uint32_t WUB_FS_HIERARCHICAL = 0x80000000;
inline constexpr uint64_t WUB_MAX_FILE_SIZE = 0xFFFFFFFFull;
// Why a larger file is not sent.
inline constexpr const char* WUB_TOO_LARGE_TO_SEND = "files of 4 GiB or more cannot be sent";
inline constexpr size_t WUB_COPY_BUFFER_SIZE = 1024000;

struct WUBFILESTATS {
  uint32_t filesize;
  uint32_t timestamp;
};

// What tells whether an open file was written to: its size and the time
// of its last change, to the nanosecond. A file renamed over it leaves the
// open one as it was.
struct WUB_OpenFileState {
  bool regular = false;
  uint64_t size = 0;
  int64_t modifiedSeconds = 0;
  int64_t modifiedNanoseconds = 0;
  bool operator==(const WUB_OpenFileState&) const = default;
};

class WUB_File : public WUB_Logon {
 public:
  WUB_File() = default;
  // ioBuffer becomes the stream's buffer; it must outlive the open file.
  WUB_File(char* ioBuffer, size_t ioBufferSize)
      : ioBuffer_(ioBuffer), ioBufferSize_(ioBufferSize) {}
  ~WUB_File() override;

  WUB_Status openFile(const char* filename, const char* path, uint32_t openOptions,
                      uint32_t dataOptions, uint32_t position = 0, const char* delimiter = nullptr,
                      uint16_t delimiterLength = 0, const char* user = nullptr,
                      const char* password = nullptr);
  // As openFile, for relative below root (no ".." step), opened without
  // following a link anywhere on the way: the file written is the one that
  // was checked, whatever the names become meanwhile. Only a plain file is
  // opened; with mustBeNew a write open refuses an existing file with 103.
  WUB_Status openConfined(const char* root, const char* relative, uint32_t openOptions,
                          uint32_t dataOptions, uint32_t position, bool mustBeNew,
                          const char* user = nullptr, const char* password = nullptr,
                          const char* delimiter = nullptr, uint16_t delimiterLength = 0);
  // As openConfined, for leaf in the folder dirFd the caller opened without
  // following a link and still holds; qualified names the file in messages.
  WUB_Status openInFolder(int dirFd, const char* leaf, const char* qualified, uint32_t openOptions,
                          uint32_t dataOptions, uint32_t position, bool mustBeNew);
  WUB_Status closeFile();
  bool isOpen() const { return stream_ != nullptr; }
  // Puts what was written on the disk (fdatasync); 9 when no file is open.
  WUB_Status syncFile();
  WUB_Status setPosition(uint32_t position);
  // Cuts the open file back to length bytes and goes on writing there.
  WUB_Status cutTo(uint32_t length);
  // Reads the next line, record or piece into buffer (size bytes), never
  // past it. 12 at the end of the file.
  WUB_Status readFile(uint8_t* buffer, uint32_t size, uint32_t* length);
  // Writes length bytes; written receives what went into the file and
  // position the file position after it. The data is never changed.
  WUB_Status writeFile(const uint8_t* data, uint32_t length, uint32_t* written, uint32_t* position);
  uint32_t getReadCount() const { return recordsRead_; }
  // The open file's state now, and its permission bits into mode when
  // given (they are no part of the state); 9 when none is open.
  WUB_Status queryOpenState(WUB_OpenFileState* state, uint32_t* mode = nullptr) const;
  // The permission bits a file that openConfined creates is made with
  // (narrowed further by the umask); 0666 unless set.
  void setCreateMode(mode_t mode) { createMode_ = mode & 0777; }
  // How long a read's open waits for a pipe's writer; WUB_PIPE_WRITER_WAIT
  // unless set.
  void setPipeWriterWait(std::chrono::milliseconds wait) { pipeWriterWait_ = wait; }
  const std::string& qualifiedFilename() const { return qualified_; }
  // The open file's descriptor, -1 when none is open.
  int descriptor() const { return stream_ != nullptr ? fileno(stream_) : -1; }

  static WUB_Status queryFileStats(const char* path, WUBFILESTATS* stats);
  // The same of what a look at a file found (nullptr: nothing was there).
  static WUB_Status fileStatsOf(const struct stat* seen, WUBFILESTATS* stats);
  // The same of the open file, asked of its descriptor, never by its name;
  // WUB_FileNotFound when none is open.
  WUB_Status queryOpenFileStats(WUBFILESTATS* stats) const;
  // The same, and a word that tells this file from one put in its place
  // or written to, however its size and times were kept: a digest of its
  // inode and change time, never 0 (0 stands for a word not known).
  static WUB_Status queryFileStats(const char* path, WUBFILESTATS* stats, uint32_t* identity);
  static WUB_Status deleteFile(const char* name);
  // Removes name under the user's account when one is given.
  WUB_Status removeFile(const char* name, const char* user, const char* password);
  // rename(2): the target is replaced at once, a reader sees the old file or
  // the new one. Across file systems the file is copied, then the source
  // removed.
  static WUB_Status moveFile(const char* from, const char* to);
  // The target is written whole beside itself and renamed over the old one.
  static WUB_Status copyFile(const char* from, const char* to);

 private:
  // Opens the stream in the mode given; error receives errno on failure.
  // sized is set when the opener has already checked the file's size.
  using Opener = std::function<std::FILE*(const char* mode, int* error, bool* sized)>;
  WUB_Status openWith(const Opener& opener, uint32_t openOptions, uint32_t dataOptions,
                      uint32_t position, const char* delimiter, uint16_t delimiterLength,
                      const char* user, const char* password);
  static int openFlags(const char* mode, bool mustBeNew);
  // The stream of a file opened for writing with flags: only a plain file.
  std::FILE* writableStream(int fd, const char* mode, int flags, int* error, bool* sized);
  WUB_Status fail(WUB_Status status, const char* function, int line, int errnoValue);
  WUB_Status readRecord(uint8_t* buffer, uint32_t size, uint32_t* length);
  WUB_Status readStream(uint8_t* buffer, uint32_t size, uint32_t* length);
  WUB_Status readDelimited(uint8_t* buffer, uint32_t size, uint32_t* length);
  WUB_Status writeBytes(const uint8_t* data, size_t length);
  // The stream's position: the one this object tracks, else the kernel's.
  off_t writePosition() const;
  WUB_Status writeVBRecords(const uint8_t* data, uint32_t length, uint32_t* written);

  std::string qualified_;
  std::FILE* stream_ = nullptr;
  uint32_t openOptions_ = 0;
  uint32_t dataOptions_ = 0;
  uint32_t recordsRead_ = 0;
  uint32_t writes_ = 0;
  std::string delimiter_;
  std::vector<uint8_t> pending_;  // the delimited reads' buffer
  size_t pendingStart_ = 0;
  size_t pendingLength_ = 0;
  char* ioBuffer_ = nullptr;
  size_t ioBufferSize_ = 0;
  mode_t createMode_ = 0666;
  // Where the next write goes, while this object knows it (-1 when it does
  // not: appending, reading); spares asking the kernel around each write.
  off_t offset_ = -1;
  bool appending_ = false;
  // The open file's state as last asked, until a write or a cut changes it.
  struct stat known_ {};
  bool knownHolds_ = false;
  std::chrono::milliseconds pipeWriterWait_ = WUB_PIPE_WRITER_WAIT;
};
