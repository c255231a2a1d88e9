// The records of the inline-service restart file "HOZRST": 488 bytes each,
// no header, version 2, little-endian words, the element name NUL-ended
// within its 136 bytes, then the 340-byte process identity.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "hozbase/proc_info.h"

namespace hoz {

inline constexpr size_t kILSFileBytes = 488;
inline constexpr int32_t kILSFileVersion = 2;
inline constexpr size_t kILSFileNameBytes = 136;
// More records than this are never read: the agent knows at most this
// many processes from before.
inline constexpr size_t kMaxRestartRecords = 10000;

struct ILSFile {
  ILSFile() = default;
  ILSFile(const char* name, int kind, const ProcInfo& identity);

  int IsCurrent() const;
  int IsActive();
  void Print() const;
  // The record's 488 bytes.
  void Store(unsigned char* out) const;

  int32_t Version = kILSFileVersion;
  int32_t ProcessValid = 1;
  int32_t ElementType = 0;
  char Name[kILSFileNameBytes] = {};
  ProcInfo identity{static_cast<const ProcInfo*>(nullptr)};
};

// Why a read of the file's bytes stopped before their end.
enum class RestartStop {
  kEnd,        // every whole record was read
  kCutRecord,  // the bytes end inside a record
  kVersion,    // a record of another version
  kBadRecord,  // a name or text without its NUL, or an unknown kind
  kTooMany     // more than kMaxRestartRecords records
};

struct RestartRead {
  std::vector<ILSFile> records;  // those before the stop
  RestartStop stop = RestartStop::kEnd;
  int32_t version = 0;  // the version that stopped the read
};

// Reads records from the bytes; every record is taken whole or not at all.
RestartRead ParseRestartFile(const unsigned char* bytes, size_t size);

}  // namespace hoz
