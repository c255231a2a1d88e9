// Records of the directory calls: access credentials, searches, item reads
// and updates. They hold pointers, so they are in-memory records of native
// layout; the directory exit receives them unchanged.
#pragma once

#include <cstdint>

inline constexpr uint32_t PYLDIRACCESSOPT_SIGNATURE = 0x59444143;
inline constexpr uint32_t PYLDIRSEARCHREQ_SIGNATURE = 0x59445251;
inline constexpr uint32_t PYLDIRSEARCHRES_SIGNATURE = 0x59445253;
inline constexpr uint32_t PYLDIRITEMREQ_SIGNATURE = 0x59444951;
inline constexpr uint32_t PYLDIRUPDATEOPT_SIGNATURE = 0x59445550;

// Search from the directory's own base instead of a start point.
inline constexpr uint32_t PYLDOPT_USE_VELA_BASE = 0x1;

// Search types.
inline constexpr uint32_t PYLDSEARCH_EXACT = 0;
inline constexpr uint32_t PYLDSEARCH_ONE_LEVEL = 1;
inline constexpr uint32_t PYLDSEARCH_SUBTREE = 2;

// The process's directory identity (both texts, or neither).
struct PYLDIRACCESSOPT_1 {
  uint32_t Signature;  // PYLDIRACCESSOPT_SIGNATURE
  uint32_t Version;    // 0 or 1
  uint32_t Reserved;   // 0
  const char* UserId;
  const char* Password;
};

struct PYLDIRSEARCHREQ_1 {
  uint32_t Signature;      // PYLDIRSEARCHREQ_SIGNATURE
  uint32_t Version;        // 1
  uint32_t Options;        // PYLDOPT_...
  const char* StartPoint;  // DN to search from
  uint32_t SearchType;     // PYLDSEARCH_...
  const char* SearchName;  // the filter
};

// The directory exit fills the words behind the found count.
inline constexpr int PYLDIRSEARCHRES_EXIT_WORDS = 8;
struct PYLDIRSEARCHRES_1 {
  uint32_t Signature;  // PYLDIRSEARCHRES_SIGNATURE
  uint32_t Version;    // 1
  uint32_t FoundCount;
  uintptr_t ExitData[PYLDIRSEARCHRES_EXIT_WORDS];
};

struct PYLDIRITEMREQ_1 {
  uint32_t Signature;  // PYLDIRITEMREQ_SIGNATURE
  uint32_t Version;    // 1
  uint32_t Index;      // of the found entry to read
};

// Passed unchanged to the directory exit.
struct PYLDIRUPDATEOPT {
  uint32_t Signature;  // PYLDIRUPDATEOPT_SIGNATURE
  uint32_t Version;    // 1
  uint32_t Options;    // 1 the entry must exist, 2 it must not
  char UserId[132];    // user of this update; empty: the process's
  char Password[132];  // that user's password
};

// Header of a directory item as the directory exit hands it out (item form
// 12): the DN is DnLength characters at DnOffset, both inside the buffer.
inline constexpr uint32_t PYLDIRITEM_SIGNATURE = 0x59444954;
struct PYLDIRITEMHDR {
  uint32_t Signature;  // PYLDIRITEM_SIGNATURE
  uint32_t Version;    // 1
  uint32_t DnOffset;
  uint32_t DnLength;
};
