// The message definition of the function API and the subject list of a
// publish or subscribe. In-memory records: field order and the 32-bit
// words as the API gives them, pointers native. The versions of PYLMSG are
// told apart by their version word; the older layouts are common prefixes
// of the current one.
#pragma once

#include <cstddef>
#include <cstdint>

#include "pyl/pyl_types.h"

inline constexpr uint32_t PYLMSG_SIGNATURE = 0x4F5A4D44;     // "OZMD"
inline constexpr uint32_t PYLPSLIST_SIGNATURE = 0x594C504C;  // "YLPL"
inline constexpr uint32_t PYLSUBJECT_SIGNATURE = 0x594C534A; // "YLSJ"

inline constexpr uint32_t PYLMSG_VERSION_1 = 1;
inline constexpr uint32_t PYLMSG_VERSION_2 = 2;
inline constexpr uint32_t PYLMSG_VERSION_3 = 3;
inline constexpr uint32_t PYLMSG_CURRENT_VERSION = PYLMSG_VERSION_3;

inline constexpr int PYL_ID_SIZE = 24;          // message and correlation identifiers
inline constexpr int PYL_TEXT_FIELD = 132;      // names of the API records
inline constexpr int PYL_SUBJECT_MAX = 500;     // subject text without its terminator
inline constexpr int32_t PYL_FROM_PROFILE = -2; // a numeric field the profile fills

// Format numbers.
inline constexpr int32_t PYLFMT_BY_NAME = -1;
inline constexpr int32_t PYLFMT_BINARY = 1;
inline constexpr int32_t PYLFMT_STRING = 2;
inline constexpr int32_t PYLFMT_USER = 0x10000;

struct PYLTIMESTAMP {
  int32_t Seconds;
  int32_t Millisecs;
};

// Version 1: ends after TagBuffer.
struct PYLMSG_1 {
  uint32_t Signature;  // PYLMSG_SIGNATURE
  uint32_t Version;    // 1
  int32_t MsgType;
  int32_t Priority;     // -1 default, -2 from the profile
  int32_t Persistence;  // 0 no, 1 yes, -2
  int32_t Format;       // 1..8, 0x10000 and above user, -1 by FormatName, -2
  int32_t Feedback;     // 0 none, -2
  int32_t Expiry;       // -1 never, -2
  int32_t CodePage;     // -1 the user's, -2
  int32_t Encoding;     // 0 normal, 1 default, -2
  uint8_t MsgId[PYL_ID_SIZE];
  uint8_t CorrelId[PYL_ID_SIZE];
  uint32_t Status;  // PYLMSGSTATUS_... bits
  int32_t MsgLen;
  PYLBUFFER MsgBuffer;
  int32_t TagLen;  // at most 65535
  PYLBUFFER TagBuffer;
};

// Version 2: adds the backout count, time stamp and format name.
struct PYLMSG_2 {
  uint32_t Signature;
  uint32_t Version;  // 2
  int32_t MsgType;
  int32_t Priority;
  int32_t Persistence;
  int32_t Format;
  int32_t Feedback;
  int32_t Expiry;
  int32_t CodePage;
  int32_t Encoding;
  uint8_t MsgId[PYL_ID_SIZE];
  uint8_t CorrelId[PYL_ID_SIZE];
  uint32_t Status;
  int32_t MsgLen;
  PYLBUFFER MsgBuffer;
  int32_t TagLen;
  PYLBUFFER TagBuffer;
  int32_t BackoutCount;  // -1 not supported
  PYLTIMESTAMP TimeStamp;
  char FormatName[PYL_TEXT_FIELD];
};

// The current message definition, version 3: adds the subject and the
// message name.
struct PYLMSG {
  uint32_t Signature;
  uint32_t Version;  // 3
  int32_t MsgType;
  int32_t Priority;
  int32_t Persistence;
  int32_t Format;
  int32_t Feedback;
  int32_t Expiry;
  int32_t CodePage;
  int32_t Encoding;
  uint8_t MsgId[PYL_ID_SIZE];
  uint8_t CorrelId[PYL_ID_SIZE];
  uint32_t Status;
  int32_t MsgLen;
  PYLBUFFER MsgBuffer;
  int32_t TagLen;
  PYLBUFFER TagBuffer;
  int32_t BackoutCount;
  PYLTIMESTAMP TimeStamp;
  char FormatName[PYL_TEXT_FIELD];
  char SubjectName[PYL_SUBJECT_MAX + 1];
  char MsgName[PYL_TEXT_FIELD];
};
using PYLMSG_3 = PYLMSG;

static_assert(offsetof(PYLMSG_2, TagBuffer) == offsetof(PYLMSG_1, TagBuffer));
static_assert(offsetof(PYLMSG, TagBuffer) == offsetof(PYLMSG_1, TagBuffer));
static_assert(offsetof(PYLMSG, FormatName) == offsetof(PYLMSG_2, FormatName));

// Publish/subscribe commands (low 16 bits of a put's PSOptions) and flags.
inline constexpr uint32_t PYLPS_COMMAND_MASK = 0xFFFF;
inline constexpr uint32_t PYLPS_NONE = 0;
inline constexpr uint32_t PYLPS_PUBLISH = 1;
inline constexpr uint32_t PYLPS_SUBSCRIBE = 2;
inline constexpr uint32_t PYLPS_DELETE_PUBLICATION = 3;
inline constexpr uint32_t PYLPS_UNSUBSCRIBE = 4;
inline constexpr uint32_t PYLPS_REQUEST_UPDATE = 5;
inline constexpr uint32_t PYLPS_UNSUBSCRIBE_ALL = 6;
inline constexpr uint32_t PYLPS_RETAIN_PUBLICATION = 0x10000;
inline constexpr uint32_t PYLPS_NEW_PUBLICATIONS_ONLY = 0x20000;
inline constexpr uint32_t PYLPS_PUBLICATION_ON_REQUEST = 0x40000;

// Subject styles.
inline constexpr uint32_t PYLSUBJSTYLE_NONE = 0;
inline constexpr uint32_t PYLSUBJSTYLE_TIB = 1;
inline constexpr uint32_t PYLSUBJSTYLE_MQSERIES = 2;
inline constexpr uint32_t PYLSUBJSTYLE_VELA = 3;

struct PYLSUBJECT {
  uint32_t Signature;  // PYLSUBJECT_SIGNATURE
  uint32_t Version;    // 1
  uint32_t SubjectStyle;
  uint32_t SubjectLen;  // 1..PYL_SUBJECT_MAX
  char* pSubject;
};

// A subject list: Count subjects follow the header (1, or 0 to unsubscribe
// from all).
struct PYLPSLIST {
  uint32_t Signature;  // PYLPSLIST_SIGNATURE
  uint32_t Version;    // 1
  uint32_t Count;
  uint32_t Reserved;
  PYLSUBJECT Subjects[1];
};

// Bytes a subject list with its first subject takes.
inline constexpr uint32_t PYLPSLIST_ONE_SUBJECT_SIZE =
    offsetof(PYLPSLIST, Subjects) + sizeof(PYLSUBJECT);
