// Named shared memory. Kind 4 creates a mapping of a unique name and
// publishes its ShmInfo under the bare prefix; kind 5 finds it there;
// other kinds create a mapping of their own name.
#pragma once

#include <cstddef>

#include "hozbase/kernel_names.h"
#include "oslayer/named_object.h"

namespace hoz {

class Shm {
 public:
  Shm(int kind, size_t size);
  explicit Shm(const ShmInfo& stored);
  ~Shm();
  Shm(const Shm&) = delete;
  Shm& operator=(const Shm&) = delete;

  void Clean();
  // 1 done; 0 when offset and length leave the mapping.
  int shmread(void* destination, size_t offset, size_t length) const;
  int shmwrite(const void* source, size_t offset, size_t length);
  // Null when the offset is outside the mapping.
  void* EntryAt(size_t offset) const;
  size_t Size() const { return memory.size(); }
  // Whether another process shrank the object under this mapping (the
  // mapping then holds zeros of its own: see oslayer/mapping_guard.h).
  bool Lost() const { return memory.lost(); }
  // Touches the mapping's end: false once the object is shorter.
  bool Intact() const { return valid && memory.intact(); }
  // Kind 4: publishes the name again when another process removed it, so
  // processes started since still find the mapping. 1 when it was gone
  // and is back, 0 when it was there, -1 when it could not be made again.
  int KeepPublished();
  // Whether the mapping's own name is still there for others to open.
  bool NameExists() const;
  int isSameInfo(const ShmInfo& stored) const;
  int IsValid(int* lastError) const;
  void GetInfo(ShmInfo* out) const { *out = info; }
  int IsInitialized() const { return initialized; }
  void SetInitialized() { initialized = 1; }
  void Print() const;

  int valid = 0;
  ShmInfo info;
  int ShmReference = 0;
  int initialized = 0;
  int LastError = 0;

 private:
  void ShmCreate(size_t size, const ShmInfo& naming);
  void publish(size_t size);
  // Creates the bare-name record into `into` and fills it with `real`;
  // false (the fault noted) when it cannot be made.
  bool publishName(osl::NamedMemory& into, const ShmInfo& real);
  void find();
  osl::NamedMemory memory;
  // The name the mapping was made under (for kinds 4 and 5 not info's).
  ShmInfo mapped_;
  osl::NamedMemory nameMemory_;  // kind 4: the published record
};

// Replaces *shm by a new kind-3 mapping of newSize bytes holding the first
// `length` bytes of the old one. 1 done, 0 (old one kept) otherwise.
int Entry(Shm** shm, size_t length, size_t newSize);

}  // namespace hoz
