#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "agent/model_note.h"
#include "agent/model_report.h"
#include "hozbase/hoz_error.h"
#include "hozbase/hozrc.h"
#include "hozmodel/anchor_ref_model.h"
#include "hozmodel/restart_file.h"
#include "hozmodel/stat_be_list.h"
#include "oslayer/file_replace.h"

RAS1_DEFINE_UNIT("hozmodel");

namespace hoz {
namespace {

// One record more than is ever taken, so a longer file shows as such.
constexpr size_t kMaxRestartBytes = (kMaxRestartRecords + 1) * kILSFileBytes;

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};

// Only a regular file is read: a folder reads as empty and a pipe could
// hold the start, so either is a failure to open.
std::FILE* openRegular(const std::string& path, int& error) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    error = errno;
    return nullptr;
  }
  struct stat info;
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    error = S_ISDIR(info.st_mode) ? EISDIR : EINVAL;
    ::close(fd);
    return nullptr;
  }
  std::FILE* file = ::fdopen(fd, "rb");
  if (!file) {
    error = errno;
    ::close(fd);
  }
  return file;
}

bool readAll(const std::string& path, std::vector<unsigned char>& bytes, int& error) {
  std::unique_ptr<std::FILE, FileCloser> file(openRegular(path, error));
  if (!file) return false;
  unsigned char chunk[kILSFileBytes * 16];
  while (bytes.size() < kMaxRestartBytes) {
    const size_t got = std::fread(chunk, 1, sizeof chunk, file.get());
    if (got == 0) break;
    bytes.insert(bytes.end(), chunk, chunk + got);
  }
  if (std::ferror(file.get())) {
    error = errno;
    bytes.clear();
    return false;
  }
  if (bytes.size() > kMaxRestartBytes) bytes.resize(kMaxRestartBytes);
  return true;
}

// Counts a process of an earlier agent that still runs as pending.
void takeRecord(StatBEList& list, ILSFile& record) {
  StatBEItem* element = list.AddSubnode(record.Name, record.ElementType);
  record.identity.IsChild = 0;
  if (!element || !record.IsCurrent() || !record.IsActive()) return;
  element->Lock();
  bool known = false;
  for (GenericItem* i = element->processList.Head(); i && !known; i = i->Next())
    known = static_cast<ILSProcess*>(i->Object())->identity.SameProcess(record.identity);
  if (!known) {
    if (auto* process = new (std::nothrow) ILSProcess(record.identity))
      element->AddProcess(process);
  }
  element->Unlock();
}

void append(std::vector<unsigned char>& image, const ILSFile& record) {
  unsigned char bytes[kILSFileBytes];
  record.Store(bytes);
  image.insert(image.end(), bytes, bytes + kILSFileBytes);
}

// Processes of the records past the stop are unknown to this agent until
// they call: the operator hears why, since a trace may be off.
void sayDamage(const RestartRead& read, const std::string& path) {
  std::string why;
  switch (read.stop) {
    case RestartStop::kEnd:
      return;
    case RestartStop::kCutRecord:
      why = "is cut short";
      break;
    case RestartStop::kVersion:
      why = "is of version " + std::to_string(read.version) + ", not " +
            std::to_string(kILSFileVersion);
      break;
    case RestartStop::kBadRecord:
      why = "holds a name without its end or an unknown element kind";
      break;
    case RestartStop::kTooMany:
      why = "is past the " + std::to_string(kMaxRestartRecords) + " records read";
      break;
  }
  const std::string line = "Restart file " + path + ": record " +
                           std::to_string(read.records.size() + 1) + " " + why +
                           "; the records before it are taken, it and those after are not";
  hozInsertLog(1, line.c_str(), "hozmodel");
}

// A missing file is the first start; any other failure loses what the
// last run knew, which the operator hears of even with the trace off.
void sayUnread(const std::string& path, int error) {
  if (error == ENOENT) return;
  // A pipe or device in its place gives no errno of its own.
  const std::string why = error == EINVAL ? "not a regular file" : std::strerror(error);
  const std::string line =
      "Restart file " + path + " cannot be read (" + why + "); no process is known from before";
  hozInsertLog(1, line.c_str(), "hozmodel");
}

}  // namespace

void StatBEList::FindActive() {
  if (restartPath.empty()) return;
  // The file is read under the file lock, its records taken after it: the
  // file lock never comes before an element lock.
  std::vector<unsigned char> bytes;
  fileLock.Lock();
  if (restartOpen) {
    HOZ_NOTE("Closing restart file %s", restartPath.c_str());
    restartOpen = 0;
    restartImage.clear();
  }
  HOZ_NOTE("Opening restart file %s for reading", restartPath.c_str());
  int error = 0;
  const bool opened = readAll(restartPath, bytes, error);
  fileLock.Unlock();
  if (!opened) {
    HOZ_NOTE("Error %d from HOZ_FOPEN of %s", error, restartPath.c_str());
    sayUnread(restartPath, error);
    return;
  }
  HOZ_NOTE("Opened restart file %s for reading", restartPath.c_str());
  RestartRead read = ParseRestartFile(bytes.data(), bytes.size());
  for (ILSFile& record : read.records) {
    HOZ_NOTE("Read record from restart file %s", restartPath.c_str());
    record.Print();
    takeRecord(*this, record);
  }
  switch (read.stop) {
    case RestartStop::kVersion:
      HOZ_NOTE("Read record from restart file %s", restartPath.c_str());
      HOZ_NOTE("Version = %d, expect %d", read.version, kILSFileVersion);
      HOZ_NOTE("Error %d from HOZ_FREAD of %s", 0, restartPath.c_str());
      break;
    case RestartStop::kBadRecord:
    case RestartStop::kTooMany:
      HOZ_ERROR_NOTE("Record %d of restart file %s refused", static_cast<int>(read.records.size()),
                     restartPath.c_str());
      break;
    default:
      break;
  }
  sayDamage(read, restartPath);
}

void StatBEList::writeRestartFile() {
  const std::vector<unsigned char>& image = restartImage;
  const osl::ReplaceFailure failure = osl::replaceFile(
      restartPath,
      [&image](std::FILE* file) {
        return image.empty() || std::fwrite(image.data(), 1, image.size(), file) == image.size();
      },
      {}, 0600);
  if (failure == osl::ReplaceFailure::kNone) return;
  const int error = errno;
  if (failure == osl::ReplaceFailure::kCreate) {
    HOZ_ERROR_NOTE("Error %d opening file %s", error, restartPath.c_str());
    HOZ_MODEL_REPORT(HOZRC_FAILED_FILE_OPEN, error, restartPath.c_str());
  } else {
    HOZ_ERROR_NOTE("Error %d writing to file %s", error, restartPath.c_str());
    HOZ_MODEL_REPORT(HOZRC_FAILED_FILE_WRITE, error, restartPath.c_str());
  }
  restartOpen = 0;
  restartImage.clear();
}

void StatBEList::AddInlineService(const ProcInfo& identity, const char* name, int kind) {
  if (identity.IdPending || restartPath.empty()) return;
  fileLock.Lock();
  if (!restartOpen) {
    // Opening empties the file; the next test writes every process again.
    restartImage.clear();
    restartOpen = 1;
  }
  const ILSFile record(name, kind, identity);
  record.Print();
  append(restartImage, record);
  writeRestartFile();
  fileLock.Unlock();
}

void StatBEList::TestInlineServices() {
  // The records are gathered under each element's lock, the file written
  // afterwards: the file lock never comes before an element lock.
  std::vector<unsigned char> image;
  for (StatBEItem* e = First(); e; e = static_cast<StatBEItem*>(e->listItem.NextObject())) {
    e->Lock();
    for (GenericItem* i = e->processList.Head(); i;) {
      auto* process = static_cast<ILSProcess*>(i->Object());
      i = i->Next();
      if (process->identity.IdPending) continue;
      if (!process->identity.IsProcessActive())
        e->DropProcess(process, 0);
      else
        append(image, ILSFile(e->Name, e->ObjElementType, process->identity));
    }
    for (GenericItem* i = e->anchorList.Head(); i; i = i->Next()) {
      auto* ref = static_cast<AnchorRef*>(i->Object());
      AvoAnchor* anchor = ref->Anchor();
      if (!anchor) continue;
      ProcInfo identity = LoadProcInfo(ref->service.Process);
      if (identity.IdPending) continue;
      if (!identity.IsProcessActive())
        RaiseTerminate(*anchor);
      else
        append(image, ILSFile(e->Name, e->ObjElementType, identity));
    }
    e->Unlock();
  }
  if (restartPath.empty()) return;
  fileLock.Lock();
  restartImage = std::move(image);
  restartOpen = 1;
  writeRestartFile();
  fileLock.Unlock();
}

}  // namespace hoz
