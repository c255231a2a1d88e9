#include "wub_path.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

#include "oslayer/ascii_text.h"
#include "wub_trace.h"

RAS1_DEFINE_UNIT("wub");

namespace {

std::string corrected(const char* path) {
  std::string out = path != nullptr ? path : "";
  for (char& c : out) {
    if (c == '\\') c = '/';
  }
  return out;
}

std::vector<std::string> components(const std::string& path) {
  std::vector<std::string> parts;
  size_t at = 0;
  while (at <= path.size()) {
    size_t end = path.find('/', at);
    if (end == std::string::npos) end = path.size();
    if (end > at) parts.push_back(path.substr(at, end - at));
    at = end + 1;
  }
  return parts;
}

bool isRoot(const std::string& path) {
  if (path.empty()) return true;
  if (path.size() >= 2 && path[1] == ':' && path.size() <= 4) return true;  // X:, X:/, X:/.
  for (char c : path) {
    if (c != '/' && c != '.') return false;  // "/", "//", "/.", "/./" all name the root
  }
  return path.find('/') != std::string::npos || path == ".";
}

struct FdCloser {
  int fd;
  ~FdCloser() {
    if (fd >= 0) close(fd);
  }
};

WUB_Status removeEntries(int dirFd, const char* pattern, bool recursive);

WUB_Status removeTree(int parentFd, const char* name) {
  int fd = openat(parentFd, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return WUB_FileDeleteError;
  FdCloser closer{fd};
  WUB_Status status = removeEntries(fd, "*", true);
  if (status != WUB_Success) return status;
  return unlinkat(parentFd, name, AT_REMOVEDIR) == 0 ? WUB_Success : WUB_FileDeleteError;
}

WUB_Status removeEntries(int dirFd, const char* pattern, bool recursive) {
  RAS1_DEFINE_FUNCTION(trace);
  int listFd = dup(dirFd);
  if (listFd < 0) return WUB_PathNotFound;
  DIR* dir = fdopendir(listFd);
  if (dir == nullptr) {
    close(listFd);
    return WUB_PathNotFound;
  }
  std::unique_ptr<DIR, int (*)(DIR*)> closer(dir, closedir);
  std::vector<std::string> names;
  while (dirent* entry = readdir(dir)) {
    if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0) continue;
    // "*" takes every entry, hidden ones too, as the whole folder goes.
    // Other patterns take a hidden entry only when they begin with its dot.
    const bool hidden = entry->d_name[0] == '.' && pattern[0] != '.';
    if (std::strcmp(pattern, "*") == 0 ||
        (!hidden && WUB_Path::matchesPattern(pattern, entry->d_name))) {
      names.emplace_back(entry->d_name);
    }
  }
  for (const std::string& name : names) {
    struct stat st {};
    if (fstatat(dirFd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) return WUB_FileDeleteError;
    if (S_ISDIR(st.st_mode)) {
      if (!recursive) continue;
      WUB_Status status = removeTree(dirFd, name.c_str());
      if (status != WUB_Success) return status;
    } else if (unlinkat(dirFd, name.c_str(), 0) != 0) {
      if (RAS1_Level(&trace) & WUB_TRACE_DETAIL) {
        RAS1_Printf(&trace, __LINE__, "Error deleting file \"%s\"", name.c_str());
      }
      return WUB_FileDeleteError;
    }
  }
  return WUB_Success;
}

}  // namespace

WUB_Status WUB_Path::correctSeparator(char* path) {
  if (path == nullptr) return WUB_Success;
  for (char* p = path; *p != '\0'; ++p) {
    if (*p == '\\') *p = '/';
  }
  return WUB_Success;
}

bool WUB_Path::isAbsolute(const char* path) {
  if (path == nullptr || *path == '\0') return false;
  return path[0] == '/' || path[0] == '\\' || path[1] == ':';
}

bool WUB_Path::hasParentStep(const char* path) {
  for (const std::string& part : components(corrected(path))) {
    if (part == "..") return true;
  }
  return false;
}

bool WUB_Path::isReceivingTemporaryName(const std::string& name) {
  static const std::string kHead = ".wub_";
  static const std::string kTail = ".part";
  if (name.size() <= kHead.size() + kTail.size() + 2) return false;
  if (name.compare(0, kHead.size(), kHead) != 0 ||
      name.compare(name.size() - kTail.size(), kTail.size(), kTail) != 0)
    return false;
  const std::string middle = name.substr(kHead.size(), name.size() - kHead.size() - kTail.size());
  const size_t split = middle.rfind('_');
  if (split == std::string::npos || split == 0) return false;
  for (size_t i = 0; i < split; ++i)
    if (!osl::isAsciiAlnum(static_cast<unsigned char>(middle[i]))) return false;
  size_t digits = split + 1;
  if (digits < middle.size() && middle[digits] == '-') ++digits;
  if (digits == middle.size()) return false;
  for (size_t i = digits; i < middle.size(); ++i)
    if (!osl::isAsciiDigit(static_cast<unsigned char>(middle[i]))) return false;
  return true;
}

bool WUB_Path::matchesPattern(const char* pattern, const char* name) {
  // Greedy with one step back to the last '*': linear in both texts for
  // patterns of one star, at most their product however many stars.
  const char* star = nullptr;
  const char* resume = nullptr;
  while (*name != '\0') {
    if (*pattern == '*') {
      star = pattern++;
      resume = name;
    } else if (*pattern != '\0' && (*pattern == '?' || *pattern == *name)) {
      ++pattern;
      ++name;
    } else if (star != nullptr) {
      pattern = star + 1;
      name = ++resume;
    } else {
      return false;
    }
  }
  while (*pattern == '*') ++pattern;
  return *pattern == '\0';
}

WUB_Status WUB_Path::buildQualifiedFilename(const char* filename, const char* path,
                                            std::string* out, uint32_t nameFlags) {
  std::string file = filename != nullptr ? filename : "";
  std::string dir = path != nullptr ? path : "";
  if (nameFlags & WUB_NAME_DATASET) {
    std::string& upper = dir.empty() ? file : dir;
    for (char& c : upper) c = static_cast<char>(osl::asciiUpper(static_cast<unsigned char>(c)));
    std::string inner =
        !dir.empty() && !file.empty() ? dir + "(" + file + ")" : (dir.empty() ? file : dir);
    *out = (nameFlags & WUB_NAME_UNQUOTED) ? inner : "//'" + inner + "'";
  } else if (dir.empty()) {
    *out = file;
  } else {
    dir = corrected(dir.c_str());
    *out = dir + (dir.back() == '/' ? "" : "/") + file;
  }
  if (out->size() > WUB_MAX_PATH) {
    out->clear();
    return WUB_InvalidPath;
  }
  return WUB_Success;
}

WUB_Status WUB_Path::stripFilename(const char* fullName, std::string* directory, std::string* name,
                                   int separatorFlag) {
  std::string full = fullName != nullptr ? fullName : "";
  size_t slash = full.rfind('/');
  if (slash == std::string::npos) {
    if (name != nullptr) *name = full;
    return WUB_NotQualifiedPath;
  }
  if (directory != nullptr) *directory = full.substr(0, separatorFlag == 1 ? slash : slash + 1);
  if (name != nullptr) *name = full.substr(slash + 1);
  return WUB_Success;
}

WUB_Status WUB_Path::buildRelativePath(const char* basePath, const char* requestPath,
                                       const char* joinPath, std::string* out,
                                       WUB_Status* note) const {
  RAS1_DEFINE_FUNCTION(trace);
  *note = WUB_Success;
  out->clear();
  std::string base = corrected(basePath);
  std::string request = corrected(requestPath);
  auto join = [&](const std::string& tail) {
    *out = base;
    if (!base.empty() && base.back() != '/') *out += '/';
    *out += tail;
    *note = WUB_RelativePathApplied;
  };
  bool unsafe = isAbsolute(request.c_str()) || hasParentStep(request.c_str());
  if (rules_.relativePaths) {
    if (joinPath != nullptr) {
      std::string tail = corrected(joinPath);
      if (isAbsolute(tail.c_str()) || hasParentStep(tail.c_str())) {
        return WUB_TraceExit(&trace, __LINE__, WUB_InvalidRelativePathSpec);
      }
      join(tail);
    } else if (request.empty()) {
      *out = base;
    } else if (unsafe) {
      if (!rules_.acceptXMLPaths)
        return WUB_TraceExit(&trace, __LINE__, WUB_InvalidRelativePathSpec);
      *out = request;
    } else {
      join(request);
    }
  } else if (rules_.acceptXMLPaths) {
    *out = request;
  } else {
    if (!request.empty()) return WUB_TraceExit(&trace, __LINE__, WUB_PathSpecNotAccepted);
    *out = base;
  }
  if (out->size() > WUB_MAX_PATH) {
    out->clear();
    return WUB_TraceExit(&trace, __LINE__, WUB_InvalidPath);
  }
  if (RAS1_Level(&trace) & WUB_TRACE_DETAIL) {
    RAS1_Printf(&trace, __LINE__, "Path resolved to \"%s\"", out->c_str());
  }
  return WUB_TraceExit(&trace, __LINE__, WUB_Success);
}

namespace {

// The part of path below root, by name only: 116 for a path outside it.
WUB_Status nameBelow(const char* root, const char* path, std::string* top, std::string* rest) {
  *top = corrected(root);
  while (top->size() > 1 && top->back() == '/') top->pop_back();
  std::string full = corrected(path);
  if (top->empty() || full.compare(0, top->size(), *top) != 0 ||
      (full.size() > top->size() && full[top->size()] != '/' && *top != "/")) {
    return WUB_PathSpecNotAccepted;
  }
  *rest = full.substr(top->size());
  while (!rest->empty() && rest->front() == '/') rest->erase(0, 1);
  if (WUB_Path::hasParentStep(rest->c_str())) return WUB_PathSpecNotAccepted;
  return WUB_Success;
}

}  // namespace

WUB_Status WUB_Path::openConfinedPathFolder(const char* root, const char* path, int* dirFd,
                                            std::string* leaf) {
  *dirFd = -1;
  std::string top;
  std::string rest;
  WUB_Status status = nameBelow(root, path, &top, &rest);
  if (status == WUB_Success) status = openConfinedFolder(top.c_str(), rest.c_str(), dirFd, leaf);
  if (status != WUB_Success) return status;
  if (isLinkAt(*dirFd, *leaf)) {
    close(*dirFd);
    *dirFd = -1;
    return WUB_NoAccess;
  }
  return WUB_Success;
}

bool WUB_Path::isLinkAt(int dirFd, const std::string& leaf) {
  struct stat st {};
  return fstatat(dirFd, leaf.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(st.st_mode);
}

WUB_Status WUB_Path::splitConfinedPath(const char* root, const char* path, std::string* folder,
                                       std::string* leaf) {
  std::string top;
  std::string rest;
  if (WUB_Status named = nameBelow(root, path, &top, &rest); named != WUB_Success) return named;
  const std::vector<std::string> parts = components(corrected(rest.c_str()));
  if (parts.empty()) return WUB_InvalidPath;
  *folder = top;
  for (size_t i = 0; i + 1 < parts.size(); ++i) *folder += "/" + parts[i];
  *leaf = parts.back();
  return WUB_Success;
}

WUB_Status WUB_Path::relativeBelow(const char* root, const char* path, std::string* relative) {
  std::string top;
  return nameBelow(root, path, &top, relative);
}

WUB_Status WUB_Path::confine(const char* root, const char* path, std::string* relative) {
  std::string top;
  std::string rest;
  if (WUB_Status named = nameBelow(root, path, &top, &rest); named != WUB_Success) return named;
  // Walk the folders below root that exist; a link among them is refused.
  int fd = open(top.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return WUB_PathNotFound;
  std::vector<std::string> parts = components(rest);
  for (size_t i = 0; i < parts.size(); ++i) {
    struct stat st {};
    if (fstatat(fd, parts[i].c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) break;  // not there yet
    if (S_ISLNK(st.st_mode)) {
      close(fd);
      return WUB_NoAccess;
    }
    if (i + 1 == parts.size() || !S_ISDIR(st.st_mode)) break;
    int next = openat(fd, parts[i].c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    close(fd);
    if (next < 0) return WUB_NoAccess;
    fd = next;
  }
  close(fd);
  if (relative != nullptr) *relative = rest;
  return WUB_Success;
}

WUB_Status WUB_Path::openConfinedFolder(const char* root, const char* relative, int* dirFd,
                                        std::string* leaf) {
  *dirFd = -1;
  std::string rest = corrected(relative);
  if (isAbsolute(rest.c_str()) || hasParentStep(rest.c_str())) return WUB_PathSpecNotAccepted;
  std::vector<std::string> parts = components(rest);
  if (parts.empty()) return WUB_InvalidPath;
  int fd = open(root, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return WUB_PathNotFound;
  for (size_t i = 0; i + 1 < parts.size(); ++i) {
    int next = openat(fd, parts[i].c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    int error = errno;
    // A link answers ENOTDIR too; only a file where a folder should be is
    // told as the system's reason, as for a failed open of the leaf.
    const bool fileOnWay = next < 0 && error == ENOTDIR && !isLinkAt(fd, parts[i]);
    close(fd);
    if (next < 0) {
      errno = error;
      if (fileOnWay) return WUB_FileIOError;
      return error == ENOENT ? WUB_PathNotFound : WUB_NoAccess;
    }
    fd = next;
  }
  *dirFd = fd;
  *leaf = parts.back();
  return WUB_Success;
}

void WUB_HeldFolder::reset(int fd) {
  if (fd_ >= 0) close(fd_);
  fd_ = fd;
}

WUB_Status WUB_Path::openConfinedTarget(const char* root, const char* path, Target* target) {
  target->folder.reset();
  target->exists = false;
  std::string top;
  std::string rest;
  if (WUB_Status named = nameBelow(root, path, &top, &rest); named != WUB_Success) return named;
  int dirFd = -1;
  WUB_Status status = openConfinedFolder(top.c_str(), rest.c_str(), &dirFd, &target->leaf);
  if (status != WUB_Success) return status;
  WUB_HeldFolder folder(dirFd);
  // Anything that cannot be looked at counts as not there, as for confine.
  if (fstatat(dirFd, target->leaf.c_str(), &target->seen, AT_SYMLINK_NOFOLLOW) == 0) {
    if (S_ISLNK(target->seen.st_mode)) return WUB_NoAccess;
    target->exists = true;
  }
  target->folder = std::move(folder);
  return WUB_Success;
}

WUB_Status WUB_Path::openConfined(const char* root, const char* relative, int flags, mode_t mode,
                                  int* fd) {
  *fd = -1;
  int dirFd = -1;
  std::string leaf;
  WUB_Status status = openConfinedFolder(root, relative, &dirFd, &leaf);
  if (status != WUB_Success) return status;
  status = openAt(dirFd, leaf.c_str(), flags, mode, fd);
  const int error = errno;
  close(dirFd);
  errno = error;
  return status;
}

WUB_Status WUB_Path::openAt(int dirFd, const char* leaf, int flags, mode_t mode, int* fd) {
  *fd = openat(dirFd, leaf, flags | O_NOFOLLOW | O_CLOEXEC, mode);
  const int error = errno;
  if (*fd >= 0) return WUB_Success;
  // The caller may tell the system's reason (a read-only disk, say).
  errno = error;
  if (error == ENOENT) return WUB_FileNotFound;
  if (error == EEXIST) return WUB_OutputFileExists;
  return error == ELOOP || error == EACCES || error == EPERM ? WUB_NoAccess : WUB_FileIOError;
}

WUB_Status WUB_Path::createPath(const char* path) {
  RAS1_DEFINE_FUNCTION(trace);
  std::string dir = corrected(path);
  if (dir.empty()) return WUB_CreatePathError;
  if (mkdir(dir.c_str(), 0750) == 0) {
    if (RAS1_Level(&trace) & WUB_TRACE_DETAIL) {
      RAS1_Printf(&trace, __LINE__, "%s directory created", dir.c_str());
    }
    return WUB_Success;
  }
  struct stat st {};
  if (errno == EEXIST && lstat(dir.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
    if (RAS1_Level(&trace) & WUB_TRACE_DETAIL) {
      RAS1_Printf(&trace, __LINE__, "%s directory existed", dir.c_str());
    }
    return WUB_Success;
  }
  return WUB_CreatePathError;
}

WUB_Status WUB_Path::createFullPath(const char* path) {
  WUB_Status first = createPath(path);
  if (first == WUB_Success) return first;
  std::string parent;
  std::string dir = corrected(path);
  while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
  if (stripFilename(dir.c_str(), &parent, nullptr, 1) != WUB_Success || parent.empty()) {
    return first;
  }
  if (createFullPath(parent.c_str()) != WUB_Success) return first;
  return createPath(dir.c_str());
}

WUB_Status WUB_Path::getCurrentPath(std::string* out) {
  char buffer[WUB_MAX_PATH + 1];
  if (getcwd(buffer, sizeof buffer) == nullptr) return WUB_GetCurrentDirError;
  *out = buffer;
  return WUB_Success;
}

WUB_Status WUB_Path::changePath(const char* directory, uint32_t nameFlags, bool) {
  RAS1_DEFINE_FUNCTION(trace);
  if ((nameFlags & WUB_NAME_DATASET) || directory == nullptr || *directory == '\0') {
    return WUB_Success;
  }
  std::string dir = corrected(directory);
  struct stat st {};
  if (stat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || access(dir.c_str(), X_OK) != 0) {
    if (RAS1_Level(&trace) & WUB_TRACE_DETAIL) {
      RAS1_Printf(&trace, __LINE__, "Unable to switch to directory: \"%s\"", dir.c_str());
    }
    return WUB_InvalidPath;
  }
  return WUB_Success;
}

WUB_Status WUB_Path::removePath(const char* path, bool recursive) {
  std::string full = corrected(path);
  if (isRoot(full)) return WUB_CantDeleteRoot;
  std::string dir = full;
  std::string pattern = "*";
  bool removeItself = true;
  if (full.back() == '*') {
    std::string name;
    if (stripFilename(full.c_str(), &dir, &name, 1) != WUB_Success) return WUB_PathNotFound;
    if (dir.empty()) dir = "/";
    if (isRoot(dir)) return WUB_CantDeleteRoot;
    pattern = name;
    removeItself = false;
  }
  while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
  int fd = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return WUB_PathNotFound;
  FdCloser closer{fd};
  WUB_Status status = removeEntries(fd, pattern.c_str(), recursive);
  if (status != WUB_Success || !removeItself) return status;
  return removeDirectory(dir.c_str());
}

WUB_Status WUB_Path::removeDirectory(const char* path) {
  std::string dir = corrected(path);
  if (rmdir(dir.c_str()) == 0) return WUB_Success;
  if (errno == ENOENT) return WUB_PathNotFound;
  if (errno == EACCES || errno == EPERM) return WUB_NoAccess;
  // A directory that stays (not empty, busy) is a failure, not a success.
  return WUB_FileDeleteError;
}
