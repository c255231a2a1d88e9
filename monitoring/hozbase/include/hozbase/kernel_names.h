// Names of the kernel objects the monitoring programs share: the process's
// prefix, the kinds of name built from it and the stored name records that
// travel through shared memory (fixed layouts, copied byte for byte).
#pragma once

#include <cstdint>
#include <string>

#include "hozbase/time_value.h"
#include "oslayer/named_object.h"

namespace hoz {

inline constexpr int kKeyNameBytes = 100;

// Sets the prefix ("WYNAVO" for the messaging programs, "LDAPAVO" else,
// followed by the HOZINSTANCE setting), the access of created objects
// (HOZGROUP) and the boot time. False when HOZINSTANCE is refused (longer
// than 16 characters or not letters and digits): nothing is named then.
bool PlatformInitialize(const char* program, int messaging);

const std::string& NamePrefix();
// "<prefix><pid>-", with a dash between a set instance and the pid: the
// start of every process-unique name the process `pid` makes.
std::string ProcessNamePrefix(int64_t pid);
// ProcessNamePrefix of this process.
std::string OwnNamePrefix();
// Whether `name` is a process-unique name of this instance, and of which
// process; another instance's names, even one whose instance goes on from
// ours, are not.
bool ProcessOfName(const std::string& name, int64_t& pid);
// Whether `name` is one of this instance's: a name of a kind below or a
// process-unique one.
bool NameOfThisInstance(const std::string& name);
TimeValue BootTime();
const osl::NamedAccess& ObjectAccess();

// Kinds 1 to 3: ProcessNamePrefix + "<counter>"; 4, 5: the prefix; 10, 11
// "-NARG"; 12, 13 "-LARG"; 14, 15 "-ALIVE"; 16 "-N2ARG"; others no name.
// Kinds 1 to 3 carry the creator's pid and are the creator's to remove.
inline bool UniqueKind(int kind) { return kind >= 1 && kind <= 3; }

struct Key {
  int32_t kind = 0;
  char name[kKeyNameBytes] = {};

  Key() = default;
  explicit Key(int kind);
  // A name that does not fit the field is refused: the key stays nameless.
  Key(const char* name, int kind);
  bool named() const { return name[0] != 0; }
  // The name, cut at the field's end when a stored record has no NUL.
  std::string text() const;
  bool operator==(const Key& other) const;
  void Print() const;
};
static_assert(sizeof(Key) == 104);

struct LockInfo {
  Key key;
  LockInfo() = default;
  explicit LockInfo(int kind) : key(kind) {}
  void Print() const;
};
static_assert(sizeof(LockInfo) == 104);

struct ShmInfo {
  Key key;
  ShmInfo() = default;
  explicit ShmInfo(int kind) : key(kind) {}
  void Print() const;
};
static_assert(sizeof(ShmInfo) == 104);

struct EventInfo {
  Key event;
  int32_t withMutex = 0;
  Key mutex;
  Key ready;
  EventInfo() = default;
  // Built in the order event, mutex, ready event, so their counters ascend.
  EventInfo(int eventKind, int mutexKind, int readyKind, int withMutex);
  void Print() const;
};
static_assert(sizeof(EventInfo) == 316);

// Test hooks: the name counter, and the prefix without PlatformInitialize.
void SetNameCounterForTesting(uint32_t next);

}  // namespace hoz
