/*
 * Reaches objects in /dev/shm by plain name and maps them shared and writable into this process.
 * Creating and opening both check the name, open a descriptor and end in mapFile, which gives the
 * mapping and its guard slot to a NamedMemory; the descriptor is then closed, since a mapping does
 * not need it. The free functions work on names without mapping anything, up to searching /proc
 * for processes that still hold an object. Failures come back as errno values, or as false, -1 or
 * an empty result from the lookups.
 */
#include <dirent.h>
#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "object_folder.h"
#include "oslayer/mapping_guard.h"
#include "oslayer/named_object.h"
#include "reserve_blocks.h"

namespace osl {
namespace {

// The slash serves shm_open and also joins the name to kObjectFolder: "a" gives "/a" and
// "/dev/shm/a".
std::string objectPath(const std::string& name) { return "/" + name; }

// A name with a slash would address another folder than /dev/shm.
bool nameUsable(const std::string& name) {
  // At most 249 bytes pass, below the 255 that Linux allows a file name.
  return !name.empty() && name.size() < 250 && name.find('/') == std::string::npos;
}

}  // namespace

gid_t groupNamed(const std::string& name) {
  if (name.empty()) return static_cast<gid_t>(-1);
  group entry{};
  group* found = nullptr;
  std::vector<char> buffer(16384);
  // A missing group is no error to getgrnam_r: it returns 0 and leaves `found` null, so both are
  // tested. The -1 returned then is what create takes as "leave the group alone".
  if (getgrnam_r(name.c_str(), &entry, buffer.data(), buffer.size(), &found) != 0 || !found)
    return static_cast<gid_t>(-1);
  return found->gr_gid;
}

uid_t userNamed(const std::string& name) {
  if (name.empty()) return static_cast<uid_t>(-1);
  // Up to nine digits are the id itself and cannot overflow 32 bits: "1000" gives 1000 without a
  // lookup. Longer numbers are looked up as names.
  if (name.find_first_not_of("0123456789") == std::string::npos && name.size() < 10)
    return static_cast<uid_t>(std::strtoul(name.c_str(), nullptr, 10));
  passwd entry{};
  passwd* found = nullptr;
  std::vector<char> buffer(16384);
  if (getpwnam_r(name.c_str(), &entry, buffer.data(), buffer.size(), &found) != 0 || !found)
    return static_cast<uid_t>(-1);
  return found->pw_uid;
}

int unlinkNamed(const std::string& name) {
  if (!nameUsable(name)) return EINVAL;
  // Only the name goes; a process that has the object mapped keeps its memory until it unmaps.
  return shm_unlink(objectPath(name).c_str()) == 0 ? 0 : errno;
}

std::vector<std::string> namedObjectsStartingWith(const std::string& prefix) {
  std::vector<std::string> names;
  DIR* folder = opendir(kObjectFolder);
  if (!folder) return names;
  while (const dirent* entry = readdir(folder)) {
    const std::string name = entry->d_name;
    // A name shorter than the prefix compares unequal, so it needs no length test.
    if (name.compare(0, prefix.size(), prefix) == 0 && nameUsable(name)) names.push_back(name);
  }
  closedir(folder);
  return names;
}

bool namedObjectStatus(const std::string& name, int64_t& changed, uid_t& owner) {
  struct stat status {};
  if (!nameUsable(name) || stat((kObjectFolder + objectPath(name)).c_str(), &status) != 0)
    return false;
  // The inode's change time in whole seconds, which a chmod or chown moves too. Both outputs stay
  // untouched on failure.
  changed = status.st_ctim.tv_sec;
  owner = status.st_uid;
  return true;
}

bool processHoldsNamed(int64_t pid, const std::string& name, uid_t owner) {
  const std::string process = "/proc/" + std::to_string(pid);
  struct stat status {};
  if (!nameUsable(name) || pid <= 0 || stat(process.c_str(), &status) != 0 ||
      status.st_uid != owner)
    return false;
  const std::string path = kObjectFolder + objectPath(name);
  DIR* descriptors = opendir((process + "/fd").c_str());
  // Only a process gone says it holds nothing: a folder that cannot be read
  // (another's, or no descriptor left) may hold the object.
  if (!descriptors) return errno != ENOENT && errno != ESRCH;
  bool held = false;
  char target[512];
  while (const dirent* entry = readdir(descriptors)) {
    const std::string link = process + "/fd/" + entry->d_name;
    const ssize_t length = readlink(link.c_str(), target, sizeof target);
    // readlink writes no terminator, so the length bounds the compare. It must match whole: a link
    // to "/dev/shm/ab" does not count for "a".
    if (length > 0 && path.compare(0, path.size(), target, static_cast<size_t>(length)) == 0) {
      held = true;
      break;
    }
  }
  closedir(descriptors);
  if (held) return true;
  // A mapping outlives the descriptor it was made from.
  std::ifstream maps(process + "/maps");
  for (std::string line; std::getline(maps, line);) {
    const size_t at = line.find(path);
    if (at == std::string::npos) continue;
    // The path must end the line: looking for "a", a line ending in "/dev/shm/ab" leaves "b" and
    // is passed over. The kernel adds " (deleted)" after an unlink, and such a mapping still
    // counts.
    const std::string rest = line.substr(at + path.size());
    if (rest.empty() || rest == " (deleted)") return true;
  }
  return false;
}

bool anyProcessHoldsNamed(const std::string& name, uid_t owner) {
  if (!nameUsable(name)) return false;
  DIR* processes = opendir("/proc");
  // Without /proc no holder can be ruled out, so the answer is that there may be one.
  if (!processes) return true;
  bool held = false;
  while (!held) {
    const dirent* entry = readdir(processes);
    if (!entry) break;
    const std::string pid = entry->d_name;
    // Skips entries such as "self"; nine digits at most keep stoll from throwing.
    if (pid.empty() || pid.size() > 9 || pid.find_first_not_of("0123456789") != std::string::npos)
      continue;
    held = processHoldsNamed(std::stoll(pid), name, owner);
  }
  closedir(processes);
  return held;
}

// An unusable name leaves the path empty, which probe answers with EINVAL and look with a default
// Seen.
NamedObjectPath::NamedObjectPath(const std::string& name)
    : path_(nameUsable(name) ? kObjectFolder + objectPath(name) : std::string()) {}

int NamedObjectPath::probe() const {
  if (path_.empty()) return EINVAL;
  // The flags shm_open gives the same open.
  const int fd = ::open(path_.c_str(), O_RDWR | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return errno;
  ::close(fd);
  return 0;
}

NamedObjectPath::Seen NamedObjectPath::look() const {
  struct stat status {};
  if (path_.empty() || ::lstat(path_.c_str(), &status) != 0) return {};
  return {true, static_cast<uint64_t>(status.st_ino),
          int64_t{status.st_ctim.tv_sec} * 1000000000 + status.st_ctim.tv_nsec};
}

NamedMemory::~NamedMemory() { unmap(); }

NamedMemory::NamedMemory(NamedMemory&& other) noexcept
    : data_(other.data_), bytes_(other.bytes_), guardSlot_(other.guardSlot_) {
  // The source must forget the mapping and slot, or its destructor would unmap what now belongs
  // here.
  other.data_ = nullptr;
  other.bytes_ = 0;
  other.guardSlot_ = -1;
}

NamedMemory& NamedMemory::operator=(NamedMemory&& other) noexcept {
  if (this != &other) {
    unmap();
    data_ = other.data_;
    bytes_ = other.bytes_;
    guardSlot_ = other.guardSlot_;
    other.data_ = nullptr;
    other.bytes_ = 0;
    other.guardSlot_ = -1;
  }
  return *this;
}

int NamedMemory::unmap() {
  int rc = 0;
  // The guard goes first: once munmap returns, the kernel may give the same addresses to another
  // mapping.
  unguardMapping(guardSlot_);
  guardSlot_ = -1;
  if (data_ && munmap(data_, bytes_) != 0) rc = errno;
  data_ = nullptr;
  bytes_ = 0;
  return rc;
}

bool NamedMemory::lost() const { return mappingLost(guardSlot_); }

bool NamedMemory::intact() const {
  if (!data_) return false;
  // An object shrunk below the mapping faults here, and the guard marks it.
  (void)*(static_cast<volatile const unsigned char*>(data_) + bytes_ - 1);
  return !lost();
}

int NamedMemory::mapFile(int fd, NamedMemory& out) {
  struct stat status {};
  if (fstat(fd, &status) != 0) return errno;
  // An object whose creator has not sized it yet is empty, and mmap refuses a length of zero.
  if (status.st_size <= 0) return ENODATA;
  const size_t bytes = static_cast<size_t>(status.st_size);
  void* data = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
  if (data == MAP_FAILED) return errno;
  const int slot = guardMapping(data, bytes);
  if (slot < 0) {
    // Not mapped unguarded: another process's shrink would end this one.
    munmap(data, bytes);
    return EMFILE;
  }
  // The old mapping is dropped only now, so a failure above leaves `out` as it was.
  out.unmap();
  out.data_ = data;
  out.bytes_ = bytes;
  out.guardSlot_ = slot;
  return 0;
}

int NamedMemory::trusted(int fd, const NamedAccess& access, bool ownOnly) {
  struct stat status {};
  // Asks the descriptor, not the name, so the object checked is the one mapped even if the name is
  // replaced meanwhile.
  if (fstat(fd, &status) != 0) return errno;
  if (!S_ISREG(status.st_mode)) return EACCES;
  const uid_t owner = status.st_uid;
  if (ownOnly) return owner == geteuid() ? 0 : EACCES;
  // Refuses any permission bit beyond access.mode: with 0660 allowed, 0666 leaves 0006 and fails,
  // while 0600 passes.
  if ((status.st_mode & 07777 & ~access.mode) != 0) return EACCES;
  if (access.anyOwner || owner == geteuid() || owner == 0 ||
      (access.trustedOwner != static_cast<uid_t>(-1) && owner == access.trustedOwner))
    return 0;
  return EACCES;
}

int NamedMemory::create(const std::string& name, size_t bytes, const NamedAccess& access,
                        NamedMemory& out, bool& existed) {
  existed = false;
  if (!nameUsable(name) || bytes == 0) return EINVAL;
  const std::string path = objectPath(name);
  // O_EXCL settles which process made the object; only the loser of that race opens the existing
  // one.
  int fd = shm_open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, access.mode);
  if (fd < 0 && errno == EEXIST) {
    existed = true;
    fd = shm_open(path.c_str(), O_RDWR | O_NOFOLLOW | O_CLOEXEC, 0);
  }
  if (fd < 0) return errno;
  // One that exists is taken only when this user made it (an earlier run,
  // the other side of a well-known name): never one another user put there
  // first for this process to write into.
  int rc = existed ? trusted(fd, access, true) : 0;
  struct stat status {};
  if (rc == 0) {
    // The umask must not narrow what the group is meant to reach, and an
    // object left wider is narrowed.
    if (fchmod(fd, access.mode) != 0 || (!existed && access.group != static_cast<gid_t>(-1) &&
                                         fchown(fd, static_cast<uid_t>(-1), access.group) != 0))
      rc = errno;
  }
  if (rc == 0 && fstat(fd, &status) != 0) rc = errno;
  // Only grows: an existing object of 8192 bytes asked for with 4096 keeps its size and is mapped
  // whole, so mappings others hold are not cut.
  if (rc == 0 && static_cast<size_t>(status.st_size) < bytes &&
      ftruncate(fd, static_cast<off_t>(bytes)) != 0)
    rc = errno;
  // The whole mapping is backed now: a full /dev/shm fails the create
  // (ENOSPC), not a later store.
  if (rc == 0) rc = reserveBlocks(fd, std::max(bytes, static_cast<size_t>(status.st_size)));
  if (rc == 0) rc = mapFile(fd, out);
  ::close(fd);
  // A half-made object is removed again, but one that was there before keeps its name.
  if (rc != 0 && !existed) shm_unlink(path.c_str());
  return rc;
}

int NamedMemory::open(const std::string& name, NamedMemory& out, const NamedAccess& access) {
  if (!nameUsable(name)) return EINVAL;
  const int fd = shm_open(objectPath(name).c_str(), O_RDWR | O_NOFOLLOW | O_CLOEXEC, 0);
  if (fd < 0) return errno;
  int rc = trusted(fd, access, false);
  if (rc == 0) rc = mapFile(fd, out);
  ::close(fd);
  return rc;
}

}  // namespace osl
