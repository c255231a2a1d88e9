/*
 * Keeps a stack of open inputs and hands the scanner the characters of the top one. at() pulls in
 * lines on demand through refill() and ReadSourceLine(), which cuts a line to the limit and
 * rewrites it so that a fixed-format indicator stands in column 1. advance() moves over characters
 * already looked at; the caller then reports line ends and tabs with new_line() and tab_stop(),
 * because columns are derived from line_start. The state sits in one Reader, and start_reader()
 * has to set the format before an input is pushed, since the input takes its area-A default from
 * it.
 */
#include "source/source_reader.h"

#include <cctype>
#include <cstring>
#include <string>
#include <vector>

#include "names/keyword_table.h"
#include "oslayer/ascii_text.h"
#include "support/exit_hooks.h"
#include "support/messages.h"

namespace vobcbl {
namespace {

// pos never falls below 1, so buf[pos - 1] can be read without a check. line_start is signed
// because tab_stop() and compact_buffer() can move it below zero. No destructor closes the file:
// CloseFile() and reset_reader() do, and only where owns_file is set, so stdin stays open.
struct Input {
  std::FILE* file = nullptr;
  bool owns_file = false;
  bool eof = false;
  bool synthetic = false;
  // buf[0] is the line end before the first line, so the first line counts
  // as the start of a line.
  std::string buf = std::string(1, '\n');
  std::size_t pos = 1;
  int64_t line_start = 0;  // index of the line end before the current line
  uint32_t line = 1;
  int area_a = 11;
  tIdent file_ident = no_ident;
};

struct Reader {
  bool free = false;
  int limit = kFixedLineLimit;
  int request = 0;
  std::vector<Input> inputs;
  CloseHook close_hook = nullptr;
  tIdent file_outside = no_ident;  // file of positions when no input is open
};

Reader& reader() {
  static Reader r;
  return r;
}

// `about` follows the message's text: the module, or the file it is about.
[[noreturn]] void scanner_fatal(int code, std::string_view about = "Scanner") {
  report_message(code, kFatal, reader().inputs.empty() ? no_position : scan_position(),
                 MessageInfo::of_text(about));
  leave_module(Module::Scanner);
}

bool full_keyword_set() { return (dialect_set() & kDialectCopyStatement) == 0; }

bool equal_folded(const std::string& s, std::size_t at, const char* word) {
  const std::size_t n = std::strlen(word);
  if (s.size() < at + n) return false;
  for (std::size_t i = 0; i < n; ++i)
    if (osl::asciiUpper(static_cast<unsigned char>(s[at + i])) != word[i]) return false;
  return true;
}

// "CBL" or "PROCESS" after at most seven blanks, then white, CR or line end.
bool compiler_option_line(const std::string& s) {
  std::size_t i = 0;
  while (i < s.size() && i < 7 && s[i] == ' ') ++i;
  for (const char* word : {"CBL", "PROCESS"}) {
    if (!equal_folded(s, i, word)) continue;
    const std::size_t after = i + std::strlen(word);
    if (after < s.size() &&
        (s[after] == '\t' || s[after] == '\n' || s[after] == '\r' || s[after] == ' '))
      return true;
  }
  return false;
}

bool starts_with(const std::string& s, const char* text) {
  return s.compare(0, std::strlen(text), text) == 0;
}

// Normalises one line read as it stands; returns it as the scanner sees it.
void normalise(std::string& s) {
  // Has to come before the column move, which would blank a CBL written in columns 1 to 3.
  if (full_keyword_set() && compiler_option_line(s)) return;
  if (starts_with(s, "-INC ") || starts_with(s, "-INCLUDE ")) {
    // Left as "-", the line would look like a continuation to the scanner, which tests for that
    // character at the start of a line.
    s[0] = '+';
    return;
  }
  Reader& r = reader();
  if (!r.free) {
    if (s[0] != '\t') {
      // Blanks columns 1 to 6 and moves the indicator from column 7 to column 1: "000100-    X"
      // becomes "-" and ten blanks before the X, which stays in column 12. A line that ends or has
      // a tab within columns 1 to 6 gets no move.
      bool all_six = true;
      for (std::size_t i = 0; i < 6; ++i) {
        if (s[i] == '\n') {
          all_six = false;
          break;
        }
        s[i] = ' ';
        if (s[i + 1] == '\t') {
          all_six = i == 5;
          if (!all_six) break;
        }
      }
      if (all_six && s.size() > 6 && s[6] != '\n' && s[6] != '\t') {
        s[0] = s[6];
        s[6] = ' ';
      } else if (all_six && s.size() > 6 && s[6] == '\t') {
        // a tab in column 7 stops the move as well
      }
    }
    const unsigned char indicator = static_cast<unsigned char>(s[0]);
    const bool debugging = indicator == 'D' || indicator == 'd';
    const bool conditional = !debugging && osl::isAsciiAlnum(indicator);
    // A dropped line still leaves its line end, so the line numbers of what follows stay right.
    if (debugging || (conditional && full_keyword_set())) s = "\n";
    return;
  }
  if (full_keyword_set() && (s[0] == '\\' || starts_with(s, "D ") || starts_with(s, "d ")))
    s = "\n";
}

}  // namespace

void start_reader(bool free_format) {
  Reader& r = reader();
  r.free = free_format;
  r.limit = free_format ? kFreeLineLimit : kFixedLineLimit;
  r.request = 0;
}

bool free_format() { return reader().free; }
int line_limit() { return reader().limit; }
void set_line_limit(int limit) { reader().limit = limit; }
int area_a_default() { return reader().free ? 4 : 11; }

// The result is taken after normalising and is at least 1 for any line read, as even a dropped
// line is "\n"; 0 therefore always means end of file.
std::size_t ReadSourceLine(std::FILE* file, std::string& line) {
  const std::size_t limit = static_cast<std::size_t>(reader().limit);
  std::string s;
  int c = std::fgetc(file);
  if (c == EOF) return 0;
  bool ended = false;
  while (c != EOF) {
    // A form feed before "*" or "/" vanishes, so that the indicator keeps its column; elsewhere it
    // becomes one blank.
    if (c == '\f') {
      const int next = std::fgetc(file);
      if (next == '*' || next == '/') {
        c = next;
      } else if (next == '\n' || next == EOF) {
        s += ' ';
        c = '\n';
      } else {
        s += ' ';
        c = next;
        continue;
      }
    }
    s += static_cast<char>(c);
    if (c == '\n') {
      ended = true;
      break;
    }
    // With a limit of 72, an 80-character line keeps columns 1 to 72, and the line end is added
    // again below.
    if (s.size() >= limit) {
      // The rest of the physical line is dropped.
      while ((c = std::fgetc(file)) != EOF && c != '\n') {
      }
      break;
    }
    c = std::fgetc(file);
  }
  if (!ended) s += '\n';
  normalise(s);
  line += s;
  return s.size();
}

void PushInputFile(std::string_view name) {
  Reader& r = reader();
  if (r.inputs.size() >= kMaxOpenInputs) scanner_fatal(kCannotOpenInput);
  Input in;
  if (name.empty()) {
    in.file = stdin;
  } else {
    in.file = std::fopen(std::string(name).c_str(), "r");
    in.owns_file = true;
    // The user looks for the file: its name (a text without blanks is never
    // cut short).
    if (!in.file) scanner_fatal(kCannotOpenInput, name);
  }
  in.area_a = area_a_default();
  // The new input starts with the file identifier of the one below it, until set_current_file()
  // changes it.
  in.file_ident = current_file();
  r.inputs.push_back(std::move(in));
}

void PushSyntheticInput() {
  Reader& r = reader();
  if (r.inputs.size() >= kMaxOpenInputs) scanner_fatal(kCannotOpenInput);
  Input in;
  in.synthetic = true;
  in.area_a = area_a_default();
  in.file_ident = current_file();
  r.inputs.push_back(std::move(in));
}

void CloseFile() {
  Reader& r = reader();
  if (r.inputs.empty()) scanner_fatal(kFileStackUnderflow);
  Input& in = r.inputs.back();
  if (in.owns_file) std::fclose(in.file);
  in.file = nullptr;
  // The hook runs before the pop, so input_depth() and current_file() still describe the input
  // being closed. It must leave the stack as it found it, or pop_back() would remove a different
  // input.
  if (r.close_hook) r.close_hook();
  r.inputs.pop_back();
}

std::size_t input_depth() { return reader().inputs.size(); }

void set_synthetic_request(int request) { reader().request = request; }
int synthetic_request() { return reader().request; }

namespace {

void refill(Input& in) {
  Reader& r = reader();
  if (in.synthetic) {
    static const char* const lines[] = {"", "         .", "       01.", "       77."};
    if (r.request >= 1 && r.request <= 3) {
      in.buf += lines[r.request];
      // Clearing the request makes the next refill report the end, so a request is answered once.
      r.request = 0;
    } else {
      in.eof = true;
    }
    return;
  }
  if (ReadSourceLine(in.file, in.buf) == 0) in.eof = true;
}

}  // namespace

// Lookahead stops at the end of the top input and does not run on into the one below; the caller
// has to call CloseFile() to go on there. The cast keeps bytes above 127 distinct from -1.
int at(std::size_t k) {
  Reader& r = reader();
  if (r.inputs.empty()) return -1;
  Input& in = r.inputs.back();
  while (in.pos + k >= in.buf.size() && !in.eof) refill(in);
  return in.pos + k < in.buf.size() ? static_cast<unsigned char>(in.buf[in.pos + k]) : -1;
}

void advance(std::size_t n) {
  Reader& r = reader();
  if (r.inputs.empty()) return;
  Input& in = r.inputs.back();
  // Reads nothing itself, so a move past the buffered text stops at its end.
  in.pos = std::min(in.pos + n, in.buf.size());
}

bool at_line_start() {
  const Reader& r = reader();
  if (r.inputs.empty()) return false;
  const Input& in = r.inputs.back();
  return in.buf[in.pos - 1] == '\n';
}

tPosition position_back(std::size_t k) {
  const Reader& r = reader();
  if (r.inputs.empty()) return no_position;
  const Input& in = r.inputs.back();
  const int64_t column = static_cast<int64_t>(in.pos) - static_cast<int64_t>(k) - in.line_start;
  return tPosition{in.line,
                   static_cast<uint16_t>(column < 0       ? 0
                                         : column > 65535 ? 65535
                                                          : column),
                   in.file_ident};
}

tPosition scan_position() { return position_back(0); }

// Call it right after the line end is consumed: pos - 1 is then the index of that line end, and
// the next character gets column 1.
void new_line() {
  Reader& r = reader();
  if (r.inputs.empty()) return;
  Input& in = r.inputs.back();
  ++in.line;
  in.line_start = static_cast<int64_t>(in.pos) - 1;
  in.area_a = area_a_default();
}

void tab_stop() {
  Reader& r = reader();
  if (r.inputs.empty()) return;
  Input& in = r.inputs.back();
  const int64_t column = static_cast<int64_t>(in.pos) - 1 - in.line_start;
  // Stops are at columns 9, 17, 25 and so on. A tab in column 3 gives (2 / 8 + 1) * 8 + 1 = 9, and
  // line_start is shifted so that the character after the tab reports column 9.
  const int64_t next = ((column - 1) / 8 + 1) * 8 + 1;
  in.line_start = static_cast<int64_t>(in.pos) - next;
  if (r.free) in.area_a = 0;
}

uint32_t current_line() {
  const Reader& r = reader();
  return r.inputs.empty() ? 0 : r.inputs.back().line;
}

int area_a_end() {
  const Reader& r = reader();
  return r.inputs.empty() ? area_a_default() : r.inputs.back().area_a;
}

void reset_area_a() {
  Reader& r = reader();
  if (!r.inputs.empty()) r.inputs.back().area_a = area_a_default();
}

// Shifting line_start by the same amount keeps columns unchanged: pos 81 with line_start 73 is
// column 8, and so is pos 1 with line_start -7.
void compact_buffer() {
  Reader& r = reader();
  if (r.inputs.empty()) return;
  Input& in = r.inputs.back();
  if (in.pos <= 1) return;
  const std::size_t drop = in.pos - 1;
  in.buf.erase(0, drop);
  in.pos = 1;
  in.line_start -= static_cast<int64_t>(drop);
}

// Does not run the close hook, and leaves the format, the line limit and the hook as they are.
void reset_reader() {
  Reader& r = reader();
  while (!r.inputs.empty()) {
    if (r.inputs.back().owns_file) std::fclose(r.inputs.back().file);
    r.inputs.pop_back();
  }
  r.request = 0;
  r.file_outside = no_ident;
}

tIdent current_file() {
  const Reader& r = reader();
  return r.inputs.empty() ? r.file_outside : r.inputs.back().file_ident;
}

// With no input open the identifier is kept aside, and the next input pushed starts with it.
void set_current_file(tIdent file) {
  Reader& r = reader();
  if (r.inputs.empty())
    r.file_outside = file;
  else
    r.inputs.back().file_ident = file;
}

void set_close_hook(CloseHook hook) { reader().close_hook = hook; }

}  // namespace vobcbl
