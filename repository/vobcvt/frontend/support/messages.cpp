/*
 * Collects the front end's messages, counts them by class and prints them. Both report functions
 * end in add, which writes to stderr at once or, with storing on, keeps the message until
 * write_messages sorts and prints the batch. A Fatal message in storing mode flushes the batch and
 * leaves through the Errors module's exit routine.
 */
#include "support/messages.h"

#include <algorithm>
#include <array>
#include <vector>

#include "support/exit_hooks.h"
#include "support/idents.h"

namespace vobcbl {
namespace {

struct Message {
  int code = 0;  // 0: a text message
  std::string text;
  int message_class = kError;
  tPosition position;
  MessageInfo info;
};

struct Store {
  bool storing = false;
  std::vector<Message> kept;
  // Indexed by message class, 1 to 7; entry 0 stays unused.
  std::array<long, 8> counts{};
};

Store& store() {
  static Store s;
  return s;
}

const char* code_text(int code) {
  switch (code) {
    case kTooManyMessages:
      return "too many messages";
    case kInternalError:
      return "internal error";
    case kOutOfMemory:
      return "out of memory";
    case kFileStackUnderflow:
      return "file stack underflow (too many calls of CloseFile)";
    case kCannotOpenInput:
      return "cannot open input file";
    case kSyntaxError:
      return "syntax error";
    case kExpectedTokens:
      return "expected tokens";
    case kRestartPoint:
      return "restart point";
    case kTokenInserted:
      return "token inserted ";
    case kTokenFound:
      return "token found    ";
    case kTreeOutOfMemory:
      return "tree out of memory";
    default:
      // Tells message_text to fall back to the bare number, as in "error code: 42".
      return nullptr;
  }
}

const char* class_word(int message_class) {
  static const char* const words[] = {"",        "Fatal",  "Restriction", "Error",
                                      "Warning", "Repair", "Note",        "Information"};
  return message_class >= 1 && message_class <= 7 ? words[message_class] : "";
}

std::string position_text(const tPosition& p) {
  char buf[96];
  std::string file(ident_text(p.File));
  std::string out = "\"" + file + "\"";
  std::snprintf(buf, sizeof buf, ":%4lu,%3hu", static_cast<unsigned long>(p.Line),
                static_cast<unsigned short>(p.Column));
  return out + buf;
}

// A long text is cut after 26 characters and the rest of the word there.
std::string cut_text(const std::string& text) {
  if (text.size() <= 26) return text;
  // The cut falls on the first blank at or after index 26. If none follows, the last word runs to
  // the end and the text comes back whole, without dots.
  std::size_t end = 26;
  while (end < text.size() && text[end] != ' ') ++end;
  std::string out = text.substr(0, end);
  if (end < text.size()) out += " ...";
  return out;
}

std::string info_text(const MessageInfo& info) {
  switch (info.kind) {
    case MessageInfo::Kind::None:
      return {};
    case MessageInfo::Kind::Number:
      return std::to_string(info.number);
    case MessageInfo::Kind::Text:
      return cut_text(info.text);
    case MessageInfo::Kind::Ident:
      return std::string(ident_text(info.ident));
    case MessageInfo::Kind::Position:
      return position_text(info.position);
  }
  return {};
}

std::string message_text(const Message& m) {
  if (m.code == 0) return m.text;
  if (const char* t = code_text(m.code)) return t;
  return "error code: " + std::to_string(m.code);
}

void write_line(std::FILE* out, const tPosition& position, int message_class,
                const std::string& text, const std::string& info) {
  std::string line;
  if (position.Line != 0) line = position_text(position) + ": ";
  std::string word = class_word(message_class);
  // Pads the class word to 12 places so that the texts line up: Error gets seven blanks. Taking
  // the maximum means resize never shortens a word.
  word.resize(std::max<std::size_t>(word.size(), 12), ' ');
  line += word + text;
  if (!info.empty()) line += ": " + info;
  std::fprintf(out, "%s\n", line.c_str());
}

void write_one(std::FILE* out, const Message& m) {
  write_line(out, m.position, m.message_class, message_text(m), info_text(m.info));
}

// These codes are kept and counted but left out of the printed batch.
bool prints_nothing(int code) {
  return code == kSyntaxError || code == kRestartPoint || code == kTokenInserted;
}

void add(Message m) {
  Store& s = store();
  // Counted before anything else, so messages that are later dropped or not printed still show in
  // message_count.
  if (m.message_class >= 1 && m.message_class <= 7) ++s.counts[m.message_class];
  if (!s.storing) {
    write_one(stderr, m);
    return;
  }
  const bool fatal = m.message_class == kFatal;
  // Once the store is full, its last message gives way to a single "too many messages" entry; the
  // check on the last code makes later ones fall away without replacing it again.
  if (s.kept.size() < kMaxStoredMessages) {
    s.kept.push_back(std::move(m));
  } else if (s.kept.back().code != kTooManyMessages) {
    s.kept.back() = Message{kTooManyMessages, {}, kRestriction, no_position, {}};
  }
  if (fatal) {
    // The batch is printed before leaving, because leave_module does not return.
    write_messages(stderr);
    leave_module(Module::Errors);
  }
}

}  // namespace

void begin_messages() {
  Store& s = store();
  s.storing = false;
  s.kept.clear();
  s.counts.fill(0);
}

void store_messages(bool on) { store().storing = on; }

void report_message(int code, int message_class, tPosition position, MessageInfo info) {
  add(Message{code, {}, message_class, position, std::move(info)});
}

void report_text(std::string_view text, int message_class, tPosition position, MessageInfo info) {
  add(Message{0, std::string(text), message_class, position, std::move(info)});
}

long message_count(int message_class) {
  return message_class >= 1 && message_class <= 7 ? store().counts[message_class] : 0;
}

void write_messages(std::FILE* out) {
  std::vector<Message> kept;
  // Empties the store, so a second call does not print the same messages again. The counts stay.
  kept.swap(store().kept);
  // Files are ordered by identifier number, not by name. The sort has to be stable: a found token
  // and its expected tokens share a position and must stay neighbours for the pairing below.
  std::stable_sort(kept.begin(), kept.end(), [](const Message& a, const Message& b) {
    if (a.position.File != b.position.File) return a.position.File < b.position.File;
    if (a.position.Line != b.position.Line) return a.position.Line < b.position.Line;
    return a.position.Column < b.position.Column;
  });
  // Of the coded messages only the first of a source line is printed; a
  // found token and the expected ones that follow it make one line.
  tIdent coded_file = 0;
  uint32_t coded_line = 0;
  for (std::size_t i = 0; i < kept.size(); ++i) {
    const Message& m = kept[i];
    if (m.code != 0) {
      // Skipped before the line is remembered, so a silent code does not suppress a printable one
      // on the same source line.
      if (prints_nothing(m.code)) continue;
      if (m.position.Line != 0) {
        if (m.position.File == coded_file && m.position.Line == coded_line) continue;
        coded_file = m.position.File;
        coded_line = m.position.Line;
      }
      if (m.code == kTokenFound) {
        std::string info = info_text(m.info);
        if (i + 1 < kept.size() && kept[i + 1].code == kExpectedTokens) {
          // Takes the expected tokens uncut, unlike info_text, which shortens long texts. The
          // index then moves past the entry just merged.
          info += " / " + kept[i + 1].info.text;
          ++i;
        }
        write_line(out, m.position, kError, "found/expected ", info);
        continue;
      }
    }
    write_one(out, m);
  }
  std::fflush(out);
}

}  // namespace vobcbl
