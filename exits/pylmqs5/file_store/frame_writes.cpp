// SQLite writes each frame of the log as two calls, its 24-byte header and
// then its page, at the next offset; every write transaction does that
// several times while it holds the write lock. This layer over SQLite's own
// file access joins the two into one write: the header waits in memory for
// the page that follows it, and any other use of the file writes it first,
// so whatever reads, flushes or sizes the file sees it as SQLite wrote it.
// While a commit runs (FrameRun), its frames wait in memory and go with its
// commit frame in one call, the last of the commit's writes: SQLite shows
// the commit to readers only after that write, and any other use of the log
// (a read, a flush, a write elsewhere) writes them first, as one frame at a
// time would have been.
// Every header waits but one written right after a read of its own frame:
// that is how SQLite rewrites the checksums after a transaction larger than
// its page cache, and the last of those may be the last write of a commit,
// with no call after it that would write it. Any other header is followed
// by its page, the first frame of a transaction's too.
// A process killed while a header waits loses a frame that was not whole
// yet, which the log's checksums already leave out.
// The log is grown in steps of written zeros and never shrunk here: a
// flush that only overwrites blocks already written and flushed leaves the
// file's size and extents alone, so the disk writes the data and no
// journal commit; an append costs both on every commit. SQLite reads the
// log's frames up to the first whose salt and checksum do not match, so the
// zeros past the last frame read as its end. Zeros go only past the size
// the file has beneath, asked for right then, under SQLite's write lock of
// the log, so they never cover a frame.
// A read of a log frame's page that the process wrote or read before is
// answered from its copy (log_frame_copies.h); other reads go to the file
// beneath as they are: a mapping of the log, which the process would have
// to let go of again and again to stay small, cost more in faults and in
// unmapping every thread's view of it than the read calls it saved.
#include "file_store/frame_writes.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include "file_store/log_frame_copies.h"

namespace mqs {

namespace {

constexpr int kFrameHeader = 24;
constexpr int kLargestPage = 65536;
constexpr sqlite3_int64 kLogStep = sqlite3_int64{4} << 20;
// Zeros kept past the end of every write, while the disk has room for
// them: once it has none, only writes that add little may use them.
constexpr sqlite3_int64 kLogReserve = sqlite3_int64{1} << 20;
// SQLite's own layer writes at most 128 KiB less a byte in one call (the
// length is masked, not cut, so a longer call writes nothing): a commit's
// frames go in pieces of at most that.
constexpr int kLongestRun = (128 << 10) - 1;
constexpr int kZeroBytes = 64 << 10;
unsigned char zeros[kZeroBytes];

struct JoiningFile {
  sqlite3_file base;
  sqlite3_file* below;      // the file of the layer beneath, stored after this
  bool log;                 // only the log's frames are joined
  sqlite3_int64 waitingAt;  // offset of the header held back, or -1
  sqlite3_int64 readAt;     // offset of the last call, when it was a read; else -1
  // The log's size beneath as last seen or made; -1 to ask the file again.
  sqlite3_int64 logSize;
  unsigned char header[kFrameHeader];
  // Whole frames, header and page, that follow each other in the log and
  // wait to be written in one call: one at a time, written at once, unless
  // a commit runs (FrameRun). Made when the first pair is joined (the file
  // is one connection's, used under its lock).
  unsigned char* run;
  int runRoom;
  int runBytes;
  sqlite3_int64 runAt;
  bool running;   // a commit's frames wait for its commit frame
  int pageBytes;  // of the frames joined
  // The copies of the file's log frames: the log's handle keeps them, the
  // database's handle tells where its shared memory is.
  LogFrameCopies* copies;
  bool shmMapped;
  bool bulk;  // the connection's writes leave the log's reserve alone (BulkWrite)
};

sqlite3_vfs* beneath = nullptr;

JoiningFile* joining(sqlite3_file* file) { return reinterpret_cast<JoiningFile*>(file); }
sqlite3_file* below(sqlite3_file* file) { return joining(file)->below; }

// A write of zeros the disk had no room for.
bool outOfRoom(int rc) { return rc == SQLITE_FULL || errno == EDQUOT; }

// Before a write of the log that ends at `end`: grows the log with zeros to
// the step past `end` and its reserve when it is shorter. The size kept is
// only a hint that saves a call: another connection may have shortened the
// file since, so it is asked again at each start of the log (its header, at
// offset 0) and before any zeros are written. A disk too full for a step
// still takes the frame itself, within the reserve only when the write is
// not bulk: a full disk leaves the reserve to takes, queue definitions and
// small messages (a stop request and its answer), so a process can still be
// told to stop and can still drain its queues. SQLITE_FULL when a bulk write
// would reach into the reserve on a full disk; it then writes nothing.
int reachLogEnd(JoiningFile* file, sqlite3_int64 offset, sqlite3_int64 end) {
  if (!file->log) return SQLITE_OK;
  if (offset == 0) file->logSize = -1;
  const sqlite3_int64 wanted = end + kLogReserve;
  if (file->logSize >= wanted) return SQLITE_OK;
  sqlite3_int64 size = 0;
  file->logSize = -1;
  if (file->below->pMethods->xFileSize(file->below, &size) != SQLITE_OK) return SQLITE_OK;
  if (size < wanted) {
    const sqlite3_int64 target = (wanted + kLogStep - 1) / kLogStep * kLogStep;
    for (sqlite3_int64 at = size; at < target;) {
      const int amount = static_cast<int>(std::min<sqlite3_int64>(kZeroBytes, target - at));
      errno = 0;
      const int rc = file->below->pMethods->xWrite(file->below, zeros, amount, at);
      if (rc != SQLITE_OK) return file->bulk && outOfRoom(rc) ? SQLITE_FULL : SQLITE_OK;
      at += amount;
    }
    size = target;
  }
  file->logSize = size;
  return SQLITE_OK;
}

int writeBelow(JoiningFile* file, const void* data, int amount, sqlite3_int64 offset) {
  if (const int rc = reachLogEnd(file, offset, offset + amount); rc != SQLITE_OK) return rc;
  return file->below->pMethods->xWrite(file->below, data, amount, offset);
}

// Every write of SQLite's own bytes to the log: a copy of what was there
// goes, unless the write is a commit's frames, kept until it ends.
int writeLog(JoiningFile* file, const void* data, int amount, sqlite3_int64 offset,
             bool commitFrames = false) {
  const int rc = writeBelow(file, data, amount, offset);
  if (!file->log || file->copies == nullptr) return rc;
  if (rc == SQLITE_OK && commitFrames)
    file->copies->holdWritten(file, static_cast<const unsigned char*>(data), amount, offset,
                              file->pageBytes);
  else
    file->copies->forget(offset, amount);
  return rc;
}

int writeRun(JoiningFile* file) {
  if (file->runBytes == 0) return SQLITE_OK;
  const int bytes = file->runBytes;
  file->runBytes = 0;
  return writeLog(file, file->run, bytes, file->runAt, file->running);
}

// The frames held back, then the header that waits for its page: whatever
// comes next sees the file as SQLite wrote it.
int writeWaiting(JoiningFile* file) {
  if (const int rc = writeRun(file); rc != SQLITE_OK) return rc;
  if (file->waitingAt < 0) return SQLITE_OK;
  const sqlite3_int64 at = file->waitingAt;
  file->waitingAt = -1;
  return writeLog(file, file->header, kFrameHeader, at);
}

// Whether the run has room for `amount` bytes more; without memory for
// them the frame is written apart.
bool runRoom(JoiningFile* file, int amount) {
  const int needed = file->runBytes + amount;
  if (file->runRoom >= needed) return true;
  auto* larger = static_cast<unsigned char*>(std::realloc(file->run, static_cast<size_t>(needed)));
  if (larger == nullptr) return false;
  file->run = larger;
  file->runRoom = needed;
  return true;
}

// A commit frame carries the database's size after the commit; every other
// frame a zero there.
bool commitFrame(const unsigned char* header) {
  return (header[4] | header[5] | header[6] | header[7]) != 0;
}

// The page of the header waiting: the frame joins the run, which is
// written now unless a commit runs and this is not its commit frame (nor
// the run past its longest). false when there is no memory to join it.
bool joinFrame(JoiningFile* file, const void* page, int amount, int& rc) {
  const int frame = kFrameHeader + amount;
  const sqlite3_int64 at = file->waitingAt;
  if (file->runBytes > 0 &&
      (at != file->runAt + file->runBytes || file->runBytes + frame > kLongestRun)) {
    if (rc = writeRun(file); rc != SQLITE_OK) {
      file->waitingAt = -1;  // the write failed; SQLite gives the transaction up
      return true;
    }
  }
  if (!runRoom(file, frame)) return false;
  if (file->runBytes == 0) file->runAt = at;
  file->pageBytes = amount;
  std::memcpy(file->run + file->runBytes, file->header, kFrameHeader);
  std::memcpy(file->run + file->runBytes + kFrameHeader, page, static_cast<size_t>(amount));
  file->runBytes += frame;
  file->waitingAt = -1;
  rc = !file->running || commitFrame(file->header) ? writeRun(file) : SQLITE_OK;
  return true;
}

int writeFile(sqlite3_file* f, const void* data, int amount, sqlite3_int64 offset) {
  JoiningFile* file = joining(f);
  if (file->waitingAt >= 0 && offset == file->waitingAt + kFrameHeader && amount > 0 &&
      amount <= kLargestPage) {
    int rc = SQLITE_OK;
    if (joinFrame(file, data, amount, rc)) return rc;
  }
  const bool header = file->log && amount == kFrameHeader && offset != file->readAt;
  file->readAt = -1;
  // A header that continues the run waits with it; any other write first
  // writes what waits.
  const bool continuesRun =
      file->waitingAt < 0 && (file->runBytes == 0 || offset == file->runAt + file->runBytes);
  if (!(header && continuesRun))
    if (const int rc = writeWaiting(file); rc != SQLITE_OK) return rc;
  if (header) {
    std::memcpy(file->header, data, kFrameHeader);
    file->waitingAt = offset;
    return SQLITE_OK;
  }
  return writeLog(file, data, amount, offset);
}

int readFile(sqlite3_file* f, void* data, int amount, sqlite3_int64 offset) {
  JoiningFile* file = joining(f);
  if (const int rc = writeWaiting(file); rc != SQLITE_OK) return rc;
  file->readAt = offset;
  LogFrameCopies* copies = file->log ? file->copies : nullptr;
  if (copies != nullptr && copies->copyOf(offset, amount, data)) return SQLITE_OK;
  const int rc = file->below->pMethods->xRead(file->below, data, amount, offset);
  if (rc == SQLITE_OK && copies != nullptr) copies->keepRead(offset, amount, data);
  return rc;
}

int truncateFile(sqlite3_file* f, sqlite3_int64 size) {
  JoiningFile* file = joining(f);
  file->readAt = -1;
  if (const int rc = writeWaiting(file); rc != SQLITE_OK) return rc;
  file->logSize = -1;
  if (file->log && file->copies != nullptr) file->copies->forgetAll();
  return file->below->pMethods->xTruncate(file->below, size);
}

// The database's handle tells the copies where the shared memory's first
// region is, for as long as it has it mapped.
int mapShm(sqlite3_file* f, int region, int regionBytes, int extend, void volatile** at) {
  JoiningFile* file = joining(f);
  const int rc = below(f)->pMethods->xShmMap(below(f), region, regionBytes, extend, at);
  if (rc == SQLITE_OK && region == 0 && *at != nullptr && file->copies != nullptr &&
      !file->shmMapped) {
    file->copies->shmMapped(*at);
    file->shmMapped = true;
  }
  return rc;
}

int unmapShm(sqlite3_file* f, int deleteFlag) {
  JoiningFile* file = joining(f);
  if (file->shmMapped) {
    file->copies->shmUnmapped();
    file->shmMapped = false;
  }
  return below(f)->pMethods->xShmUnmap(below(f), deleteFlag);
}

// Every other call first writes a header held back, then passes on.
template <auto Method, typename... Args>
int passOn(sqlite3_file* f, Args... args) {
  joining(f)->readAt = -1;
  if (const int rc = writeWaiting(joining(f)); rc != SQLITE_OK) return rc;
  return (below(f)->pMethods->*Method)(below(f), args...);
}

int closeFile(sqlite3_file* f) {
  const int written = writeWaiting(joining(f));
  std::free(joining(f)->run);
  joining(f)->run = nullptr;
  if (joining(f)->shmMapped) joining(f)->copies->shmUnmapped();
  joining(f)->shmMapped = false;
  const int closed = below(f)->pMethods->xClose(below(f));
  LogFrameCopies::release(joining(f)->copies);
  joining(f)->copies = nullptr;
  return written != SQLITE_OK ? written : closed;
}

// Locks, shared memory and mapped pages do not touch the file's bytes.
template <auto Method, typename Result, typename... Args>
Result pass(sqlite3_file* f, Args... args) {
  return (below(f)->pMethods->*Method)(below(f), args...);
}

using M = sqlite3_io_methods;

const sqlite3_io_methods kMethods = {
    3,
    closeFile,
    readFile,
    writeFile,
    truncateFile,
    passOn<&M::xSync, int>,
    passOn<&M::xFileSize, sqlite3_int64*>,
    pass<&M::xLock, int, int>,
    pass<&M::xUnlock, int, int>,
    pass<&M::xCheckReservedLock, int, int*>,
    passOn<&M::xFileControl, int, void*>,
    pass<&M::xSectorSize, int>,
    pass<&M::xDeviceCharacteristics, int>,
    mapShm,
    pass<&M::xShmLock, int, int, int, int>,
    [](sqlite3_file* f) { below(f)->pMethods->xShmBarrier(below(f)); },
    unmapShm,
    passOn<&M::xFetch, sqlite3_int64, int, void**>,
    pass<&M::xUnfetch, int, sqlite3_int64, void*>,
};

int openFile(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* f, int flags, int* outFlags) {
  JoiningFile* file = joining(f);
  file->base.pMethods = nullptr;  // until the file beneath is open
  file->below = reinterpret_cast<sqlite3_file*>(file + 1);
  file->log = (flags & SQLITE_OPEN_WAL) != 0;
  file->waitingAt = -1;
  file->readAt = -1;
  file->logSize = -1;
  file->run = nullptr;
  file->runRoom = 0;
  file->runBytes = 0;
  file->runAt = 0;
  file->running = false;
  file->pageBytes = 0;
  file->copies = nullptr;
  file->shmMapped = false;
  file->bulk = false;
  const int rc = beneath->xOpen(beneath, name, file->below, flags, outFlags);
  if (file->below->pMethods == nullptr) return rc;
  // The methods beneath are of version 3 on every platform this runs on.
  if (file->below->pMethods->iVersion < 3) {
    file->below->pMethods->xClose(file->below);
    return SQLITE_CANTOPEN;
  }
  // A read-only connection may see its shared memory only as a copy of
  // its own (no write access to it): its handles keep nothing.
  const bool kept =
      (flags & (SQLITE_OPEN_MAIN_DB | SQLITE_OPEN_WAL)) != 0 && (flags & SQLITE_OPEN_READONLY) == 0;
  if (rc == SQLITE_OK && name != nullptr && kept)
    file->copies = LogFrameCopies::of(name, file->log);
  file->base.pMethods = &kMethods;
  return rc;
}

// The connection's log, when it is open through this layer; else null.
JoiningFile* logOf(sqlite3* db) {
  sqlite3_file* log = nullptr;
  if (sqlite3_file_control(db, "main", SQLITE_FCNTL_JOURNAL_POINTER, &log) != SQLITE_OK ||
      log == nullptr || log->pMethods != &kMethods || !joining(log)->log)
    return nullptr;
  return joining(log);
}

}  // namespace

FrameRun::FrameRun(sqlite3* db) {
  JoiningFile* file = logOf(db);
  if (file == nullptr) return;
  file->running = true;
  log_ = &file->base;
}

FrameRun::~FrameRun() {
  if (log_ == nullptr) return;
  // Frames still waiting belong to a commit that never wrote its commit
  // frame (it failed): SQLite never reads them, and written now, after it
  // may have let the log's write lock go, they could cover another's.
  JoiningFile* file = joining(log_);
  file->running = false;
  file->runBytes = 0;
  if (file->copies != nullptr) file->copies->settle(file, committed_);
}

BulkWrite::BulkWrite(sqlite3* db, bool bulk) {
  JoiningFile* file = bulk ? logOf(db) : nullptr;
  if (file == nullptr) return;
  file->bulk = true;
  log_ = &file->base;
}

BulkWrite::~BulkWrite() {
  if (log_ != nullptr) joining(log_)->bulk = false;
}

const char* frameJoiningVfs() {
  static std::once_flag once;
  static sqlite3_vfs vfs;
  static const char* name = nullptr;
  std::call_once(once, [] {
    beneath = sqlite3_vfs_find(nullptr);
    if (beneath == nullptr) return;
    vfs = *beneath;
    vfs.szOsFile = static_cast<int>(sizeof(JoiningFile)) + beneath->szOsFile;
    vfs.zName = "mqs-frames";
    vfs.xOpen = openFile;
    vfs.pNext = nullptr;
    if (sqlite3_vfs_register(&vfs, 0) == SQLITE_OK) name = vfs.zName;
  });
  return name;
}

}  // namespace mqs
