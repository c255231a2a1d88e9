/*
 * Copies the tokens of a REPLACING region to a temporary file with the replacement clauses
 * applied, then has that file read in place of the region. BeginReplacing opens the file,
 * run_replacing_pass matches and writes until the region's end, end_region pushes the result as an
 * input level, and EndReplacing removes it when that level ends. During writing, a table records
 * where output and source positions part; map_replaced_position uses it to give tokens of the
 * temporary file their source positions. One static Pass holds all of this, so passes cannot nest.
 */
#include "source/replacing.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "directive/directive_parser.h"
#include "names/keyword_table.h"
#include "names/terminals.h"
#include "source/include_levels.h"
#include "source/replacement_writer.h"
#include "source/scanner.h"
#include "source/scanner_state.h"
#include "source/source_reader.h"
#include "support/exit_hooks.h"
#include "support/idents.h"
#include "support/messages.h"
#include "support/string_memory.h"
#include "tree/operand_words.h"

namespace vobcbl {
namespace {

// A token read ahead; white tells that it does not directly follow the token before it.
struct Buffered {
  int code;
  tScanAttribute attribute;
  bool white;
};

// Holds from its output position up to that of the next entry; source position is output position
// plus the differences.
struct Mapping {
  uint32_t out_line;
  uint16_t out_column;
  tIdent file;
  int32_t line_difference;
  int32_t column_difference;
};

struct Pass {
  bool active = false;
  // Include level whose end closes the region; 0 once the mapping is closed.
  uint32_t level = 0;
  bool reading_temporary = false;
  uint32_t temporary_level = 0;  // include level the temporary file is read at
  std::string temporary;         // path, empty when none
  std::FILE* out = nullptr;
  Tree list = NoTree;
  tIdent replaced_file = no_ident;
  ReplacementOutput output;
  uint32_t last_source_line = 0;
  // The differences of the newest mapping entry, against which place and replace test whether
  // another is needed.
  int32_t line_difference = 0, column_difference = 0;
  std::vector<Buffered> tokens;
  // Index of the next token to match; those before it are already written.
  std::size_t first = 0;
  tPosition previous_end;  // of the token read last, for the white-space flag
  std::vector<Mapping> mapping;
  std::size_t cursor = 0;  // 0: mapping off; else index of the current entry + 1
  bool closed = false;     // the sentinel is in the table
};

Pass& pass() {
  static Pass p;
  return p;
}

[[noreturn]] void replacing_fatal(const char* text) {
  report_text(text, kFatal, Attribute.Position, MessageInfo::of_text("Scanner"));
  leave_module(Module::Scanner);
}

void remove_temporary() {
  Pass& p = pass();
  if (p.out) std::fclose(p.out);
  p.out = nullptr;
  // The path doubles as the mark that a temporary file exists, so it is cleared for BeginReplacing
  // to accept a new region.
  if (!p.temporary.empty()) ::unlink(p.temporary.c_str());
  p.temporary.clear();
}

// --- reading the region -------------------------------------------------

Buffered read_token() {
  Pass& p = pass();
  Buffered b;
  b.code = scan::raw_token();
  b.attribute = Attribute;
  const tPosition& at = b.attribute.Position;
  // An end position names the token's last column: after a token ending in column 10, one starting
  // in column 11 touches it and one in column 12 does not.
  b.white = !(at.File == p.previous_end.File && at.Line == p.previous_end.Line &&
              at.Column == p.previous_end.Column + 1);
  p.previous_end = b.attribute.EndPosition;
  return b;
}

// The token at index i of the buffer, reading more as needed.
const Buffered& token_at(std::size_t i) {
  // The reference lasts until the buffer next grows or is cleared, so do not keep it across
  // another call.
  Pass& p = pass();
  while (p.tokens.size() <= i) {
    // Nothing is read beyond the end token; higher indexes give that token again.
    if (!p.tokens.empty() && (p.tokens.back().code <= 0)) return p.tokens.back();
    // Tokens already written count too, as the buffer is emptied only when all of it is used up.
    if (p.tokens.size() >= kMaxReplacingTokens)
      replacing_fatal("Scanner: REPLACING pattern too long");
    p.tokens.push_back(read_token());
  }
  return p.tokens[i];
}

bool is_integer(int code) {
  return code == tUnsignedInteger || code == tPlusInteger || code == tMinusInteger ||
         code == tLevelNumber;
}
bool is_name(int code) { return code == tName || code == tNameInAreaA || code == tParagraphName; }

// The text of a token as the matching of LEADING and TRAILING sees it.
std::string token_text(const Buffered& b) {
  if (is_name(b.code)) return std::string(ident_text(b.attribute.value1));
  if (is_integer(b.code)) return std::string(string_text(b.attribute.value1));
  if (b.code == tReal || b.code == tString) return std::string(string_text(b.attribute.value2));
  return std::string(TokenName(b.code));
}

std::string element_text(Tree item) {
  if (auto* n = as<n_name>(item, k_name)) return std::string(ident_text(n->ident));
  if (auto* i = as<n_integer>(item, k_integer)) return std::string(string_text(i->spelling));
  if (auto* r = as<n_real>(item, k_real)) return std::string(string_text(r->spelling));
  if (auto* s = as<n_string>(item, k_string)) return std::string(string_text(s->value));
  if (auto* t = as<n_pseudo_text>(item, k_pseudo_text)) return std::string(string_text(t->text));
  return {};
}

// Drops the first and last character; a text shorter than two characters becomes empty.
std::string without_delimiters(const std::string& s) {
  return s.size() >= 2 ? s.substr(1, s.size() - 2) : std::string();
}

bool ordinary_match(Tree item, const Buffered& b) {
  const int code = b.code;
  if (auto* n = as<n_name>(item, k_name)) {
    if (is_name(code)) return b.attribute.value1 == n->ident;
    // An element such as 01 may be held as a name while the scanner delivers a number, so the
    // spellings are compared.
    if (code == tUnsignedInteger || code == tLevelNumber)
      return string_text(b.attribute.value1) == ident_text(n->ident);
    // A name element that spells a keyword matches the keyword's token.
    const int keyword = keyword_token(n->ident);
    return keyword != 0 && keyword == code;
  }
  if (is_type(item, k_integer)) return is_integer(code) && token_text(b) == element_text(item);
  if (is_type(item, k_real)) return code == tReal && token_text(b) == element_text(item);
  if (is_type(item, k_string)) {
    if (code == tString) return token_text(b) == element_text(item);
    // A literal also matches a name equal to its content: "ABC" in quotes matches the name ABC.
    return code == tName &&
           std::string(ident_text(b.attribute.value1)) == without_delimiters(element_text(item));
  }
  if (is_type(item, k_pseudo_text)) {
    const std::string text = element_text(item);
    if (code == tIllegalCharacter) return text == std::string(1, b.attribute.character);
    if (code > tLastKeyword || code == tPeriod) return text == TokenName(code);
  }
  return false;
}

// LEADING (prefix) and TRAILING (suffix) matching; the matched length.
std::size_t partial_match(Tree item, const Buffered& b, bool leading) {
  std::string text = element_text(item);
  // Delimiters take part only when the token is a literal as well.
  if (is_type(item, k_string) && b.code != tString) text = without_delimiters(text);
  const std::string target = token_text(b);
  // 0 means no match, so an empty text must not count as a hit. Leading "AB" on "AB-X" gives 2,
  // trailing "X" on it gives 1.
  if (text.empty() || text.size() > target.size()) return 0;
  const bool hit = leading ? target.compare(0, text.size(), text) == 0
                           : target.compare(target.size() - text.size(), text.size(), text) == 0;
  return hit ? text.size() : 0;
}

// Tokens matched by a clause from index start (0: none); matched is the
// length a LEADING or TRAILING clause matched in the last token.
std::size_t match_clause(const n_copy_replacing* clause, std::size_t start, std::size_t& matched) {
  std::size_t i = start;
  bool first = true;
  for (Tree e = clause->from; is_type(e, k_expression); e = list_next(e)) {
    // Commas and tLow tokens are passed over but stay in the returned count, so a match replaces
    // them too. They also count as a gap before the next element.
    bool separator = false;
    while (token_at(i).code == tComma || token_at(i).code == tLow) {
      separator = true;
      ++i;
    }
    const Buffered& b = token_at(i);
    if (b.code <= 0) return 0;
    auto* word = as<n_expression_word>(e, k_expression_word);
    // From the second element on, spacing must agree as well: an element marked kWhiteSpaceMark
    // needs a gap before its token, another word must touch the token before it.
    if (!first && word && (b.white || separator) != (word->word == kWhiteSpaceMark)) return 0;
    Tree item = static_cast<n_expression*>(e)->item;
    // Mode 0 compares whole tokens, mode 86 the front of a token, other modes its end.
    if (clause->mode == 0) {
      if (!ordinary_match(item, b)) return 0;
    } else {
      matched = partial_match(item, b, clause->mode == 86);
      if (matched == 0) return 0;
    }
    first = false;
    ++i;
  }
  return first ? 0 : i - start;
}

// --- writing the temporary file -----------------------------------------

void add_mapping(uint32_t out_line, uint16_t out_column, tIdent file, int32_t dl, int32_t dc) {
  Pass& p = pass();
  if (p.mapping.size() >= kMaxMappingEntries) replacing_fatal("Scanner: DeltaBuffer overrun");
  p.mapping.push_back({out_line, out_column, file, dl, dc});
  // Kept in step with the entry just added, since the next token is tested against them.
  p.line_difference = dl;
  p.column_difference = dc;
}

// Moves the output to the token's place and records where it came from.
void place(const Buffered& b) {
  Pass& p = pass();
  ReplacementOutput& o = p.output;
  const tPosition at = b.attribute.Position;
  // Written before any alignment, so two tokens stay apart even where the output has already
  // passed the source column.
  if (b.white) o.write(" ");
  if (p.mapping.empty() || at.File != p.mapping.back().file) p.last_source_line = 0;
  if (at.Line != p.last_source_line && o.line > at.Line) {
    o.write("\n");
    p.last_source_line = at.Line;
  }
  while (o.line < at.Line) o.write("\n");
  while (o.column < at.Column) o.write(" ");
  const tIdent last_file = p.mapping.empty() ? no_ident : p.mapping.back().file;
  // An entry is added only where the present differences no longer lead to the token's source
  // position, so a run of evenly shifted tokens shares one. Output 13:5 for source 10:8 records -3
  // and +3.
  if (static_cast<int64_t>(o.line) + p.line_difference != at.Line ||
      static_cast<int64_t>(o.column) + p.column_difference != at.Column || last_file != at.File)
    add_mapping(o.line, o.column, at.File,
                static_cast<int32_t>(at.Line) - static_cast<int32_t>(o.line),
                static_cast<int32_t>(at.Column) - static_cast<int32_t>(o.column));
}

void write_token_text(const Buffered& b) {
  ReplacementOutput& o = pass().output;
  const tScanAttribute& a = b.attribute;
  switch (b.code) {
    case tName:
    case tNameInAreaA:
    case tParagraphName:
      // Written from value2, while matching compares value1.
      o.write(ident_text(a.value2));
      return;
    case tUnsignedInteger:
    case tPlusInteger:
    case tMinusInteger:
    case tLevelNumber:
    case t66:
    case t77:
    case t78:
    case t88:
    case tPseudoText:
      o.write(string_text(a.value1));
      return;
    case tReal:
    case tString:
      o.write(string_text(a.value2));
      return;
    case tIllegalCharacter:
      o.write(std::string(1, a.character));
      return;
    case tLow:
      o.write(";");
      return;
    case tInclure:
      // The asterisk has to land in column 7: a line end and six blanks lead there.
      if (o.column != 7) o.write("\n      ");
      o.write("*INCLURE");
      return;
    case tExecute:
      o.write("EXEC ");
      o.write(ident_text(a.value1));
      for (Tree line = a.lines; is_type(line, k_text); line = list_next(line)) {
        std::string_view text = string_text(static_cast<n_text*>(line)->content);
        // The block's text begins with the mark of its place; the scan makes it anew.
        if (line == a.lines && !text.empty() && text[0] == '%') {
          // Without a second mark the text is kept whole; "%x%ABC" leaves "ABC".
          const std::size_t end = text.find('%', 1);
          if (end != std::string_view::npos) text.remove_prefix(end + 1);
        }
        o.write(text);
      }
      o.write("END-EXEC");
      return;
    default:
      break;
  }
  if (b.code >= tFirstKeyword && b.code <= tLastKeyword)
    o.write(ident_text(a.value1));
  else
    o.write(TokenName(b.code));
}

void copy_token(const Buffered& b) {
  place(b);
  write_token_text(b);
}

void write_operand(Tree operand) {
  // The literal's content is joined to the rest of a word, so its delimiters must go.
  if (auto* s = as<n_string>(operand, k_string)) {
    pass().output.write(without_delimiters(std::string(string_text(s->value))));
    return;
  }
  WriteReplacementText(pass().output, operand);
}

// Writes the replacement for count tokens from start. For a partial match the unmatched rest of
// the last token is kept: leading OLD replaced by NEW in OLD-NAME has matched 3 and writes NEW,
// then -NAME.
void replace(const n_copy_replacing* clause, std::size_t start, std::size_t count,
             std::size_t matched) {
  Pass& p = pass();
  const Buffered& first = p.tokens[start];
  place(first);
  const Buffered& last = p.tokens[start + count - 1];
  if (clause->mode == 0) {
    WriteReplacementText(p.output, clause->to);
  } else {
    const std::string text = token_text(last);
    if (clause->mode == 86) {
      write_operand(clause->to);
      p.output.write(text.substr(matched));
    } else {
      p.output.write(text.substr(0, text.size() - matched));
      write_operand(clause->to);
    }
  }
  const tPosition end = last.attribute.EndPosition;
  ReplacementOutput& o = p.output;
  // The output column is that of the next character, so one less is the last one written,
  // comparable with an end position. If source columns 8 to 10 become output columns 8 to 12, an
  // entry at column 12 with difference -2 maps the end back to 10, and later tokens on the line
  // keep that shift.
  const int64_t column = static_cast<int64_t>(o.column) - 1;
  if (static_cast<int64_t>(o.line) + p.line_difference != end.Line ||
      column + p.column_difference != end.Column)
    add_mapping(o.line, static_cast<uint16_t>(column), end.File,
                static_cast<int32_t>(end.Line) - static_cast<int32_t>(o.line),
                static_cast<int32_t>(end.Column - column));
}

void close_mapping() {
  Pass& p = pass();
  // A copied member's region is closed by EndReplacing and then reaches this again from
  // end_region; a second sentinel must not be added.
  if (p.closed) return;
  // The sentinel lies behind the positions of the output, so the search for the next entry stops
  // before the table ends.
  p.mapping.push_back({999999, 65535, no_ident, 0, 0});
  p.closed = true;
  // Selects the first entry and thereby turns the mapping on.
  p.cursor = 1;
  // No open member has level 0, so LeaveIncludeLevel no longer takes a closing level for the end
  // of the region.
  p.level = 0;
  p.reading_temporary = true;
}

void end_region() {
  Pass& p = pass();
  p.active = false;
  set_replacing_pass_active(false);
  close_mapping();
  p.output.write("\n");
  // Buffered output can fail as late as the flush; without the test a truncated file would be read
  // as the region.
  if (std::fflush(p.out) != 0 || std::ferror(p.out))
    replacing_fatal("Scanner: cannot write the REPLACING file");
  std::fclose(p.out);
  p.out = nullptr;
  p.tokens.clear();
  p.first = 0;
  PushInputFile(p.temporary);
  // Has to come before EnterIncludeLevel, which saves the current chain head and moves to the next
  // level.
  restore_chain_of_level_above();
  EnterIncludeLevel(p.replaced_file);
  // Taken after entering, so it is the level at which the temporary file itself is read.
  p.temporary_level = include_level();
  // EndReplacing takes this raise back when the file's level ends.
  set_line_limit(line_limit() + kReplacingLineRaise);
}

}  // namespace

void start_replacing() {
  // Goes first, as a fresh Pass would forget the path of a temporary file still on disk.
  stop_replacing();
  pass() = Pass{};
}

uint32_t replacing_level() { return pass().level; }

void BeginReplacing(tIdent file, Tree list, bool for_copy) {
  Pass& p = pass();
  if (p.active || p.reading_temporary || !p.temporary.empty()) {
    // An error, not a restriction: going on would leave the inner member's
    // names unreplaced in definitions that look complete.
    report_text("can not handle nested REPLACING", kError, Attribute.Position);
    return;
  }
  const char* dir = std::getenv("TMPDIR");
  std::string path = std::string(dir && *dir ? dir : "/tmp") + "/vobfcbl_replacing_XXXXXX";
  // mkstemp fills in the X's within path itself, so the name is usable only after this call.
  const int fd = ::mkstemp(path.data());
  if (fd < 0) replacing_fatal("Scanner: cannot create the REPLACING file");
  p.out = ::fdopen(fd, "w");
  if (!p.out) {
    ::close(fd);
    ::unlink(path.c_str());
    replacing_fatal("Scanner: cannot create the REPLACING file");
  }
  // Stored once the stream is open; the failure branch above removes the file on its own.
  p.temporary = path;
  p.active = true;
  set_replacing_pass_active(true);
  p.level = for_copy ? include_level() : 1;
  p.reading_temporary = false;
  p.closed = false;
  p.list = list;
  p.replaced_file = file;
  p.output = ReplacementOutput{p.out};
  p.last_source_line = 0;
  p.line_difference = p.column_difference = 0;
  p.tokens.clear();
  p.first = 0;
  // The first token of the region must not be measured against one from an earlier region.
  p.previous_end = no_position;
  p.mapping.clear();
  // This entry covers the output from its first character, so a lookup has an entry to use even
  // when no token was moved.
  p.mapping.push_back({1, 1, file, 0, 0});
  // Mapping stays off while the region's own source is being read.
  p.cursor = 0;
}

void EndReplacing() {
  Pass& p = pass();
  // The region's input has ended, but tokens may still wait in the buffer. The pass therefore
  // stays active until run_replacing_pass meets the end token and calls end_region.
  if (p.active && include_level() == p.level) {
    close_mapping();
    return;
  }
  // A member copied by the replaced text ends inside the temporary file; the
  // file is done only when its own level ends, else a REPLACE in that member
  // could start a pass over text that copies the member again, for ever.
  if (p.reading_temporary && !p.active && include_level() == p.temporary_level) {
    set_line_limit(line_limit() - kReplacingLineRaise);
    p.replaced_file = no_ident;
    p.cursor = 0;
    p.reading_temporary = false;
    remove_temporary();
  }
}

void run_replacing_pass() {
  Pass& p = pass();
  while (p.active) {
    const Buffered& b = token_at(p.first);
    if (b.code <= 0) {
      end_region();
      return;
    }
    bool replaced = false;
    // Clauses are tried in list order and the first match wins. Its tokens are then skipped and
    // the text written for them is not matched again in this pass.
    for (Tree c = p.list; is_type(c, k_copy_replacing); c = list_next(c)) {
      auto* clause = static_cast<n_copy_replacing*>(c);
      std::size_t matched = 0;
      if (const std::size_t count = match_clause(clause, p.first, matched)) {
        replace(clause, p.first, count, matched);
        p.first += count;
        replaced = true;
        break;
      }
    }
    // With no match a single token is copied; those read ahead for the attempt stay buffered and
    // are tried from the next position.
    if (!replaced) copy_token(p.tokens[p.first++]);
    if (p.first >= p.tokens.size()) {
      p.tokens.clear();
      p.first = 0;
    }
  }
}

// Tokens of members copied by the replaced text keep their own positions.
bool mapping_active() {
  const Pass& p = pass();
  return p.cursor != 0 && !p.active && include_level() == p.temporary_level;
}

void map_replaced_position(tPosition& position) {
  Pass& p = pass();
  if (p.cursor == 0) return;
  // True when a position lies ahead of an entry's start, so a position exactly at the start
  // already belongs to that entry.
  auto before = [](const tPosition& pos, const Mapping& m) {
    return pos.Line < m.out_line || (pos.Line == m.out_line && pos.Column < m.out_column);
  };
  while (p.cursor < p.mapping.size() && !before(position, p.mapping[p.cursor])) ++p.cursor;
  // Reached when a position lies at or behind the sentinel.
  if (p.cursor >= p.mapping.size()) {
    report_text("Scanner: DeltaBuffer overrun", kFatal, position);
    leave_module(Module::Scanner);
  }
  // The cursor only moves forward here, so positions must be passed in ascending order. With
  // entries at 1:1 and 5:12, position 5:11 uses the first and 5:12 the second.
  const Mapping& m = p.mapping[p.cursor - 1];
  position.Line = static_cast<uint32_t>(static_cast<int64_t>(position.Line) + m.line_difference);
  position.Column =
      static_cast<uint16_t>(static_cast<int64_t>(position.Column) + m.column_difference);
  position.File = m.file;
}

// Switches the pass and the mapping off while parse_directive runs, so the statement's tokens are
// read without replacement and with their positions as they stand. Afterwards the values saved at
// the start are put back.
int RunStatementParser(int code) {
  Pass& p = pass();
  const bool active = p.active;
  const std::size_t cursor = p.cursor;
  p.active = false;
  set_replacing_pass_active(false);
  p.cursor = 0;
  const int result = parse_directive(code);
  p.active = active;
  set_replacing_pass_active(active);
  p.cursor = cursor;
  return result;
}

void stop_replacing() {
  Pass& p = pass();
  // Closes and deletes a file left by an unfinished region; without one it does nothing.
  remove_temporary();
  p.active = false;
  p.reading_temporary = false;
  p.cursor = 0;
  set_replacing_pass_active(false);
}

}  // namespace vobcbl
