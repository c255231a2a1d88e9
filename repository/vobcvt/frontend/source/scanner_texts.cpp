// Literals, EXEC blocks, NOTE paragraphs and pseudo-text: the constructs
// that are collected over several lines.
#include <cstdio>

#include "names/terminals.h"
#include "source/scanner_state.h"
#include "source/source_reader.h"
#include "support/idents.h"
#include "support/messages.h"
#include "support/string_memory.h"

namespace vobcbl::scan {
namespace {

// Moves to the enclosing input when the current one is exhausted; false at
// the end of all input.
bool next_input() {
  while (at(0) < 0) {
    if (input_depth() == 0) return false;
    CloseFile();
    if (input_depth() == 0) return false;
  }
  return true;
}

// A literal closed at the end of its line whose next line continues it.
bool literal_continues(char delimiter) {
  if (free_format()) return false;
  std::size_t k = 0;
  while (at(k) == ' ') ++k;
  if (at(k) == '\r') ++k;
  if (at(k) != '\n') return false;
  std::size_t j = k + 1;
  if (at(j) != '-') return false;
  ++j;
  while (is_white(at(j))) ++j;
  if (at(j) != delimiter) return false;
  consume(k + 1);  // blanks and the line end
  consume(j - k);  // indicator, white and the reopening delimiter
  return true;
}

// Fixed format: a literal open at the end of its line runs to column 72,
// also where the line itself is shorter (trailing blanks an editor cut):
// the blanks from the line's end column on.
std::size_t blanks_to_area_end(uint16_t end_column) {
  if (free_format() || end_column > kFixedLineLimit) return 0;
  return static_cast<std::size_t>(kFixedLineLimit + 1 - end_column);
}

}  // namespace

int scan_literal(std::size_t prefix_length, char delimiter) {
  const tPosition start = scan_position();
  std::string text = peek_text(prefix_length);
  consume(prefix_length);
  const std::size_t limit = prefix_length + kMaxTokenText;
  uint16_t cr_column = 0;  // a CR that ends the line takes no column
  std::size_t blanks = 0;  // after the text of the line the literal is open on
  for (;;) {
    if (at(0) < 0 && !next_input()) {
      report_text("unclosed string", kError, start);
      return end_of_input();
    }
    const int c = at(0);
    if (c == delimiter) {
      if (at(1) == delimiter) {
        append_bounded(text, std::string(2, delimiter), limit);
        consume(2);
        continue;
      }
      // A delimiter, digits (single commas between them) and a delimiter
      // stay inside the literal.
      std::size_t k = 1;
      while (is_digit(at(k)) || (at(k) == ',' && is_digit(at(k + 1)) && is_digit(at(k - 1)))) ++k;
      if (k > 1 && at(k) == delimiter) {
        append_bounded(text, peek_text(k + 1), limit);
        consume(k + 1);
        continue;
      }
      consume(1);
      if (literal_continues(delimiter)) continue;
      text += delimiter;
      break;
    }
    if (c == '\r') {
      if (at(1) == '\n') cr_column = scan_position().Column;
      consume(1);
      continue;
    }
    if (c != '\n') {
      append_bounded(text, std::string(1, static_cast<char>(c)), limit);
      consume(1);
      continue;
    }
    // A comment line between consumes its own line end, so the blanks
    // stay those of the literal's line.
    blanks = blanks_to_area_end(cr_column ? cr_column : scan_position().Column);
    cr_column = 0;
    consume(1);  // the line end; the first line after comment lines decides
    while (at(0) == '*' || at(0) == '/') {
      std::string comment;
      while (at(0) >= 0 && at(0) != '\n') {
        comment += static_cast<char>(at(0));
        advance(1);
      }
      add_comment(comment, current_line());
      if (at(0) == '\n') consume(1);
    }
    if (at(0) < 0) continue;
    if (at(0) == '-') {
      append_bounded(text, std::string(blanks, ' '), limit);
      std::size_t k = 1;
      while (is_white(at(k))) ++k;
      if (at(k) == delimiter) consume(k + 1);
      continue;  // other text after "-" belongs to the literal
    }
    const tPosition line_start = scan_position();
    std::size_t k = 0;
    while (at(k) == ' ') ++k;
    report_text("continuation of string expected", kError, line_start);
    if (k > 0)
      consume(at(k) == delimiter ? k + 1 : k);
    else
      consume(1);
    break;
  }
  Attribute.Position = start;
  Attribute.value1 = Attribute.value2 = put_string(text);
  return tString;
}

int scan_exec(std::size_t matched, const std::string& kind) {
  const tPosition start = scan_position();
  consume(matched);
  const tPosition after = scan_position();
  char mark[48];
  std::snprintf(mark, sizeof mark, "%%%u,%u%%", static_cast<unsigned>(start.Line),
                static_cast<unsigned>(after.Column));
  std::string line_text = mark;
  uint32_t line = current_line();
  Tree lines = make_notext();
  for (;;) {
    if (at(0) < 0 && !next_input()) {
      report_text("unclosed EXEC", kError, start);
      return end_of_input();
    }
    if (looking_at(0, "END-EXEC")) {
      append_bounded(line_text, peek_text(8), kMaxTokenText);
      consume(8);
      break;
    }
    const int c = at(0);
    if (c != '\n') {
      append_bounded(line_text, std::string(1, static_cast<char>(c)), kMaxTokenText);
      consume(1);
      continue;
    }
    lines =
        make_text(lines, current_file(), static_cast<int32_t>(line), put_string(line_text + "\n"));
    line_text.clear();
    consume(1);
    line = current_line();
    // Comment lines and continuation indicators keep their meaning inside the block.
    if (at(0) == '-' && !free_format()) {
      consume(1);
    } else if (at(0) == '*' || at(0) == '/') {
      skip_rest_of_line();
    }
  }
  lines = make_text(lines, current_file(), static_cast<int32_t>(line), put_string(line_text));
  Attribute.Position = start;
  Attribute.EndPosition = position_back(1);
  Attribute.value1 = make_ident(kind);
  Attribute.value2 = 0;
  Attribute.lines = reverse_list(lines);
  Attribute.level_shift = 0;
  return tExecute;
}

void scan_note() {
  std::string text;
  uint32_t line = current_line();
  for (;;) {
    if (at(0) < 0 && !next_input()) return;
    const int c = at(0);
    if (c == '.') {
      consume(1);
      if (!text.empty()) add_comment(text, line);
      return;
    }
    if (c == '\n') {
      add_comment(text, line);
      text.clear();
      consume(1);
      line = current_line();
      continue;
    }
    append_bounded(text, std::string(1, static_cast<char>(c)), kMaxTokenText);
    consume(1);
  }
}

int scan_pseudo_text() {
  const tPosition start = state().saved_position;
  std::string text;
  for (;;) {
    if (at(0) < 0 && !next_input()) break;
    if (at(0) == '=' && at(1) == '=') break;
    if (at(0) == '-' && at_line_start() && !free_format()) {
      consume(1);
      continue;
    }
    append_bounded(text, std::string(1, static_cast<char>(at(0))), kMaxTokenText);
    consume(1);
  }
  restore_previous();
  Attribute.Position = start;
  Attribute.value1 = put_string(text);
  Attribute.value2 = 0;
  return tPseudoText;
}

void skip_rest_of_line() {
  while (at(0) >= 0 && at(0) != '\n') advance(1);
}

}  // namespace vobcbl::scan
