// The message store of the front end: every problem of a source becomes a
// message with a class, a position and an optional piece of information.
// Messages are kept while storing is on and written sorted by position.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "support/position.h"

namespace vobcbl {

enum MessageClass : int {
  kFatal = 1,
  kRestriction = 2,
  kError = 3,
  kWarning = 4,
  kRepair = 5,
  kNote = 6,
  kInformation = 7,
};

// Message codes of the front end with texts of their own.
enum MessageCode : int {
  kTooManyMessages = 1,
  kInternalError = 20,
  kOutOfMemory = 21,
  kFileStackUnderflow = 22,
  kCannotOpenInput = 23,
  kSyntaxError = 30,
  kExpectedTokens = 31,
  kRestartPoint = 32,
  kTokenInserted = 33,
  kTokenFound = 34,
  kTreeOutOfMemory = 40,
};

// The optional information of a message.
struct MessageInfo {
  enum class Kind { None, Number, Text, Ident, Position } kind = Kind::None;
  long number = 0;
  std::string text;
  tIdent ident = no_ident;
  tPosition position = no_position;

  static MessageInfo none() { return {}; }
  static MessageInfo of_number(long n) {
    MessageInfo i;
    i.kind = Kind::Number;
    i.number = n;
    return i;
  }
  static MessageInfo of_text(std::string_view t) {
    MessageInfo i;
    i.kind = Kind::Text;
    i.text = t;
    return i;
  }
  static MessageInfo of_ident(tIdent id) {
    MessageInfo i;
    i.kind = Kind::Ident;
    i.ident = id;
    return i;
  }
  static MessageInfo of_position(tPosition p) {
    MessageInfo i;
    i.kind = Kind::Position;
    i.position = p;
    return i;
  }
};

// Clears the store and the counts; storing off.
void begin_messages();
void store_messages(bool on);
// A message given by its code (texts above; other codes print "error code: N").
void report_message(int code, int message_class, tPosition position, MessageInfo info = {});
// A message given by its text.
void report_text(std::string_view text, int message_class, tPosition position,
                 MessageInfo info = {});
// Messages of a class reported since begin_messages, stored or not.
long message_count(int message_class);
// Writes the stored messages sorted by file, line, column and arrival, and
// empties the store. At most kMaxStoredMessages are kept.
void write_messages(std::FILE* out);

constexpr std::size_t kMaxStoredMessages = 2500;

}  // namespace vobcbl
