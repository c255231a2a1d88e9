#include "wub_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>

#include "oslayer/file_replace.h"
#include "wub_file_reserve.h"
#include "wub_path.h"
#include "wub_trace.h"

RAS1_DEFINE_UNIT("wub");

namespace {

// The mode of the first open option set, and whether it positions.
const char* modeOf(uint32_t options, bool* positions) {
  *positions = false;
  if (options & WUB_OPEN_READ_TEXT) return "r";
  if (options & WUB_OPEN_READ_STREAM) return "r";
  if (options & WUB_OPEN_WRITE_RECORDS) return "w";
  if (options & WUB_OPEN_WRITE_STREAM) return "w";
  if (options & WUB_OPEN_APPEND_POSITION) {
    *positions = true;
    return "a";
  }
  if (options & WUB_OPEN_UPDATE) {
    *positions = true;
    return "r+";
  }
  if (options & WUB_OPEN_APPEND) return "a";
  return nullptr;
}

// The errno a confined open's failure stands for.
int errnoOf(WUB_Status status) {
  switch (status) {
    case WUB_NoAccess:
      return ELOOP;
    case WUB_FileNotFound:
    case WUB_PathNotFound:
      return ENOENT;
    case WUB_OutputFileExists:
      return EEXIST;
    default:
      return EIO;
  }
}

// The errno a failed confined open reports: the system's own when it gave
// one, so that a folder the connector may not write into is not told as a
// link.
int openErrno(WUB_Status opened) {
  const int error = errno;
  const bool refused = opened == WUB_NoAccess && (error == EACCES || error == EPERM);
  return error != 0 && (opened == WUB_FileIOError || refused) ? error : errnoOf(opened);
}

// FNV-1a over the inode and the change time, which no user can set: a
// file renamed over the old one has another inode, one written to in
// place a later change time. The device is left out, as its number may
// change with a restart of the machine.
uint32_t identityOf(const struct stat& st) {
  uint32_t hash = 2166136261u;
  for (const uint64_t part :
       {static_cast<uint64_t>(st.st_ino), static_cast<uint64_t>(st.st_ctim.tv_sec),
        static_cast<uint64_t>(st.st_ctim.tv_nsec)}) {
    for (int shift = 0; shift < 64; shift += 8) {
      hash ^= static_cast<uint8_t>(part >> shift);
      hash *= 16777619u;
    }
  }
  return hash != 0 ? hash : 1;
}

bool tooLarge(std::FILE* stream) {
  struct stat st {};
  return fstat(fileno(stream), &st) == 0 && static_cast<uint64_t>(st.st_size) > WUB_MAX_FILE_SIZE;
}

}  // namespace

WUB_File::~WUB_File() { closeFile(); }

WUB_Status WUB_File::fail(WUB_Status status, const char* function, int line, int errnoValue) {
  return setError(status, __FILE__, function, line, 0, 0, qualified_.c_str(), nullptr, nullptr,
                  errnoValue);
}

WUB_Status WUB_File::openFile(const char* filename, const char* path, uint32_t openOptions,
                              uint32_t dataOptions, uint32_t position, const char* delimiter,
                              uint16_t delimiterLength, const char* user, const char* password) {
  RAS1_DEFINE_FUNCTION(trace);
  closeFile();
  WUB_Status status = WUB_Path::buildQualifiedFilename(filename, path, &qualified_, 0);
  if (status != WUB_Success)
    return WUB_TraceExit(&trace, __LINE__, fail(status, "openFile", __LINE__, 0));
  int openErrno = 0;
  Opener byName = [&](const char* mode, int* error, bool*) {
    errno = 0;
    std::FILE* stream = nullptr;
    if (std::strcmp(mode, "r") != 0) {
      stream = std::fopen(qualified_.c_str(), mode);
      *error = errno;
    } else if (const int fd = open(qualified_.c_str(), WUB_READ_OPEN_FLAGS); fd >= 0) {
      stream = WUB_ReadingStream(fd, pipeWriterWait_, error);
    } else {
      *error = errno;
    }
    openErrno = *error;
    return stream;
  };
  status = openWith(byName, openOptions, dataOptions, position, delimiter, delimiterLength, user,
                    password);
  if (status == WUB_InputFileOpenError || status == WUB_OutputFileOpenError) {
    if (path != nullptr && *path != '\0' && WUB_Path::testPath(path, 0) != WUB_Success) {
      return WUB_TraceExit(&trace, __LINE__,
                           setError(WUB_InvalidPath, __FILE__, "openFile", __LINE__, 0, 0, path,
                                    nullptr, "fopen", openErrno));
    }
  }
  return WUB_TraceExit(&trace, __LINE__, status);
}

WUB_Status WUB_File::openConfined(const char* root, const char* relative, uint32_t openOptions,
                                  uint32_t dataOptions, uint32_t position, bool mustBeNew,
                                  const char* user, const char* password, const char* delimiter,
                                  uint16_t delimiterLength) {
  RAS1_DEFINE_FUNCTION(trace);
  closeFile();
  qualified_ = std::string(root) + "/" + relative;
  Opener belowRoot = [&](const char* mode, int* error, bool* sized) -> std::FILE* {
    int fd = -1;
    *error = 0;
    const int flags = openFlags(mode, mustBeNew);
    errno = 0;
    WUB_Status opened = WUB_Path::openConfined(root, relative, flags, createMode_, &fd);
    if (opened != WUB_Success) {
      *error = openErrno(opened);
      return nullptr;
    }
    // A pipe may also be read.
    if (std::strcmp(mode, "r") == 0) return WUB_ReadingStream(fd, pipeWriterWait_, error);
    return writableStream(fd, mode, flags, error, sized);
  };
  WUB_Status status = openWith(belowRoot, openOptions, dataOptions, position, delimiter,
                               delimiterLength, user, password);
  return WUB_TraceExit(&trace, __LINE__, status);
}

WUB_Status WUB_File::openInFolder(int dirFd, const char* leaf, const char* qualified,
                                  uint32_t openOptions, uint32_t dataOptions, uint32_t position,
                                  bool mustBeNew) {
  RAS1_DEFINE_FUNCTION(trace);
  closeFile();
  qualified_ = qualified;
  Opener inFolder = [&](const char* mode, int* error, bool* sized) -> std::FILE* {
    int fd = -1;
    *error = 0;
    if (std::strcmp(mode, "r") == 0) {
      *error = EINVAL;  // writes only: a read goes through openConfined
      return nullptr;
    }
    const int flags = openFlags(mode, mustBeNew);
    // A new file may be one made ahead: only its link is on this path.
    if (std::strcmp(mode, "w") == 0) {
      fd = WUB_TakeReservedFile(dirFd, leaf, createMode_);
      if (fd >= 0) return writableStream(fd, mode, O_WRONLY, error, sized);
    }
    errno = 0;
    WUB_Status opened = WUB_Path::openAt(dirFd, leaf, flags, createMode_, &fd);
    if (opened != WUB_Success) {
      *error = openErrno(opened);
      return nullptr;
    }
    return writableStream(fd, mode, flags, error, sized);
  };
  WUB_Status status =
      openWith(inFolder, openOptions, dataOptions, position, nullptr, 0, nullptr, nullptr);
  return WUB_TraceExit(&trace, __LINE__, status);
}

std::FILE* WUB_File::writableStream(int fd, const char* mode, int flags, int* error, bool* sized) {
  // What was opened is checked, not the name: only a plain file is
  // written. The flags are the open's own, so the status flags need not be
  // read back to clear O_NONBLOCK.
  struct stat st {};
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) ||
      ((flags & O_NONBLOCK) && fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0)) {
    *error = ELOOP;
    close(fd);
    return nullptr;
  }
  // Too large a file is refused by openWith, with its own message.
  *sized = static_cast<uint64_t>(st.st_size) <= WUB_MAX_FILE_SIZE;
  std::FILE* stream = fdopen(fd, mode);
  if (stream == nullptr) {
    *error = errno;
    close(fd);
    return nullptr;
  }
  // The state just asked holds until the first write.
  known_ = st;
  knownHolds_ = true;
  return stream;
}

int WUB_File::openFlags(const char* mode, bool mustBeNew) {
  // A pipe's writer is waited for once it is open, within a bound.
  if (std::strcmp(mode, "r") == 0) return WUB_READ_OPEN_FLAGS;
  // Non-blocking, so that a FIFO put in the file's place cannot hold the open.
  int flags = O_NONBLOCK;
  if (std::strcmp(mode, "r+") == 0) return flags | O_RDWR;
  flags |= O_WRONLY | O_CREAT | (std::strcmp(mode, "a") == 0 ? O_APPEND : O_TRUNC);
  return mustBeNew ? flags | O_EXCL : flags;
}

WUB_Status WUB_File::openWith(const Opener& opener, uint32_t openOptions, uint32_t dataOptions,
                              uint32_t position, const char* delimiter, uint16_t delimiterLength,
                              const char* user, const char* password) {
  RAS1_DEFINE_FUNCTION(trace);
  recordsRead_ = 0;
  writes_ = 0;
  openOptions_ = openOptions;
  dataOptions_ = dataOptions;
  bool reading = openOptions & (WUB_OPEN_READ_TEXT | WUB_OPEN_READ_STREAM);
  WUB_Status openError = reading ? WUB_InputFileOpenError : WUB_OutputFileOpenError;
  bool positions = false;
  const char* mode = modeOf(openOptions, &positions);
  if (mode == nullptr)
    return WUB_TraceExit(&trace, __LINE__, fail(WUB_OptionError, "openFile", __LINE__, 0));
  if (!(dataOptions & (WUB_DATA_BINARY | WUB_DATA_TEXT))) {
    return WUB_TraceExit(&trace, __LINE__, fail(WUB_InvalidDataOption, "openFile", __LINE__, 0));
  }
  delimiter_.assign(delimiter != nullptr ? delimiter : "",
                    delimiter != nullptr ? delimiterLength : 0);
  if (RAS1_Level(&trace) & WUB_TRACE_DETAIL) {
    RAS1_Printf(&trace, __LINE__, "Opening %s with %s", qualified_.c_str(), mode);
  }
  if (user != nullptr && *user != '\0') {
    WUB_Status status = setUserID(user, password);
    if (status != WUB_Success) return WUB_TraceExit(&trace, __LINE__, status);
  }
  int error = 0;
  bool sized = false;
  stream_ = opener(mode, &error, &sized);
  // The open file keeps the access it was granted; the thread goes back to
  // its own identity at once.
  resetUserID();
  if (stream_ == nullptr) {
    if (error == EEXIST) openError = WUB_OutputFileExists;
    if (error == ETIMEDOUT) {
      return WUB_TraceExit(&trace, __LINE__,
                           setError(openError, __FILE__, "openFile", __LINE__, 0, 0,
                                    qualified_.c_str(), "no writer opened the pipe"));
    }
    return WUB_TraceExit(&trace, __LINE__, fail(openError, "openFile", __LINE__, error));
  }
  if (!sized && tooLarge(stream_)) {
    closeFile();
    return WUB_TraceExit(&trace, __LINE__,
                         setError(WUB_FileInfoError, __FILE__, "openFile", __LINE__, 0, 0,
                                  qualified_.c_str(), WUB_TOO_LARGE_TO_SEND));
  }
  // Stream reads and every write move whole segments, and each write is
  // flushed at once: a stream buffer would only add a copy of every byte.
  // Only line reads, a character at a time, keep one.
  const bool lineReads = openOptions == WUB_OPEN_READ_TEXT;
  const int buffered =
      lineReads ? (ioBuffer_ != nullptr ? setvbuf(stream_, ioBuffer_, _IOFBF, ioBufferSize_) : 0)
                : setvbuf(stream_, nullptr, _IONBF, 0);
  if (buffered != 0 && (RAS1_Level(&trace) & WUB_TRACE_DETAIL)) {
    RAS1_Printf(&trace, __LINE__, "setvbuf failed: %d", errno);
  }
  appending_ = std::strcmp(mode, "a") == 0;
  offset_ = std::strcmp(mode, "w") == 0 ? 0 : -1;  // "w" truncates: the file starts empty
  WUB_Status status = WUB_Success;
  if (positions) status = setPosition(position);
  return WUB_TraceExit(&trace, __LINE__, status);
}

WUB_Status WUB_File::closeFile() {
  WUB_Status status = WUB_Success;
  if (stream_ != nullptr) {
    if (std::fclose(stream_) != 0) status = fail(WUB_FileCloseError, "closeFile", __LINE__, errno);
    stream_ = nullptr;
  }
  pending_.clear();
  pending_.shrink_to_fit();
  pendingStart_ = pendingLength_ = 0;
  offset_ = -1;
  knownHolds_ = false;
  return status;
}

WUB_Status WUB_File::syncFile() {
  if (stream_ == nullptr) return fail(WUB_FileHandleError, "syncFile", __LINE__, 0);
  if (std::fflush(stream_) != 0) return fail(WUB_FileIOError, "syncFile", __LINE__, errno);
  const int error = WUB_SyncNow(fileno(stream_));
  if (error != 0) return fail(WUB_FileIOError, "syncFile", __LINE__, error);
  return WUB_Success;
}

WUB_Status WUB_File::startSync(std::unique_ptr<WUB_FileSync>* sync) {
  if (stream_ == nullptr) return fail(WUB_FileHandleError, "startSync", __LINE__, 0);
  if (std::fflush(stream_) != 0) return fail(WUB_FileIOError, "startSync", __LINE__, errno);
  *sync = WUB_StartSync(fileno(stream_));
  return WUB_Success;
}

WUB_Status WUB_File::setPosition(uint32_t position) {
  if (stream_ == nullptr) return fail(WUB_FileHandleError, "setPosition", __LINE__, 0);
  if (fseeko(stream_, static_cast<off_t>(position), SEEK_SET) != 0) {
    offset_ = -1;
    return fail(WUB_FileSeekError, "setPosition", __LINE__, errno);
  }
  // An appending stream writes at the end wherever it stands.
  offset_ = appending_ ? -1 : static_cast<off_t>(position);
  return WUB_Success;
}

WUB_Status WUB_File::cutTo(uint32_t length) {
  if (stream_ == nullptr) return fail(WUB_FileHandleError, "cutTo", __LINE__, 0);
  knownHolds_ = false;
  if (std::fflush(stream_) != 0 || ftruncate(fileno(stream_), static_cast<off_t>(length)) != 0)
    return fail(WUB_FileIOError, "cutTo", __LINE__, errno);
  return setPosition(length);
}

WUB_Status WUB_File::readFile(uint8_t* buffer, uint32_t size, uint32_t* length) {
  RAS1_DEFINE_FUNCTION(trace);
  *length = 0;
  if (stream_ == nullptr)
    return WUB_TraceExit(&trace, __LINE__, fail(WUB_FileHandleError, "readFile", __LINE__, 0));
  if (buffer == nullptr || size == 0) {
    return WUB_TraceExit(&trace, __LINE__,
                         fail(WUB_InsufficientBufferSize, "readFile", __LINE__, 0));
  }
  offset_ = -1;  // reads move the position
  WUB_Status status;
  if (openOptions_ == WUB_OPEN_READ_TEXT) {
    status = readRecord(buffer, size, length);
  } else if (!delimiter_.empty()) {
    status = readDelimited(buffer, size, length);
  } else if (openOptions_ == WUB_OPEN_READ_STREAM) {
    status = readStream(buffer, size, length);
  } else {
    status = fail(WUB_InvalidReadFileOption, "readFile", __LINE__, 0);
  }
  return WUB_TraceExit(&trace, __LINE__, status);
}

WUB_Status WUB_File::readRecord(uint8_t* buffer, uint32_t size, uint32_t* length) {
  // A line of at most size - 1 bytes; NUL bytes inside it are kept.
  uint32_t count = 0;
  int c = 0;
  while (count + 1 < size && (c = std::fgetc(stream_)) != EOF) {
    buffer[count++] = static_cast<uint8_t>(c);
    if (c == '\n') break;
  }
  if (count == 0) {
    return std::ferror(stream_) ? fail(WUB_FileIOError, "readRecord", __LINE__, errno)
                                : WUB_EndOfFile;
  }
  buffer[count] = 0;
  ++recordsRead_;
  if (dataOptions_ & WUB_DATA_DROP_LINE_END) {
    if (buffer[count - 1] == '\n') {
      buffer[--count] = 0;
    } else if (buffer[count - 1] == 0x25) {
      buffer[--count] = 0;
    }
  }
  *length = count;
  return WUB_Success;
}

WUB_Status WUB_File::readStream(uint8_t* buffer, uint32_t size, uint32_t* length) {
  bool addNewline = (dataOptions_ & WUB_DATA_ADD_NEWLINE) && size > 1;
  // Room for the newline is kept inside the caller's buffer.
  size_t want = addNewline ? size - 1 : size;
  size_t got = std::fread(buffer, 1, want, stream_);
  if (got == 0) {
    return std::ferror(stream_) ? fail(WUB_FileIOError, "readStream", __LINE__, errno)
                                : WUB_EndOfFile;
  }
  ++recordsRead_;
  // Only the file's end gets the missing newline, never a piece inside it.
  if (addNewline && got < want && std::feof(stream_) && buffer[got - 1] != '\n') {
    buffer[got++] = '\n';
  }
  *length = static_cast<uint32_t>(got);
  return WUB_Success;
}

WUB_Status WUB_File::readDelimited(uint8_t* buffer, uint32_t size, uint32_t* length) {
  if (pending_.empty()) pending_.assign(size, 0);
  const auto* pattern = reinterpret_cast<const uint8_t*>(delimiter_.data());
  while (true) {
    const uint8_t* start = pending_.data() + pendingStart_;
    const uint8_t* found = findBytes(start, pendingLength_, pattern, delimiter_.size());
    size_t take = 0, skip = 0;
    if (found != nullptr) {
      take = static_cast<size_t>(found - start);
      skip = take + delimiter_.size();
    } else if (pendingLength_ == pending_.size()) {
      take = skip = pendingLength_;  // a record longer than the buffer: one piece
    }
    if (found != nullptr || skip != 0) {
      if (take > size) return fail(WUB_InsufficientBufferSize, "readDelimited", __LINE__, 0);
      std::memcpy(buffer, start, take);
      *length = static_cast<uint32_t>(take);
      pendingStart_ += skip;
      pendingLength_ -= skip;
      return WUB_Success;
    }
    std::memmove(pending_.data(), start, pendingLength_);
    pendingStart_ = 0;
    uint32_t got = 0;
    WUB_Status status = readStream(pending_.data() + pendingLength_,
                                   static_cast<uint32_t>(pending_.size() - pendingLength_), &got);
    if (status == WUB_Success) {
      pendingLength_ += got;
      continue;
    }
    if (pendingLength_ == 0) return status;
    if (pendingLength_ > size)
      return fail(WUB_InsufficientBufferSize, "readDelimited", __LINE__, 0);
    std::memcpy(buffer, pending_.data(), pendingLength_);
    *length = static_cast<uint32_t>(pendingLength_);
    pendingLength_ = 0;
    return WUB_Success;
  }
}

WUB_Status WUB_File::writeBytes(const uint8_t* data, size_t length) {
  const off_t at = writePosition();
  if (at >= 0 && static_cast<uint64_t>(at) + length > WUB_MAX_FILE_SIZE) {
    return setError(WUB_FileIOError, __FILE__, "writeFile", __LINE__, 0, 0, qualified_.c_str(),
                    "files of 4 GiB or more cannot be written");
  }
  if (length != 0) knownHolds_ = false;
  if (length != 0 && std::fwrite(data, 1, length, stream_) != length) {
    offset_ = -1;
    return fail(WUB_FileIOError, "writeFile", __LINE__, errno);
  }
  if (std::fflush(stream_) != 0) {
    offset_ = -1;
    return fail(WUB_FileIOError, "writeFile", __LINE__, errno);
  }
  if (offset_ >= 0) offset_ += static_cast<off_t>(length);
  return WUB_Success;
}

off_t WUB_File::writePosition() const { return offset_ >= 0 ? offset_ : ftello(stream_); }

WUB_Status WUB_File::writeVBRecords(const uint8_t* data, uint32_t length, uint32_t* written) {
  uint32_t at = 0;
  while (at < length) {
    uint32_t count = 0;
    if (length - at < sizeof count) return fail(WUB_BufferViolation, "writeVBRecords", __LINE__, 0);
    std::memcpy(&count, data + at, sizeof count);
    at += sizeof count;
    if (count > length - at) return fail(WUB_BufferViolation, "writeVBRecords", __LINE__, 0);
    WUB_Status status = writeBytes(data + at, count);
    if (status != WUB_Success) return status;
    *written += count;
    at += count;
  }
  return WUB_Success;
}

WUB_Status WUB_File::writeFile(const uint8_t* data, uint32_t length, uint32_t* written,
                               uint32_t* position) {
  RAS1_DEFINE_FUNCTION(trace);
  *written = 0;
  if (position != nullptr) *position = 0;
  if (stream_ == nullptr)
    return WUB_TraceExit(&trace, __LINE__, fail(WUB_FileHandleError, "writeFile", __LINE__, 0));
  if (data == nullptr && length != 0) {
    return WUB_TraceExit(&trace, __LINE__,
                         fail(WUB_InvalidParameterValue, "writeFile", __LINE__, 0));
  }
  WUB_Status status;
  if (dataOptions_ & WUB_DATA_VARIABLE_BLOCK) {
    status = writeVBRecords(data, length, written);
  } else if (openOptions_ &
             (WUB_OPEN_WRITE_RECORDS | WUB_OPEN_APPEND_POSITION | WUB_OPEN_RECORDS_ONLY)) {
    status = writeBytes(data, length);
    bool needsNewline =
        (dataOptions_ & WUB_DATA_ADD_NEWLINE) && (length == 0 || data[length - 1] != '\n');
    if (status == WUB_Success && needsNewline) {
      const uint8_t newline = '\n';
      status = writeBytes(&newline, 1);
      if (status == WUB_Success) ++length;
    }
    if (status == WUB_Success) *written = length;
  } else if (openOptions_ & (WUB_OPEN_WRITE_STREAM | WUB_OPEN_UPDATE | WUB_OPEN_APPEND)) {
    status = writeBytes(data, length);
    if (status == WUB_Success) *written = length;
  } else {
    status = fail(WUB_OptionConflict, "writeFile", __LINE__, 0);
  }
  ++writes_;
  const off_t at = writePosition();
  if (position != nullptr && at >= 0) *position = static_cast<uint32_t>(at);
  return WUB_TraceExit(&trace, __LINE__, status);
}

WUB_Status WUB_File::queryOpenState(WUB_OpenFileState* state, uint32_t* mode) const {
  *state = WUB_OpenFileState{};
  struct stat st {};
  if (stream_ == nullptr || fstat(fileno(stream_), &st) != 0) return WUB_FileHandleError;
  if (mode != nullptr) *mode = static_cast<uint32_t>(st.st_mode & 0777);
  state->regular = S_ISREG(st.st_mode);
  state->size = static_cast<uint64_t>(st.st_size);
  state->modifiedSeconds = st.st_mtim.tv_sec;
  state->modifiedNanoseconds = st.st_mtim.tv_nsec;
  return WUB_Success;
}

WUB_Status WUB_File::queryFileStats(const char* path, WUBFILESTATS* stats) {
  uint32_t identity = 0;
  return queryFileStats(path, stats, &identity);
}

namespace {

// What a stat found, as the stats record holds it; nothing of a file
// larger than the record can say.
WUB_Status statsFrom(bool found, const struct stat& st, WUBFILESTATS* stats, uint32_t* identity) {
  stats->filesize = 0;
  stats->timestamp = 0;
  *identity = 0;
  if (!found) return WUB_FileNotFound;
  if (static_cast<uint64_t>(st.st_size) > WUB_MAX_FILE_SIZE) return WUB_FileInfoError;
  stats->filesize = static_cast<uint32_t>(st.st_size);
  stats->timestamp = static_cast<uint32_t>(st.st_mtime);
  *identity = identityOf(st);
  return WUB_Success;
}

}  // namespace

WUB_Status WUB_File::fileStatsOf(const struct stat* seen, WUBFILESTATS* stats) {
  static const struct stat kNothing {};
  uint32_t identity = 0;
  return statsFrom(seen != nullptr, seen != nullptr ? *seen : kNothing, stats, &identity);
}

WUB_Status WUB_File::queryFileStats(const char* path, WUBFILESTATS* stats, uint32_t* identity) {
  struct stat st {};
  return statsFrom(path != nullptr && stat(path, &st) == 0, st, stats, identity);
}

WUB_Status WUB_File::queryOpenFileStats(WUBFILESTATS* stats) const {
  uint32_t identity = 0;
  if (stream_ != nullptr && knownHolds_) return statsFrom(true, known_, stats, &identity);
  struct stat st {};
  return statsFrom(stream_ != nullptr && fstat(fileno(stream_), &st) == 0, st, stats, &identity);
}

WUB_Status WUB_File::deleteFile(const char* name) {
  if (name == nullptr || unlink(name) != 0) return WUB_FileDeleteError;
  return WUB_Success;
}

WUB_Status WUB_File::removeFile(const char* name, const char* user, const char* password) {
  if (user != nullptr && *user != '\0') {
    WUB_Status status = setUserID(user, password);
    if (status != WUB_Success) return status;
  }
  int rc = name != nullptr ? unlink(name) : -1;
  int error = errno;
  resetUserID();
  if (rc != 0) {
    return setError(WUB_FileDeleteError, __FILE__, "removeFile", __LINE__, 0, 0, name, nullptr,
                    "unlink", error);
  }
  return WUB_Success;
}

WUB_Status WUB_File::moveFile(const char* from, const char* to) {
  if (from == nullptr || to == nullptr) return WUB_FileNotFound;
  if (std::rename(from, to) == 0) return WUB_Success;
  if (errno == ENOENT) return WUB_FileNotFound;
  if (errno != EXDEV) return WUB_FileIOError;
  WUB_Status status = copyFile(from, to);
  if (status != WUB_Success) return status;
  return deleteFile(from);
}

WUB_Status WUB_File::copyFile(const char* from, const char* to) {
  if (from == nullptr || to == nullptr) return WUB_InputFileOpenError;
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> source(std::fopen(from, "rb"), std::fclose);
  if (!source) return WUB_InputFileOpenError;
  if (tooLarge(source.get())) return WUB_FileInfoError;
  std::vector<uint8_t> chunk(WUB_COPY_BUFFER_SIZE);
  bool readFailed = false;
  osl::ReplaceFailure result = osl::replaceFile(
      to,
      [&](std::FILE* target) {
        size_t got;
        while ((got = std::fread(chunk.data(), 1, chunk.size(), source.get())) != 0) {
          if (std::fwrite(chunk.data(), 1, got, target) != got) return false;
        }
        readFailed = std::ferror(source.get()) != 0;
        return !readFailed;
      },
      {}, 0640);
  switch (result) {
    case osl::ReplaceFailure::kNone:
      return WUB_Success;
    case osl::ReplaceFailure::kCreate:
      return WUB_OutputFileOpenError;
    case osl::ReplaceFailure::kWrite:
      return WUB_FileIOError;
    case osl::ReplaceFailure::kCommit:
      return WUB_FileCloseError;
  }
  return WUB_FileIOError;
}
