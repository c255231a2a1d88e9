// The store's file: located by the setting, read whole, changed under an
// exclusive flock on the lock file beside it and replaced whole.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "com/registration_store.h"
#include "oslayer/file_lock_wait.h"
#include "oslayer/file_replace.h"
#include "oslayer/setting_default.h"
#include "saq/ras1.h"

RAS1_DEFINE_UNIT("com");

namespace com::store {

namespace {

constexpr const char* kSetting = "ORVANE_QUVO_COM_REGISTRY";

void traceError(const std::string& text) {
  RAS1_DEFINE_FUNCTION(trace);
  if (RAS1_Level(&trace) & 0x80) RAS1_Printf(&trace, __LINE__, "%s", text.c_str());
}

// The file's bytes; false when it exists but cannot be read or is too large.
bool readText(const std::string& path, std::string* text) {
  text->clear();
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) return errno == ENOENT;
  char buffer[8192];
  size_t n;
  bool ok = true;
  while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0) {
    if (text->size() + n > kMaxFileBytes) {
      ok = false;
      break;
    }
    text->append(buffer, n);
  }
  ok = ok && !std::ferror(file);
  std::fclose(file);
  return ok;
}

HRESULT readFrom(const std::string& path, Store* out) {
  std::string text, error;
  if (!readText(path, &text)) {
    traceError("Cannot read the COM registration store " + path);
    return REGDB_E_READREGDB;
  }
  std::vector<std::string> skipped;
  if (!parseStore(text, out, &error, &skipped)) {
    traceError("COM registration store " + path + ": " + error);
    return REGDB_E_READREGDB;
  }
  for (const std::string& entry : skipped)
    traceError("COM registration store " + path + ", entry left out: " + entry);
  return S_OK;
}

// A writer holds the lock for the moment of one rewrite. Anyone who may
// read the lock file may take it, so the wait for it has a bound.
constexpr auto kLockWait = std::chrono::seconds(10);

// Holds an exclusive flock on "<path>.lock" for its life.
class StoreLock {
 public:
  explicit StoreLock(const std::string& path) {
    fd_ = ::open((path + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd_ < 0) return;
    locked_ = osl::lockExclusiveWithin(fd_, kLockWait);
  }
  ~StoreLock() {
    if (fd_ >= 0) ::close(fd_);
  }
  StoreLock(const StoreLock&) = delete;
  StoreLock& operator=(const StoreLock&) = delete;
  bool locked() const { return locked_; }

 private:
  int fd_ = -1;
  bool locked_ = false;
};

}  // namespace

std::string storePath() {
  if (const char* named = std::getenv(kSetting); named && *named) return named;
  if (auto setting = osl::settingDefault(kSetting); setting && !setting->empty()) return *setting;
  if (const char* home = std::getenv("ORVANE_QUVO_HOME"); home && *home)
    return std::string(home) + "/etc/com-registry";
  return {};
}

std::string storeProblem(HRESULT hr) {
  const std::string path = storePath();
  if (path.empty())
    return "no COM registration store: set " + std::string(kSetting) + " or ORVANE_QUVO_HOME";
  const size_t slash = path.find_last_of('/');
  const std::string folder = slash == std::string::npos ? "."
                             : slash == 0               ? "/"
                                                        : path.substr(0, slash);
  const std::string named = "the folder " + folder + " of the COM registration store " + path;
  struct stat info {};
  if (::stat(folder.c_str(), &info) != 0) {
    if (errno == ENOENT || errno == ENOTDIR) return named + " does not exist";
    // A folder above it closed to this user is not a missing one.
    if (errno == EACCES) return named + " cannot be reached by this user";
    return named + " cannot be read";
  }
  if (!S_ISDIR(info.st_mode)) return named + " is not a folder";
  return "the COM registration store " + path + " cannot be " +
         (hr == REGDB_E_READREGDB ? "read" : "written");
}

HRESULT readStore(Store* out) {
  const std::string path = storePath();
  if (path.empty()) {
    *out = Store{};
    return S_OK;
  }
  return readFrom(path, out);
}

HRESULT editStore(const std::function<bool(Store&)>& edit) {
  const std::string path = storePath();
  if (path.empty()) {
    traceError("No COM registration store: set ORVANE_QUVO_COM_REGISTRY or ORVANE_QUVO_HOME");
    return REGDB_E_WRITEREGDB;
  }
  StoreLock lock(path);
  if (!lock.locked()) {
    traceError("Cannot lock the COM registration store " + path +
               ".lock: it cannot be opened, or another process held it for more than " +
               std::to_string(kLockWait.count()) + " seconds");
    return REGDB_E_WRITEREGDB;
  }
  Store store;
  HRESULT hr = readFrom(path, &store);
  if (FAILED(hr)) return hr;
  if (!edit(store)) return S_OK;
  const std::string text = formatStore(store);
  const auto failure = osl::replaceFile(path, [&](std::FILE* file) {
    return std::fwrite(text.data(), 1, text.size(), file) == text.size();
  });
  if (failure != osl::ReplaceFailure::kNone) {
    traceError("Cannot write the COM registration store " + path);
    return REGDB_E_WRITEREGDB;
  }
  return S_OK;
}

}  // namespace com::store
