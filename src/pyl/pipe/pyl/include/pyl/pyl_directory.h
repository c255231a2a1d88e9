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
  uint32_t Signature;         // PYLDIRSEARCHREQ_SIGNATURE
  uint32_t Version;           // 1
  uint32_t Options;           // PYLDOPT_...
  const char* StartingPoint;  // DN to search under; may be null with PYLDOPT_USE_VELA_BASE
  uint32_t SearchType;        // PYLDSEARCH_...
  const char* SearchName;     // the filter
};

// Filled by the directory exit that answers; it keeps the found entries for
// the item reads that follow on the same connection.
struct PYLDIRSEARCHRES_1 {
  uint32_t Signature;  // PYLDIRSEARCHRES_SIGNATURE
  uint32_t Version;    // 1
  uint32_t Matches;    // entries found, numbered from 0 for pylDirGetItem
  uint32_t ModCount;   // the directory's modification count at the search
};
static_assert(sizeof(PYLDIRSEARCHRES_1) == 16);

struct PYLDIRITEMREQ_1 {
  uint32_t Signature;    // PYLDIRITEMREQ_SIGNATURE
  uint32_t Version;      // 1
  uint32_t EntryNumber;  // which entry of the last search, from 0
};

// Passed unchanged to the directory exit.
struct PYLDIRUPDATEOPT {
  uint32_t Signature;  // PYLDIRUPDATEOPT_SIGNATURE
  uint32_t Version;    // 1
  uint32_t Options;    // 1 the entry must exist, 2 it must not
  char UserId[132];    // user of this update; empty: the process's
  char Password[132];  // that user's password
};

// A directory item (the data of a PYLBUFFER): a 28-byte head of 32-bit
// words in the machine's byte order (signature, version, reserved, number
// of attribute entries, flags, used length, DN length), the DN and its NUL
// at offset 28, then one entry per value (name length, value length, name,
// NUL, value, NUL), each starting on a multiple of 4. Built with
// pylDirSetDnEx and pylDirSetItemEx, read with pylDirGetDnEx and its kin;
// the directory exits hand one out for pylDirGetItem in a library block.
inline constexpr uint32_t PYLDIRITEMBUF_SIGNATURE = 0x59444948;  // "YDIH"
inline constexpr uint32_t PYLDIRITEM_HAS_DN = 0x1;               // flags: a DN is set
inline constexpr uint32_t PYLDIRITEM_HEAD = 28;
