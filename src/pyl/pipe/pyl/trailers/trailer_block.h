// The trailer block at the end of every message the core puts: the message
// trailer, the end-to-end and route trailers and the 36-character main
// trailer that tells the receiver the length of every part.
#pragma once

#include <cstdint>

#include "pyl/pyl_types.h"

inline constexpr uint32_t PYL_MAIN_TRAILER_SIZE = 36;
inline constexpr uint32_t PYL_MSG_TRAILER_SHORT = 92;  // below target level 300
inline constexpr uint32_t PYL_MSG_TRAILER_LONG = 96;
inline constexpr uint32_t PYL_LEVEL_LOCAL_CODE = 300;  // trailers in the local code from here
inline constexpr int PYL_FORMAT_NAME = 132;

// Main-trailer signatures.
inline constexpr uint32_t PYLMT_NORMAL = 0x594C4358;      // "YLCX"
inline constexpr uint32_t PYLMT_TRANSLATED = 0x594C4354;  // "YLCT"
inline constexpr uint32_t PYLMT_EXCEPTION = 0x594C454E;   // "YLEN"

// Main trailer flags.
inline constexpr uint32_t PYLTRL_MESSAGE = 0x1;
inline constexpr uint32_t PYLTRL_ETE = 0x2;
inline constexpr uint32_t PYLTRL_ROUTE = 0x4;

// Message kinds found by the check.
inline constexpr uint32_t PYLMSGKIND_TRAILERS = 0x1;
inline constexpr uint32_t PYLMSGKIND_EXCEPTION = 0x2;

// Content flags of the message trailer.
inline constexpr uint32_t PYLCONTENT_THEME_ID = 0x1;
inline constexpr uint32_t PYLCONTENT_TAG = 0x2;
inline constexpr uint32_t PYLCONTENT_MSG_ID = 0x4;
inline constexpr uint32_t PYLCONTENT_CORREL_ID = 0x8;

// Theme flags of the long message trailer.
inline constexpr uint32_t PYLTFLAG_COA = 0x800;
inline constexpr uint32_t PYLTFLAG_COD = 0x1000;
inline constexpr uint32_t PYLTFLAG_ROUTE_FLAG8 = 0x2000;

struct PylMainTrailer {
  uint32_t flags;          // PYLTRL_...
  uint32_t trailerLength;  // the core block, main trailer included
  uint32_t coreLength;     // user data
  uint32_t serviceLength;  // service trailers
  uint32_t extraLength;    // tag and identifiers
};

// The message trailer, the same record on send and receive.
struct PylMsgTrailer {
  uint32_t contentFlags;  // PYLCONTENT_...
  int32_t format;         // -1 for a named format
  int32_t msgType;
  int32_t persistence;
  int32_t feedback;
  int32_t codePage;
  int32_t encoding;
  uint32_t userLength;
  uint32_t tagLength;
  int32_t seconds;
  int32_t millis;
  char formatName[PYL_FORMAT_NAME + 1];
  uint32_t reserved;
  int32_t retryCount;
  uint32_t themeFlags;  // PYLTFLAG_...
  uint32_t targetLevel;
};

// The core block of a received message, for the parse.
struct PylSplitRecord {
  uint32_t expectedUserLength;
  uint32_t trailerFlags;
  char* coreBlock;  // message trailer onward, without the main trailer
  uint32_t coreBlockLength;
  uint32_t msgTrailerLength;  // filled by the parse
  uint32_t eteTrailerLength;
  uint32_t routeTrailerLength;
  // The code the message and route trailers stay in (PYLCODE_...), told by
  // the parse: they are read in it; the end-to-end trailer is localised.
  uint32_t code;
};

// The message trailer's size for a target level: 92 or 96 plus the format
// name (its length without trailing blanks) of a named format.
void pylCoreMsgTrailerSize(HPYL handle, const PylMsgTrailer* info, uint32_t* size,
                           uint32_t targetLevel);

// Writes the message trailer (the long form from target level 300) and the
// format name; writes the 36 main-trailer characters, signature "YLCT" when
// the thread's translated flag is set, else "YLCX". Both are written in the
// code mode given (PYLCODE_..., the local code by default).
void pylCoreSetMsgTrailer(HPYL handle, const PylMsgTrailer* info, char* destination,
                          uint32_t mode = 0);
void pylCoreSetMainTrailer(HPYL handle, const PylMainTrailer* info, char* destination,
                           uint32_t mode = 0);

// Classifies a received message (PYLMSGKIND_..., 0 for a native message),
// setting the thread's code mode and translated flag.
void pylCoreCheckMessage(HPYL handle, const void* message, uint32_t length, uint32_t* kind,
                         PylMainTrailer* main);

// Checks the message trailer of the core block in the thread's code mode,
// measures the end-to-end and route trailers and localises the end-to-end
// trailer; the code the rest stays in goes to the record. 1 or 0.
int32_t pylCoreParseTrailer(HPYL handle, PylSplitRecord* split);

// Reads a message trailer of length bytes, written in the code mode given
// (the local code by default), into its record. 1 or 0.
int32_t pylCoreGetMsgInfo(HPYL handle, const char* text, uint32_t length, PylMsgTrailer* info,
                          uint32_t mode = 0);

namespace pyl {
// "pylMsg" and the number in eight digits; a name of that form gives back
// its number (-1 for any other name).
void numberedFormatName(int32_t format, char (&name)[PYL_FORMAT_NAME + 1]);
int32_t formatFromName(const char* name);
}  // namespace pyl
