// File names and paths of the file-transfer connector: separators, joined
// names and data-set names, request paths resolved against the configured
// folders, directory chains and tree removal. "/" separates; "\" from input
// becomes "/". Every path that comes from a request or a peer is confined to
// a configured folder: ".." steps and absolute paths are refused unless
// AcceptXMLPaths allows them, and the folders on the way are opened one by
// one without following symbolic links, so none can lead out. Nothing here
// changes the process's current directory.
#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <cstdint>
#include <string>

#include "wub_base.h"

inline constexpr uint32_t WUB_NAME_DATASET = 0x40000000;
inline constexpr uint32_t WUB_NAME_UNQUOTED = 0x4000;
inline constexpr uint32_t WUB_NAME_HIERARCHICAL = 0x80000000;
inline constexpr size_t WUB_MAX_PATH = 1024;

// A folder's descriptor kept for a later open in it: closed when another
// takes its place and at its end.
class WUB_HeldFolder {
 public:
  WUB_HeldFolder() = default;
  explicit WUB_HeldFolder(int fd) : fd_(fd) {}
  ~WUB_HeldFolder() { reset(); }
  WUB_HeldFolder(WUB_HeldFolder&& other) noexcept : fd_(other.release()) {}
  WUB_HeldFolder& operator=(WUB_HeldFolder&& other) noexcept {
    if (this != &other) reset(other.release());
    return *this;
  }
  WUB_HeldFolder(const WUB_HeldFolder&) = delete;
  WUB_HeldFolder& operator=(const WUB_HeldFolder&) = delete;
  int fd() const { return fd_; }
  bool held() const { return fd_ >= 0; }
  void reset(int fd = -1);
  int release() {
    const int fd = fd_;
    fd_ = -1;
    return fd;
  }

 private:
  int fd_ = -1;
};

class WUB_Path : public virtual WUB_Base {
 public:
  // The two connector switches that steer buildRelativePath.
  struct Rules {
    bool relativePaths = false;
    bool acceptXMLPaths = false;
  };
  WUB_Path() = default;
  explicit WUB_Path(Rules rules) : rules_(rules) {}

  static WUB_Status correctSeparator(char* path);
  static char directorySeparator() { return '/'; }
  // "/", a leading "\" or a drive ("X:") make a path absolute.
  static bool isAbsolute(const char* path);
  static bool hasParentStep(const char* path);
  // Whether name matches a file pattern: '*' stands for any run of bytes,
  // '?' for one byte, every other byte for itself ('[' and '\\' too), as
  // the patterns users give were made for.
  static bool matchesPattern(const char* pattern, const char* name);
  // Whether name has the form of a receiver's temporary file
  // ('.wub_' letters and digits '_' a number '.part'): a file still being
  // written, or left by a stopped transfer, never a whole one.
  static bool isReceivingTemporaryName(const std::string& name);

  // The joined name, or the data-set name with WUB_NAME_DATASET. 76 when it
  // would be longer than 1,024 bytes.
  static WUB_Status buildQualifiedFilename(const char* filename, const char* path, std::string* out,
                                           uint32_t nameFlags);
  // 104 when the name holds no "/" (name receives it whole).
  static WUB_Status stripFilename(const char* fullName, std::string* directory, std::string* name,
                                  int separatorFlag);

  // Resolves a request's path against basePath; note receives 99 when a
  // relative path was joined. 96 for an absolute path or a ".." step that
  // AcceptXMLPaths does not allow, 116 for a path where none is accepted.
  WUB_Status buildRelativePath(const char* basePath, const char* requestPath, const char* joinPath,
                               std::string* out, WUB_Status* note) const;

  // 0 when path lies in root (or is root) and no folder on the way below
  // root is a symbolic link; relative receives the part below root. 116
  // for a path outside root, 107 for a link on the way.
  static WUB_Status confine(const char* root, const char* path, std::string* relative);
  // The part of path below root, by name alone (116 as confine gives it):
  // for a caller that opens it with openConfined, which refuses a link on
  // the way itself, and asks confine why only when that open fails.
  static WUB_Status relativeBelow(const char* root, const char* path, std::string* relative);
  // Opens the folder of relative (no ".." and not absolute) below root
  // without following a link on the way; *dirFd receives its descriptor
  // (the caller closes it), leaf the last name. A file on the way gives
  // WUB_FileIOError with errno ENOTDIR.
  static WUB_Status openConfinedFolder(const char* root, const char* relative, int* dirFd,
                                       std::string* leaf);
  // confine and openConfinedFolder in one walk: path must lie in root, and
  // its folder is opened without following a link; a link at the leaf is
  // refused (107) as confine refuses it.
  static WUB_Status openConfinedPathFolder(const char* root, const char* path, int* dirFd,
                                           std::string* leaf);
  // path split as openConfinedPathFolder splits it, by name alone: folder
  // names its folder (the same text for every path of one folder below one
  // root), leaf its last name.
  static WUB_Status splitConfinedPath(const char* root, const char* path, std::string* folder,
                                      std::string* leaf);
  // True when leaf in the open folder dirFd is a symbolic link.
  static bool isLinkAt(int dirFd, const std::string& leaf);
  // What openConfinedTarget found: the path's folder, held open for a later
  // open in it, and what is at its last name.
  struct Target {
    WUB_HeldFolder folder;
    std::string leaf;
    bool exists = false;
    struct stat seen {};  // what is at leaf, when it exists
  };
  // confine, the open of the path's folder and the look at its last name
  // in one walk. Fails where a folder on the way is missing or not a folder
  // (confine tells what that means), and refuses a link at the leaf (107).
  static WUB_Status openConfinedTarget(const char* root, const char* path, Target* target);
  // Opens relative below root without following a link anywhere on the
  // way; *fd receives the descriptor. 103 for an existing file with O_EXCL.
  static WUB_Status openConfined(const char* root, const char* relative, int flags, mode_t mode,
                                 int* fd);
  // The same for leaf in the open folder dirFd.
  static WUB_Status openAt(int dirFd, const char* leaf, int flags, mode_t mode, int* fd);

  static WUB_Status createPath(const char* path);
  static WUB_Status createFullPath(const char* path);
  static WUB_Status getCurrentPath(std::string* out);
  // Tells whether the directory can be entered (stat and access, never a
  // change of the current directory); 76 when not.
  static WUB_Status changePath(const char* directory, uint32_t nameFlags, bool restore);
  static WUB_Status testPath(const char* directory, uint32_t nameFlags) {
    return changePath(directory, nameFlags, true);
  }
  // Removes the files below path (a trailing "*" pattern keeps the
  // directory itself), directories too when recursive. 108 for a root.
  static WUB_Status removePath(const char* path, bool recursive);
  static WUB_Status removeDirectory(const char* path);

 private:
  Rules rules_;
};
