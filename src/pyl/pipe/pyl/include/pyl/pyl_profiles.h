// Profile records a directory exit fills from a profile entry. They pass
// through the core to the exit and back, so the field order is fixed.
#pragma once

#include <cstdint>

#include "pyl/pyl_error_profile.h"
#include "pyl/pyl_service.h"
#include "pyl/pyl_types.h"

// Profile types.
inline constexpr uint32_t PYLPROFILE_DEFAULT = 0;
inline constexpr uint32_t PYLPROFILE_OVERRIDE = 1;

inline constexpr int PYLPROFILE_NAME = 132;
inline constexpr int PYLPROFILE_SUBJECT_ROOM = 504;

struct PYLPUTPROFILE {
  uint32_t Version;  // 1
  uint32_t ProfileType;
  uint32_t FieldMask;
  uint32_t Options;
  int32_t Priority;
  int32_t Persistence;
  int32_t Format;
  int32_t Feedback;
  int32_t Expiry;
  int32_t CodePage;
  int32_t Encoding;
  int32_t TransactionType;
  char FormatName[PYLPROFILE_NAME];
  char ErrorProfile[PYLPROFILE_NAME];
  PYLBUFFER MessageData;  // a library block the exit allocates
  PYLBUFFER TagData;
  uint32_t OptionsMask;
  uint32_t PubSubOptions;
  uint32_t SubjectStyle;
  char Subject[PYLPROFILE_SUBJECT_ROOM];
};

struct PYLGETPROFILE {
  uint32_t Version;  // 1
  uint32_t ProfileType;
  uint32_t FieldMask;
  uint32_t Options;
  int32_t WaitLength;
  int32_t TransactionType;
  char ErrorProfile[PYLPROFILE_NAME];
  uint32_t OptionsMask;
  uint32_t SubjectStyle;
};

// Profile names of the initialisation profile, in the order of their mask
// bits 0x20 to 0x800.
enum : uint32_t {
  PYLINITPROF_DATAGRAM_PUT = 0,
  PYLINITPROF_REQUEST_PUT,
  PYLINITPROF_RESPONSE_PUT,
  PYLINITPROF_REQUEST_GET,
  PYLINITPROF_RESPONSE_GET,
  PYLINITPROF_PEEK_REQUEST_GET,
  PYLINITPROF_PEEK_RESPONSE_GET,
  PYLINITPROF_NAMES
};

// Initialisation profile (1212 bytes).
struct PYLINITPROFILE {
  uint32_t Unused;
  uint32_t ProfileType;
  uint32_t FieldMask;
  uint32_t Options;
  uint32_t OptionsMask;
  int32_t ElementType;
  char ElementName[PYLPROFILE_NAME];
  char ModelQueue[PYLPROFILE_NAME];
  char ProfileNames[PYLINITPROF_NAMES][PYLPROFILE_NAME];
};
static_assert(sizeof(PYLINITPROFILE) == 1212);
