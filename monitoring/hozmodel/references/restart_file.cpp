#include "hozmodel/restart_file.h"

#include <cstdio>
#include <cstring>

#include "agent/model_note.h"
#include "hozbase/anchor_layout.h"

RAS1_DEFINE_UNIT("hozmodel");

namespace hoz {
namespace {

constexpr size_t kNameOffset = 12;
constexpr size_t kIdentityOffset = kNameOffset + kILSFileNameBytes;
static_assert(kIdentityOffset + kProcInfoBytes == kILSFileBytes);

int32_t readWord(const unsigned char* at) {
  return static_cast<int32_t>(static_cast<uint32_t>(at[0]) | static_cast<uint32_t>(at[1]) << 8 |
                              static_cast<uint32_t>(at[2]) << 16 |
                              static_cast<uint32_t>(at[3]) << 24);
}

void writeWord(unsigned char* at, int32_t value) {
  const auto word = static_cast<uint32_t>(value);
  for (int i = 0; i < 4; ++i) at[i] = static_cast<unsigned char>(word >> (8 * i));
}

bool endsWithin(const char* text, size_t width) {
  return std::memchr(text, '\0', width) != nullptr;
}

}  // namespace

ILSFile::ILSFile(const char* name, int kind, const ProcInfo& copied)
    : ElementType(kind), identity(&copied) {
  // Trailing blanks do not belong to the name.
  size_t length = name ? strnlen(name, kILSFileNameBytes - 1) : 0;
  while (length && name[length - 1] == ' ') --length;
  if (length) std::memcpy(Name, name, length);
  identity.IdPending = 0;
}

int ILSFile::IsCurrent() const { return ProcessValid && identity.StartedSinceBoot() ? 1 : 0; }

int ILSFile::IsActive() { return ProcessValid && identity.IsProcessActive() ? 1 : 0; }

void ILSFile::Print() const {
  HOZ_NOTE("this = %p", static_cast<const void*>(this));
  HOZ_NOTE("Version = %d", Version);
  HOZ_NOTE("ProcessValid = %d", ProcessValid);
  HOZ_NOTE("ElementType = %d", ElementType);
  HOZ_NOTE("Name = %s", Name);
  identity.Print();
}

void ILSFile::Store(unsigned char* out) const {
  std::memset(out, 0, kILSFileBytes);
  writeWord(out, Version);
  writeWord(out + 4, ProcessValid);
  writeWord(out + 8, ElementType);
  std::memcpy(out + kNameOffset, Name, kILSFileNameBytes);
  StoreProcInfo(out + kIdentityOffset, identity);
}

RestartRead ParseRestartFile(const unsigned char* bytes, size_t size) {
  RestartRead read;
  if (!bytes) return read;
  for (size_t at = 0; at < size; at += kILSFileBytes) {
    if (size - at < kILSFileBytes) {
      read.stop = RestartStop::kCutRecord;
      return read;
    }
    const unsigned char* record = bytes + at;
    const int32_t version = readWord(record);
    if (version != kILSFileVersion) {
      read.stop = RestartStop::kVersion;
      read.version = version;
      return read;
    }
    if (read.records.size() == kMaxRestartRecords) {
      read.stop = RestartStop::kTooMany;
      return read;
    }
    ILSFile file;
    file.ProcessValid = readWord(record + 4);
    file.ElementType = readWord(record + 8);
    std::memcpy(file.Name, record + kNameOffset, kILSFileNameBytes);
    file.identity = LoadProcInfo(record + kIdentityOffset);
    const ProcInfo& id = file.identity;
    if (!endsWithin(file.Name, kILSFileNameBytes) ||
        !endsWithin(id.Subsystem, sizeof id.Subsystem) ||
        !endsWithin(id.SubsystemId, sizeof id.SubsystemId) || file.ElementType < 1 ||
        file.ElementType > 3) {
      read.stop = RestartStop::kBadRecord;
      return read;
    }
    read.records.push_back(file);
  }
  return read;
}

}  // namespace hoz
