/*
 * Creates, opens and copies through named shared memory, optionally reached through a second,
 * small segment that holds the real name. Kind 4 publishes a ShmInfo of kind 3 under its own name
 * and creates the memory under the kind 3 one; kind 5 reads that ShmInfo back and opens what it
 * names; other kinds map directly. Unless publishing or finding fails, construction ends in
 * ShmCreate, which sets the valid, LastError and ShmReference fields that the access and cleanup
 * methods go by.
 */
#include "hozbase/shm.h"

#include <cerrno>
#include <cstring>

#include "hozbase/trace_note.h"

RAS1_DEFINE_UNIT("hozbase");

namespace hoz {
namespace {

// Subtracting instead of adding keeps a huge offset or length from overflowing the sum. Offset 90
// and length 20 in a size of 100 fail, as 20 is more than the 10 left.
bool within(size_t offset, size_t length, size_t size) {
  return offset <= size && length <= size - offset;
}

}  // namespace

// Failures do not throw: they end up in LastError, so a caller has to ask IsValid before using the
// memory.
Shm::Shm(int kind, size_t size) : info(kind) {
  HOZ_NOTE("Creating Shared Memory Type %d, Size %d \n", kind, static_cast<int>(size));
  if (kind == 4)
    publish(size);
  else if (kind == 5)
    find();
  else
    ShmCreate(size, info);
}

Shm::Shm(const ShmInfo& stored) : info(stored) {
  HOZ_NOTE("Locating Shared Memory");
  ShmCreate(0, info);
}

Shm::~Shm() {
  Clean();
  if (!nameMemory_.mapped()) return;
  // The last creator wins the published name: leave a later one's alone.
  ShmInfo published;
  // Copied out first because the view is gone after unmap. The name is removed only while it still
  // leads to this object's own segment.
  std::memcpy(&published, nameMemory_.data(), sizeof published);
  nameMemory_.unmap();
  if (published.key == mapped_.key) osl::unlinkNamed(info.key.text());
}

bool Shm::publishName(osl::NamedMemory& into, const ShmInfo& real) {
  bool existed = false;
  // A name that exists already is no error: its contents are overwritten, which is how a later
  // creator takes the name over.
  if (int rc = osl::NamedMemory::create(info.key.text(), sizeof(ShmInfo), ObjectAccess(), into,
                                        existed)) {
    LastError = rc;
    HOZ_ERROR_NOTE("FAILED_CREATEFILEMAPPING, %s %d", info.key.name, rc);
    return false;
  }
  std::memcpy(into.data(), &real, sizeof real);
  return true;
}

void Shm::publish(size_t size) {
  const ShmInfo real(3);
  if (publishName(nameMemory_, real)) ShmCreate(size, real);
}

// Puts the published name back if it has vanished: 1 when it was made again, 0 when there was
// nothing to do, -1 on failure. Only ENOENT counts as vanished. The new mapping is built aside, so
// a failed try leaves the old one in place.
int Shm::KeepPublished() {
  if (!nameMemory_.mapped()) return 0;
  const int seen = osl::NamedObjectPath(info.key.text()).probe();
  if (seen != ENOENT) return 0;
  osl::NamedMemory again;
  if (!publishName(again, mapped_)) return -1;
  nameMemory_ = std::move(again);
  return 1;
}

bool Shm::NameExists() const {
  // An object without a mapping answers true, so false means that the name was looked for and is
  // gone.
  return !valid || osl::NamedObjectPath(mapped_.key.text()).probe() != ENOENT;
}

void Shm::find() {
  osl::NamedMemory names;
  if (int rc = osl::NamedMemory::open(info.key.text(), names, ObjectAccess())) {
    LastError = rc;
    HOZ_ERROR_NOTE("FAILED_CREATEFILEMAPPING, %s %d", info.key.name, rc);
    return;
  }
  ShmInfo real;
  if (names.size() >= sizeof real) std::memcpy(&real, names.data(), sizeof real);
  names.unmap();
  ShmCreate(0, real);
}

// Size 0 opens an existing segment, any other size creates one. The name used is kept in mapped_,
// since for kinds 4 and 5 it differs from info, and Clean must remove the real one.
void Shm::ShmCreate(size_t size, const ShmInfo& naming) {
  LastError = 0;
  mapped_ = naming;
  const std::string name = naming.key.text();
  int rc = 0;
  if (size != 0) {
    ShmReference = 0;
    HOZ_NOTE("Create File Mapping using %s", name.c_str());
    bool existed = false;
    rc = osl::NamedMemory::create(name, size, ObjectAccess(), memory, existed);
    if (rc == 0 && existed) HOZ_NOTE("File Mapping %s already exists", name.c_str());
    // 0 tells the caller that the memory is new and still has to be filled; 1 that somebody made
    // it earlier.
    initialized = existed ? 1 : 0;
  } else {
    ShmReference = 1;
    initialized = 1;
    HOZ_NOTE("Open File Mapping using %s", name.c_str());
    rc = osl::NamedMemory::open(name, memory, ObjectAccess());
  }
  if (rc != 0) {
    LastError = rc;
    initialized = 0;
    HOZ_ERROR_NOTE("FAILED_CREATEFILEMAPPING, %s %d", name.c_str(), rc);
    return;
  }
  valid = 1;
}

void Shm::Clean() {
  if (!valid) return;
  if (int rc = memory.unmap()) {
    LastError = rc;
    HOZ_ERROR_NOTE("FAILED_UNMAPVIEWOFFILE %d", rc);
  }
  // Only the creating object removes the name, and only for kinds that UniqueKind accepts. A
  // failed unmap does not stop this, and clearing valid makes a second Clean do nothing.
  if (ShmReference == 0 && UniqueKind(mapped_.key.kind)) osl::unlinkNamed(mapped_.key.text());
  valid = 0;
}

int Shm::shmread(void* destination, size_t offset, size_t length) const {
  if (!valid || !within(offset, length, memory.size())) return 0;
  std::memcpy(destination, static_cast<const char*>(memory.data()) + offset, length);
  return 1;
}

int Shm::shmwrite(const void* source, size_t offset, size_t length) {
  if (!valid || !within(offset, length, memory.size())) return 0;
  std::memcpy(static_cast<char*>(memory.data()) + offset, source, length);
  return 1;
}

// Only the first byte is checked against the size; the caller has to keep the rest of its access
// inside the segment.
void* Shm::EntryAt(size_t offset) const {
  if (!valid || offset >= memory.size()) return nullptr;
  return static_cast<char*>(memory.data()) + offset;
}

int Shm::isSameInfo(const ShmInfo& stored) const {
  RAS1_DEFINE_FUNCTION(block);
  if (traceWants(block, 0x10u)) {
    RAS1_Dump(&block, __LINE__, &stored, sizeof stored, "shm");
    RAS1_Dump(&block, __LINE__, &info, sizeof info, "local");
  }
  return stored.key == info.key ? 1 : 0;
}

int Shm::IsValid(int* lastError) const {
  if (lastError) *lastError = LastError;
  return valid;
}

void Shm::Print() const {
  HOZ_NOTE("this = %p", static_cast<const void*>(this));
  HOZ_NOTE("valid = %d", valid);
  HOZ_NOTE("ShmReference = %d", ShmReference);
  HOZ_NOTE("initialized = %d", initialized);
  HOZ_NOTE("hShm = %p", static_cast<const void*>(&memory));
  HOZ_NOTE("pShm = %p", memory.data());
  HOZ_NOTE("LastError = %d", LastError);
  info.Print();
}

// Moves the first length bytes into a new segment of kind 3 and swaps it in. On 0 the old segment
// is untouched and still owned by the caller. On 1 it has been deleted, so pointers taken from its
// EntryAt are dead.
int Entry(Shm** shm, size_t length, size_t newSize) {
  auto* grown = new Shm(3, newSize);
  if (!grown->valid || !(*shm)->valid || length > newSize || length > (*shm)->Size()) {
    delete grown;
    return 0;
  }
  std::memcpy(grown->EntryAt(0), (*shm)->EntryAt(0), length);
  delete *shm;
  *shm = grown;
  return 1;
}

}  // namespace hoz
