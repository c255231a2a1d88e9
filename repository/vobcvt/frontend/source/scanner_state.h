// What the scanner's parts share: the mode, the text collected for the
// token being built and small character tests.
#pragma once

#include <string>

#include "source/scanner.h"

namespace vobcbl::scan {

enum class Mode {
  Normal,
  Picture,
  PictureString,
  CopyStatement,
  PseudoText,
  IncludeName,
  InclureLine,
  RedefinesPrefix,
  EndOfMember,
};

struct State {
  Mode mode = Mode::Normal;
  Mode previous = Mode::Normal;
  bool picture_flag = false;
  uint32_t saved_dialect = 0;
  tPosition saved_position;  // start of the construct being collected
  Tree comments = NoTree;
  bool end_position_set = false;  // the directive parser left the token's end
};

State& state();
void select(Mode mode);  // remembers the mode left as the previous one
void restore_previous();

inline bool is_letter(int c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
inline bool is_digit(int c) { return c >= '0' && c <= '9'; }
inline bool is_word_char(int c) { return is_letter(c) || is_digit(c) || c == '_' || c == '$'; }
inline bool is_white(int c) { return c == ' ' || c == '\t'; }
inline bool is_hex(int c) {
  return is_digit(c) || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}
inline int upper(int c) { return c >= 'a' && c <= 'z' ? c - 32 : c; }

// The characters at the scan position, as text.
std::string peek_text(std::size_t length);
// Whether the text at offset k is word (upper case) without regard to case.
bool looking_at(std::size_t k, const char* word);
// Consumes n characters, doing line and tab bookkeeping for those that need it.
void consume(std::size_t n);
// Upper-cased spelling: letters upper case, "_" becomes "-".
std::string normalised(const std::string& spelling);
// Adds a comment line to the pending comments.
void add_comment(const std::string& text, uint32_t line);
// Appends to a token text up to limit characters; the rest is dropped.
void append_bounded(std::string& text, const std::string& more, std::size_t limit);

// Collecting constructs that may run over several lines; each returns the
// token code (or -2 to scan on).
int scan_literal(std::size_t prefix_length, char delimiter);
int scan_exec(std::size_t matched, const std::string& kind);
void scan_note();
int scan_pseudo_text();
void skip_rest_of_line();
// The end of all input met while collecting: resets the scanner.
int end_of_input();

constexpr int kScanOn = -2;
// The end of a REPLACING region (end-of-member mode, or REPLACE inside it).
constexpr int kRegionEnd = -1;

// The automaton's next token with its end position set and its flag byte
// cleared; no REPLACING pass and no position mapping.
int raw_token();

}  // namespace vobcbl::scan
