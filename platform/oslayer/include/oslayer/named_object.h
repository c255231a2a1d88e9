// Kernel objects that processes find by name: named shared memory, and the
// named mutex and event kept in such memory. They live in /dev/shm until
// unlinked, not until the last handle closes.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "oslayer_export.h"

namespace osl {

// Who may open what a process creates: the mode and the group (-1: the
// creator's own group); and whose objects it uses. /dev/shm is open to
// every local user, so a name may have been taken first by anyone: an
// object found by name is used only when it is no wider than `mode` and
// belongs to the process's own user, to root or to `trustedOwner`, or,
// with `anyOwner`, to anybody (a process that only opens what its
// registered partners named and made). An existing object is taken on
// create only when it is the process's own user's.
struct NamedAccess {
  mode_t mode = 0660;
  gid_t group = static_cast<gid_t>(-1);
  uid_t trustedOwner = static_cast<uid_t>(-1);
  bool anyOwner = false;
};

// The user of the given name or number as NamedAccess wants it: -1 for an
// empty or unknown one.
OSLAYER_EXPORT uid_t userNamed(const std::string& name);

// The group of the given name as NamedAccess wants it: -1 for an empty or
// unknown name.
OSLAYER_EXPORT gid_t groupNamed(const std::string& name);

// Removes the object of the name; 0 or the errno (ENOENT when none).
OSLAYER_EXPORT int unlinkNamed(const std::string& name);

// The names of the objects that exist now and begin with `prefix`.
OSLAYER_EXPORT std::vector<std::string> namedObjectsStartingWith(const std::string& prefix);

// When the object of the name last changed its status (made, resized,
// given another owner), in seconds since the epoch, and whose it is; false
// when there is none.
OSLAYER_EXPORT bool namedObjectStatus(const std::string& name, int64_t& changed, uid_t& owner);

// Whether the process of the id, running as the object's owner, has the
// object open or mapped (from /proc); true as well when its descriptors
// cannot be read (the kernel hides another user's, none is left to read).
OSLAYER_EXPORT bool processHoldsNamed(int64_t pid, const std::string& name, uid_t owner);

// Whether any process running as `owner` (this one included) has the
// object open or mapped, as processHoldsNamed tells it.
OSLAYER_EXPORT bool anyProcessHoldsNamed(const std::string& name, uid_t owner);

// The path of one object's name, made once, for a process that looks for
// the object again and again: a look that finds nothing is one system call.
class OSLAYER_EXPORT NamedObjectPath {
 public:
  explicit NamedObjectPath(const std::string& name);
  // 0 when the object exists and opens for reading and writing, as
  // NamedMemory::open would open it; else the errno (ENOENT when none,
  // EINVAL for a name no object can have).
  int probe() const;

  // What a stat of the name finds: whether an object is there, and which
  // one, as last changed (a create of an existing name changes its mode
  // and so its change time).
  struct Seen {
    bool exists = false;
    uint64_t inode = 0;
    int64_t changedNanos = 0;
    bool operator==(const Seen& other) const {
      return exists == other.exists && inode == other.inode && changedNanos == other.changedNanos;
    }
  };
  Seen look() const;

 private:
  std::string path_;  // empty for an unusable name
};

class OSLAYER_EXPORT NamedMemory {
 public:
  NamedMemory() = default;
  ~NamedMemory();
  NamedMemory(NamedMemory&& other) noexcept;
  NamedMemory& operator=(NamedMemory&& other) noexcept;
  NamedMemory(const NamedMemory&) = delete;
  NamedMemory& operator=(const NamedMemory&) = delete;

  // Creates the object of `bytes` zeroed bytes, or opens the one that
  // exists (grown to `bytes` when shorter, narrowed to the mode; `existed`
  // then true), and maps it whole. 0 or the errno of the failed call;
  // EACCES for an existing object of another user; EMFILE when the process
  // maps as many objects as its guard has slots for (mapping_guard.h), and
  // then a new object is not left behind.
  static int create(const std::string& name, size_t bytes, const NamedAccess& access,
                    NamedMemory& out, bool& existed);
  // Opens an existing object and maps it whole, at the size the kernel
  // gives. 0 or the errno (ENOENT; EACCES for an object `access` does not
  // trust; EMFILE when no guard slot is free: see mapping_guard.h).
  static int open(const std::string& name, NamedMemory& out,
                  const NamedAccess& access = NamedAccess{});

  void* data() const { return data_; }
  size_t size() const { return bytes_; }
  bool mapped() const { return data_ != nullptr; }
  // Whether the object shrank under an access, which then found zeros in a
  // private copy (mapping_guard.h): nothing read here since is another
  // process's, nothing written reaches one.
  bool lost() const;
  // Touches the mapping's last byte: false when the object no longer
  // holds it (lost from then on) or nothing is mapped.
  bool intact() const;
  // 0 or the errno of munmap; the object is empty afterwards.
  int unmap();

 private:
  static int mapFile(int fd, NamedMemory& out);
  // Whether the object open on fd may be used as `access` says. 0 or EACCES.
  static int trusted(int fd, const NamedAccess& access, bool ownOnly);
  void* data_ = nullptr;
  size_t bytes_ = 0;
  int guardSlot_ = -1;
};

// How a take of a named mutex went: 0 taken, EOWNERDEAD taken after its
// holder died (made consistent), EBUSY held by another thread (or by the
// caller: it is not recursive), or the errno of a failure.
class OSLAYER_EXPORT NamedMutex {
 public:
  // 0 or the errno; `existed` tells an opened mutex from a new one.
  static int create(const std::string& name, const NamedAccess& access, NamedMutex& out,
                    bool& existed);
  static int open(const std::string& name, NamedMutex& out,
                  const NamedAccess& access = NamedAccess{});
  // create() for a name whose mutex another version laid out, or that is
  // damaged, and that no process uses: set up afresh in place, by one such
  // caller when several come at once.
  static int renew(const std::string& name, const NamedAccess& access, NamedMutex& out);

  bool valid() const { return memory_.mapped(); }
  int lock();
  int tryLock();
  // lock() for at most `millis`: ETIMEDOUT when another holds it that long.
  int lockFor(int64_t millis);
  // EPERM when the calling thread does not hold it.
  int unlock();
  // Whether a live thread holds it now: one read of the lock word, no
  // system call and no write. A holder that died leaves it unheld.
  bool held() const;
  void close() { memory_.unmap(); }

 private:
  struct Shared;
  Shared* shared() const;
  int took(int rc);
  static int attach(NamedMemory& memory, bool fresh, NamedMutex& out, bool foreign = false);
  NamedMemory memory_;
};

// An event kept in named memory: a flag under a robust mutex with a
// condition variable. Auto-reset events let one wait through per raise;
// raises while nobody waits collapse into one.
class OSLAYER_EXPORT NamedEvent {
 public:
  static int create(const std::string& name, bool manualReset, const NamedAccess& access,
                    NamedEvent& out, bool& existed);
  static int open(const std::string& name, NamedEvent& out,
                  const NamedAccess& access = NamedAccess{});

  bool valid() const { return memory_.mapped(); }
  int set();
  int reset();
  // Waits at most `millis` (negative: without limit): 0 when the event was
  // set, ETIMEDOUT, or the errno of a failure.
  int wait(int64_t millis);
  void close() { memory_.unmap(); }

 private:
  struct Shared;
  Shared* shared() const;
  // An opener by name alone does not know the kind, so it cannot fill an
  // event its creator left unmarked.
  enum class Opening { fresh, existing, unknownKind };
  static int attach(NamedMemory& memory, Opening opening, bool manualReset, NamedEvent& out);
  NamedMemory memory_;
};

}  // namespace osl
