/*
 * Turns buffered source text into tokens: NextToken hands out one per call and leaves its values
 * and positions in the global Attribute. The work runs through a loop that resets Attribute, tries
 * the rules for a line start, then the rules of the current mode, until something other than
 * kScanOn comes back. The mode, the picture flag and the pending comments live in one shared
 * State, which the scan functions and the Enter and Leave functions change between tokens.
 * StartScanner must run first, because it sets up the reader, the include levels and the replacing
 * pass on which the loop depends.
 */
#include "source/scanner.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "directive/directive_parser.h"
#include "names/keyword_table.h"
#include "names/terminals.h"
#include "oslayer/c_locale.h"
#include "source/include_levels.h"
#include "source/replacing.h"
#include "source/scanner_state.h"
#include "source/source_reader.h"
#include "support/idents.h"
#include "support/messages.h"
#include "support/string_memory.h"

namespace vobcbl {

// Holds the values of the latest token only. The loop in scan_token clears it before each attempt,
// so a caller copies what it needs before asking for the next token.
tScanAttribute Attribute;

namespace scan {

State& state() {
  static State s;
  return s;
}

// Only one earlier mode is remembered. A second select before restore_previous overwrites it, so
// selected modes cannot be nested deeper than one.
void select(Mode mode) {
  State& s = state();
  s.previous = s.mode;
  s.mode = mode;
}

// The swap keeps the mode being left in previous, so two calls in a row cancel each other out.
void restore_previous() {
  State& s = state();
  std::swap(s.mode, s.previous);
}

// Consumes nothing. The result is shorter than length when the input ends first, so callers that
// compare it with a word simply fail to match there.
std::string peek_text(std::size_t length) {
  std::string text;
  for (std::size_t k = 0; k < length && at(k) >= 0; ++k) text += static_cast<char>(at(k));
  return text;
}

// Only the input is folded, so word must be given in upper case. No word boundary is tested:
// "INCLUDED" matches "INCLUDE", and callers that care look at the character after the match.
bool looking_at(std::size_t k, const char* word) {
  for (std::size_t i = 0; word[i]; ++i)
    if (upper(at(k + i)) != word[i]) return false;
  return true;
}

// Moves over text while keeping line and column right: each newline starts a new line and each tab
// goes to its stop. Text that may hold either has to pass through here and not through advance
// alone. Asking for more than is left stops at the end of input.
void consume(std::size_t n) {
  for (std::size_t i = 0; i < n; ++i) {
    const int c = at(0);
    if (c < 0) return;
    advance(1);
    if (c == '\n')
      new_line();
    else if (c == '\t')
      tab_stop();
  }
}

// Gives the form in which words are compared and looked up: "my_Name" becomes "MY-NAME". The cast
// to unsigned char keeps bytes above 127 from reaching upper as negative numbers.
std::string normalised(const std::string& spelling) {
  std::string out = spelling;
  for (char& c : out) c = c == '_' ? '-' : static_cast<char>(upper(static_cast<unsigned char>(c)));
  return out;
}

void add_comment(const std::string& text, uint32_t line) {
  State& s = state();
  s.comments = make_text(s.comments, current_file(), static_cast<int32_t>(line), put_string(text));
}

// Text beyond the limit is dropped without a message: with 5 characters held and a limit of 8,
// "abcdef" adds "abc". The early return also keeps the unsigned subtraction from wrapping.
void append_bounded(std::string& text, const std::string& more, std::size_t limit) {
  if (text.size() >= limit) return;
  text.append(more, 0, limit - text.size());
}

// Goes back to Normal mode with empty buffers as well as reporting the end. The positions are
// no_position, which is why NextToken does not map them for tEOF.
int end_of_input() {
  ResetScanner();
  Attribute = tScanAttribute{};
  Attribute.Position = Attribute.EndPosition = no_position;
  return tEOF;
}

namespace {

// These characters become tIllegalCharacter for the parser to judge. Others that no rule accepts
// are reported and skipped at the end of scan_normal.
constexpr const char* kIllegal = "!#%?[\\]^{|}~`@";

// Length of a run of characters the test accepts, from offset k.
template <class Test>
std::size_t run(std::size_t k, Test test) {
  // The end of input shows as a negative value, and the loop has no other stop. A test that
  // accepts by exclusion, such as "not a newline", must therefore also demand d >= 0.
  std::size_t n = 0;
  while (test(at(k + n))) ++n;
  return n;
}

// A word: word characters and hyphens, beginning and ending with a word
// character, with a letter, "_" or "$" in it; 0 when there is none.
std::size_t word_length(std::size_t k) {
  // Looks ahead without consuming. "1-A-" gives 3, since the last hyphen is cut off, and "12-34"
  // gives 0, which leaves it to paragraph_length.
  if (!is_word_char(at(k))) return 0;
  std::size_t n = run(k, [](int c) { return is_word_char(c) || c == '-'; });
  while (n > 0 && at(k + n - 1) == '-') --n;
  for (std::size_t i = 0; i < n; ++i) {
    const int c = at(k + i);
    if (is_letter(c) || c == '_' || c == '$') return n;
  }
  return 0;
}

// Digits and hyphens, beginning and ending with a digit, with a hyphen.
std::size_t paragraph_length(std::size_t k) {
  // "100-20-" gives 6, while "100" gives 0 because a plain number has no hyphen inside.
  if (!is_digit(at(k))) return 0;
  std::size_t n = run(k, [](int c) { return is_digit(c) || c == '-'; });
  while (n > 0 && at(k + n - 1) == '-') --n;
  for (std::size_t i = 0; i < n; ++i)
    if (at(k + i) == '-') return n;
  return 0;
}

// Optional sign, optional digits, "." or ",", digits, optional exponent.
std::size_t decimal_length(std::size_t k) {
  // "+1,5E-3" gives 7. "345." gives 0, so its period stays a token of its own.
  std::size_t n = 0;
  if (at(k) == '+' || at(k) == '-') ++n;
  n += run(k + n, is_digit);
  if (at(k + n) != '.' && at(k + n) != ',') return 0;
  ++n;
  const std::size_t fraction = run(k + n, is_digit);
  if (fraction == 0) return 0;
  n += fraction;
  // An E without digits after it is not part of the number: "1.5E" gives 3 and the E is left in
  // the input.
  if (upper(at(k + n)) == 'E') {
    std::size_t e = 1;
    if (at(k + n + e) == '+' || at(k + n + e) == '-') ++e;
    const std::size_t digits = run(k + n + e, is_digit);
    if (digits > 0) n += e + digits;
  }
  return n;
}

// Clamping after every digit keeps the 64-bit product from overflowing however long the text is:
// "99999999999" gives 2147483647. Characters other than digits are passed over, and a minus makes
// the result negative.
int32_t saturated_value(const std::string& text) {
  int64_t value = 0;
  bool negative = false;
  for (char c : text) {
    if (c == '-') negative = true;
    if (!is_digit(c)) continue;
    value = value * 10 + (c - '0');
    if (value > INT32_MAX) value = INT32_MAX;
  }
  return static_cast<int32_t>(negative ? -value : value);
}

// The text is kept in value1 because the number alone loses leading zeros and anything beyond the
// clamp. A negative value is stored in its unsigned form, so "-3" puts 4294967293 in value2. With
// level_test, "05" is a tLevelNumber and "50" a tUnsignedInteger.
int integer_token(const std::string& text, bool level_test) {
  const int32_t value = saturated_value(text);
  Attribute.value1 = put_string(text);
  Attribute.value2 = static_cast<uint32_t>(value);
  if (text[0] == '+') return tPlusInteger;
  if (text[0] == '-') return tMinusInteger;
  if (level_test && value >= 1 && value <= 49) {
    Attribute.level_shift = level_shift();
    return tLevelNumber;
  }
  return tUnsignedInteger;
}

// Numbers in normal mode: exactly 66, 77, 78 and 88 have tokens of their
// own outside the COPY statement.
int digits_token(const std::string& text) {
  if (state().mode != Mode::CopyStatement && text.size() == 2) {
    // The order must match the token codes, since t66 + i relies on the four being consecutive.
    // The test on two characters keeps "066" an ordinary integer.
    static const char* const special[] = {"66", "77", "78", "88"};
    for (int i = 0; i < 4; ++i)
      if (text == special[i]) {
        Attribute.value1 = put_string(text);
        return t66 + i;
      }
  }
  return integer_token(text, true);
}

// Classifies a decimal number (the text is consumed by the caller only up
// to the length returned through taken).
int numeric_literal(const std::string& text, std::size_t& taken) {
  // The text must contain a separator, which the callers check beforehand. A period makes the
  // whole text a real number, while a comma ends the number before it: "12,5" gives the integer 12
  // with taken 2, and ",5" is scanned afterwards.
  const std::size_t sep = text.find_first_of(".,");
  if (text[sep] == '.') {
    taken = text.size();
    std::string value = text;
    errno = 0;
    char* end = nullptr;
    osl::cStrtod(value.c_str(), &end);
    // Text joined from continuation lines can have a form that the conversion reads only in part,
    // such as "1.5E+". It is reported but still returned as tReal, so parsing goes on.
    if (end != value.c_str() + value.size())
      report_text("error in real number", kError, Attribute.Position, MessageInfo::of_text(text));
    Attribute.value1 = Attribute.value2 = put_string(text);
    return tReal;
  }
  // Nothing but a sign or nothing at all stands before the comma, so there is no integer to
  // return. "+,5" gives tPlus and ",5" just its comma, each with taken 1.
  if (sep <= 1 && (text[0] == '+' || text[0] == '-' || text[0] == '.' || text[0] == ',')) {
    taken = 1;
    if (text[0] == '+') return tPlus;
    if (text[0] == '-') return tMinus;
    if (text[0] == '.') return tPeriod;
    return (replacing_pass_active() || state().picture_flag) ? tComma : kScanOn;
  }
  taken = sep;
  return integer_token(text.substr(0, sep), false);
}

// value1 is the folded name used for comparison and value2 the name as it was written.
void name_values(const std::string& spelling) {
  Attribute.value1 = make_ident(normalised(spelling));
  Attribute.value2 = make_ident(spelling);
}

// For these keywords word_token also passes on the written form. For the others value2 is 0, so a
// parser rule that needs the spelling of a further keyword requires an entry here. The bare
// numbers depend on the token numbering.
bool keeps_spelling(int token) {
  switch (token) {
    case kwALL:
    case 70 /* DB */:
    case kwFUNCTION:
    case kwIN:
    case kwLENGTH:
    case kwOF:
    case 186 /* PAGE */:
    case 235 /* STANDARD-1 */:
      return true;
    default:
      return false;
  }
}

// The lookup uses the folded form, so case and underscores do not matter. Code 0 means that the
// word is no keyword, and it becomes a tName.
int word_token(const std::string& spelling) {
  const tIdent id = make_ident(normalised(spelling));
  const int token = keyword_token(id);
  if (token == 0) {
    name_values(spelling);
    return tName;
  }
  Attribute.value1 = id;
  Attribute.value2 = keeps_spelling(token) ? make_ident(spelling) : 0;
  return token;
}

bool active(const char* word) { return keyword_active(make_ident(word)); }

bool white_or_end(int c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c < 0; }

// Fixed format: a token that ends its line (only blanks after it) and is
// followed by a continuation line is continued there. Collects the pieces
// into text; returns whether it did.
template <class PieceLength>
bool continue_token(std::string& text, PieceLength piece_length) {
  // Free format has no continuation lines. In fixed format "CUS" at the end of a line and "-
  // TOMER" on the next give "CUSTOMER". The loop lets a token run over several lines, and each
  // turn consumes at least the newline and the hyphen, so it ends. Text past kMaxTokenText is
  // consumed but not kept.
  if (free_format()) return false;
  bool continued = false;
  for (;;) {
    std::size_t k = run(0, [](int c) { return c == ' '; });
    if (at(k) != '\n' || at(k + 1) != '-') return continued;
    consume(k + 2);
    while (is_white(at(0))) consume(1);
    const std::size_t n = piece_length();
    append_bounded(text, peek_text(n), kMaxTokenText);
    consume(n);
    continued = true;
  }
}

bool paragraph_char(int c) { return is_digit(c) || c == '-'; }
bool word_char(int c) { return is_word_char(c) || c == '-'; }
std::size_t paragraph_piece() { return run(0, paragraph_char); }
std::size_t word_piece() { return run(0, word_char); }
// A separator without a digit after it ends the number: in "345." the
// period closes the entry.
std::size_t number_piece() {
  for (std::size_t n = 0;; ++n) {
    const int c = at(n);
    if (c == '.' || c == ',') {
      if (!is_digit(at(n + 1))) return n;
    } else if (!is_digit(c) && upper(c) != 'E' && c != '+' && c != '-') {
      return n;
    }
  }
}

// A word of the source in normal mode, with the words that act specially.
int scan_word(std::size_t length) {
  std::string spelling = peek_text(length);
  if (replacing_pass_active() && state().mode != Mode::CopyStatement) {
    // REPLACE is returned before anything is consumed, so that the text is still there for the
    // reading after the region. COPY is consumed first, because the nested parser starts with the
    // token code and reads only what follows.
    const std::string word = normalised(spelling);
    // REPLACE ends the region and is read again after it.
    if (word == "REPLACE") return kRegionEnd;
    if (word == "COPY" || word == "INCLUDE") {
      consume(length);
      const int code = RunStatementParser(kwCOPY);
      // The nested parser has left its own end position in Attribute; the flag stops raw_token
      // from overwriting it.
      state().end_position_set = true;
      return code == 0 ? end_of_input() : code;
    }
  }
  consume(length);
  // The pieces are joined before the tests below, so a special word split over two lines is still
  // recognised.
  const bool continued = continue_token(spelling, word_piece);
  const std::string word = normalised(spelling);
  const bool copy_mode = state().mode == Mode::CopyStatement;
  if (!copy_mode) {
    if (word == "NOTE" && active("NOTE")) {
      scan_note();
      return kScanOn;
    }
    // The listing words act only while they are active keywords; otherwise they go on to
    // word_token like other words. A period directly after one is swallowed, as it would reach the
    // parser as a stray tPeriod.
    if ((word == "SKIP1" || word == "SKIP2" || word == "SKIP3" || word == "EJECT") &&
        active(word.c_str())) {
      if (at(0) == '.') consume(1);
      return kScanOn;
    }
    if (word == "TITLE" && active("TITLE") && white_or_end(at(0))) {
      skip_rest_of_line();
      return kScanOn;
    }
    if (word == "PIC" || word == "PICTURE") {
      Attribute.value1 = make_ident(word);
      Attribute.value2 = 0;
      // A running pass stays in its mode and sees the picture as ordinary tokens. Otherwise the
      // Picture mode takes over with the next call and handles an optional IS before the string.
      if (continued)
        state().picture_flag = true;
      else if (!replacing_pass_active())
        select(Mode::Picture);
      return kwPICTURE;
    }
    // Both spellings give the same token and the same name, so the parser cannot tell INCLUDE from
    // COPY.
    if (word == "COPY" || word == "INCLUDE") {
      Attribute.value1 = make_ident("COPY");
      Attribute.value2 = 0;
      return kwCOPY;
    }
    if (word == "REPLACE") {
      Attribute.value1 = make_ident(word);
      Attribute.value2 = 0;
      return kwREPLACE;
    }
    // The name that follows may need the prefix of the include level, so the mode for exactly one
    // word is set before the token is returned.
    if (word == "REDEFINES") {
      Attribute.value1 = Attribute.value2 = make_ident(spelling);
      EnterRedefinesPrefixMode();
      return kwREDEFINES;
    }
  }
  return word_token(spelling);
}

// Whether the text from offset k is only blanks up to its line end and the
// next line is a continuation line (fixed format).
bool continues_at(std::size_t k) {
  if (free_format()) return false;
  k += run(k, [](int c) { return c == ' '; });
  return at(k) == '\n' && at(k + 1) == '-';
}

// A number, hyphenated number or word that begins with a digit or sign.
int scan_number() {
  // The longest reading wins, measured before anything is consumed. "12AB" is a word, "100-20" a
  // paragraph name, "1.5" a decimal and "12" plain digits. After a sign only the two numeric
  // readings are possible, and digits then includes the sign.
  const std::size_t sign = (at(0) == '+' || at(0) == '-') ? 1 : 0;
  const std::size_t digits = sign + run(sign, is_digit);
  const std::size_t decimal = state().mode == Mode::PictureString ? 0 : decimal_length(0);
  const std::size_t paragraph = sign ? 0 : paragraph_length(0);
  const std::size_t word = sign ? 0 : word_length(0);
  if (word > digits && word > decimal && word > paragraph) return scan_word(word);
  if (paragraph > digits && paragraph >= decimal) {
    std::string text = peek_text(paragraph);
    consume(paragraph);
    continue_token(text, paragraph_piece);
    Attribute.value1 = Attribute.value2 = make_ident(text);
    return tParagraphName;
  }
  if (state().mode == Mode::PictureString) {
    // Inside a picture a separator and digits begin a literal of their own.
    const std::string text = peek_text(digits);
    consume(digits);
    // "9.99" in a picture gives the integer 9 here and then the real number .99 from
    // scan_picture_string. Without a separator the usual number tokens apply, so the 10 in "X(10)"
    // arrives as a tLevelNumber.
    const bool before_separator = (at(0) == '.' || at(0) == ',') && is_digit(at(1));
    return sign || before_separator ? integer_token(text, false) : digits_token(text);
  }
  const std::size_t length = decimal > digits ? decimal : digits;
  std::string text = peek_text(length);
  // The kind can be decided only once the pieces are joined: "12" continued by ".5" is the real
  // number 12.5, although the first line alone looks like an integer.
  if (continues_at(length)) {
    consume(length);
    continue_token(text, number_piece);
    if (text.find_first_of(".,") == std::string::npos)
      return sign ? integer_token(text, false) : digits_token(text);
    std::size_t taken = 0;
    const int token = numeric_literal(text, taken);
    return token;
  }
  if (decimal > digits) {
    std::size_t taken = 0;
    const int token = numeric_literal(text, taken);
    // Only the part that numeric_literal used is consumed; for "12,5" the comma and the 5 stay for
    // the following calls.
    consume(taken);
    return token;
  }
  consume(length);
  return sign ? integer_token(text, false) : digits_token(text);
}

// "=" followed by an apostrophe, hex digits and an apostrophe; X or x, a
// delimiter, hex digits and the same delimiter; N or G, a delimiter, other
// characters and the delimiter. 0 when none matches.
std::size_t special_literal_length() {
  // The length covers the prefix and both delimiters: X'0F' gives 5. At least one character is
  // needed between them, and 0 lets the caller try the text as a word or operator.
  const int c = at(0);
  std::size_t k = 0;
  if (c == '=' && at(1) == '\'') {
    k = 2 + run(2, is_hex);
    return k > 2 && at(k) == '\'' ? k + 1 : 0;
  }
  const int delimiter = at(1);
  if (delimiter != '\'' && delimiter != '"') return 0;
  if (c == 'X' || c == 'x') {
    k = 2 + run(2, is_hex);
    return k > 2 && at(k) == delimiter ? k + 1 : 0;
  }
  if (upper(c) == 'N' || upper(c) == 'G') {
    k = 2 + run(2, [delimiter](int d) { return d >= 0 && d != delimiter && d != '\n'; });
    return k > 2 && at(k) == delimiter ? k + 1 : 0;
  }
  return 0;
}

int operator_token() {
  struct Op {
    const char* text;
    int token;
  };
  // The first match wins, so the two-character operators must stand before their first characters.
  // With "*" ahead of "**", a power sign would come out as two stars.
  static const Op ops[] = {{"**", tPower},
                           {"<=", tLessEqual},
                           {"<>", tNotEqual},
                           {">=", tGreaterEqual},
                           {"==", tPseudoDelimiter},
                           {"&", tAmpersand},
                           {"(", tLeftParen},
                           {")", tRightParen},
                           {"*", tStar},
                           {"+", tPlus},
                           {"-", tMinus},
                           {".", tPeriod},
                           {"/", tSlash},
                           {":", tColon},
                           {"<", tLess},
                           {"=", tEqual},
                           {">", tGreater}};
  for (const Op& op : ops) {
    const std::size_t n = std::strlen(op.text);
    if (peek_text(n) == op.text) {
      consume(n);
      Attribute.value1 = Attribute.value2 = 0;
      return op.token;
    }
  }
  return -1;
}

// "EXEC" or "EXECUTE", blanks, then SQL, DLI or CICS: the length matched
// and the kind word, or 0.
std::size_t exec_length(std::size_t word, std::string& kind) {
  // Only spaces may stand between the two words; with a line break there the result is 0 and EXEC
  // is scanned as a plain word. For "EXEC SQL" the result is 8, and kind keeps the case of the
  // source.
  const std::size_t blanks = run(word, [](int c) { return c == ' '; });
  if (blanks == 0) return 0;
  for (const char* k : {"SQL", "DLI", "CICS"}) {
    if (looking_at(word + blanks, k)) {
      kind = peek_text(word + blanks + std::strlen(k)).substr(word + blanks);
      return word + blanks + std::strlen(k);
    }
  }
  return 0;
}

// Rules shared by normal and COPY-statement mode.
int scan_normal() {
  State& s = state();
  const int c = at(0);
  const bool copy_mode = s.mode == Mode::CopyStatement;
  switch (c) {
    // Semicolons and commas carry no meaning for the parser and are dropped, but a replacing pass
    // gets them as tokens because it copies the region. Inside a picture the comma counts too.
    case ';':
      consume(1);
      return replacing_pass_active() ? tLow : kScanOn;
    case ',':
      consume(1);
      return (replacing_pass_active() || s.picture_flag) ? tComma : kScanOn;
    case '\f':
    case 0x1a:
    case '\r':
    case ' ':
      consume(1);
      return kScanOn;
    case '\n':
    case '\t':
      consume(1);
      return kScanOn;
    case '\'':
    case '"':
      return scan_literal(1, static_cast<char>(c));
    default:
      break;
  }
  if (c == '*' && at(1) == '>') {
    consume(2);
    std::string text;
    // The newline is left in the input, so current_line below still gives the line of the comment.
    while (at(0) >= 0 && at(0) != '\n') {
      append_bounded(text, std::string(1, static_cast<char>(at(0))), kMaxTokenText);
      advance(1);
    }
    add_comment(text, current_line());
    return kScanOn;
  }
  if (!copy_mode && c == '*' && (looking_at(1, "CBL") || looking_at(1, "CONTROL"))) {
    // The lengths include the star. Without white space or the end of input behind the word, as in
    // "*CBLX", the star is scanned as an operator.
    const std::size_t n = looking_at(1, "CBL") ? 4 : 8;
    if (white_or_end(at(n))) {
      skip_rest_of_line();
      return kScanOn;
    }
  }
  if (c == 'Z' && (at(1) == '\'' || at(1) == '"')) return scan_literal(2, static_cast<char>(at(1)));
  if (!copy_mode && (c == '+' || c == '-')) {
    const std::size_t plus = c == '+' && at(1) == '+' ? 2 : 1;
    // One or two plus signs are accepted. INCLUDE is tested before INC, its own beginning, so that
    // the right number of characters is consumed: 9 for "++INCLUDE".
    if (c == '+' && (looking_at(plus, "INCLUDE") || looking_at(plus, "INC"))) {
      consume(plus + (looking_at(plus, "INCLUDE") ? 7 : 3));
      select(Mode::IncludeName);
      return kScanOn;
    }
  }
  // This has to come before the word rule, which would otherwise take the X of X'0F' as a name.
  if (const std::size_t n = special_literal_length()) {
    Attribute.Position = scan_position();
    const std::string text = peek_text(n);
    consume(n);
    Attribute.value1 = Attribute.value2 = put_string(text);
    return tString;
  }
  // A sign directly before a digit belongs to the number, so "A -1" gives a name and a
  // tMinusInteger, with no tMinus between them.
  if (is_digit(c) || ((c == '+' || c == '-') && is_digit(at(1))) ||
      ((c == '.' || c == ',' || c == '+' || c == '-') && decimal_length(0) > 0))
    return scan_number();
  if (copy_mode) {
    // Member names and paths are one word in the operands of COPY.
    auto copy_word_char = [](int d) {
      return is_word_char(d) || d == '-' || d == '*' || d == '+' || d == '/' || d == '<' ||
             d == '>';
    };
    std::size_t n = 0;
    // Requires at least one word character, so that operators made of the other accepted
    // characters, such as "<>", still reach operator_token.
    bool substance = false;
    for (;;) {
      const int d = at(n);
      if (copy_word_char(d)) {
        substance = substance || is_word_char(d);
        ++n;
      } else if (d == '=' && at(n + 1) != '=' && n > 0) {
        ++n;
      } else {
        break;
      }
    }
    if (substance) {
      const std::string spelling = peek_text(n);
      consume(n);
      return word_token(spelling);
    }
  } else if (is_word_char(c)) {
    const std::size_t n = word_length(0);
    if (n > 0) {
      const std::string word = normalised(peek_text(n));
      // Tested before scan_word because scan_exec takes over from the matched head. Without a
      // known kind word behind it EXEC is scanned like any other word.
      if ((word == "EXEC" || word == "EXECUTE") && active("EXEC")) {
        std::string kind;
        if (const std::size_t m = exec_length(n, kind)) return scan_exec(m, kind);
      }
      return scan_word(n);
    }
  }
  if (const int token = operator_token(); token >= 0) return token;
  if (c >= 0 && std::strchr(kIllegal, c)) {
    consume(1);
    Attribute.character = static_cast<char>(c);
    return tIllegalCharacter;
  }
  report_text("illegal character", kError, scan_position());
  consume(1);
  return kScanOn;
}

// Skips blanks and an optional IS, after which the mode stays Picture. The first other character
// starts the string and is not consumed: kScanOn sends the loop back to read it under the
// PictureString rules.
int scan_picture_start() {
  const int c = at(0);
  if (c == ' ' || c == '\t' || c == '\n' || c == '\r') {
    consume(1);
    return kScanOn;
  }
  if (looking_at(0, "IS")) {
    consume(2);
    Attribute.value1 = make_ident("IS");
    Attribute.value2 = 0;
    return kwIS;
  }
  state().picture_flag = true;
  state().mode = Mode::PictureString;
  return kScanOn;
}

// Consumes nothing, so the character that ended the picture is scanned again in Normal mode. In
// "PIC X(5)." at a line end the period first gives tEndOfPicture and then tPeriod.
int end_of_picture() {
  State& s = state();
  s.picture_flag = false;
  s.mode = Mode::Normal;
  Attribute.value1 = Attribute.value2 = 0;
  return tEndOfPicture;
}

int scan_picture_string() {
  const int c = at(0);
  // True when the current character is the last on its line and the picture goes on below. A
  // period or comma there belongs to the picture, although a line end behind it would otherwise
  // end the string.
  const bool continuation_after = continues_at(1);
  switch (c) {
    case '+':
    case '-':
      if (is_digit(at(1))) return scan_number();
      [[fallthrough]];
    case '*':
    case '/':
    case '(':
    case ')':
      return operator_token();
    case ',':
      if (continuation_after) {
        consume(1);
        return tComma;
      }
      // A comma before white space separates clauses and is no part of the picture; the same test
      // decides for the period below.
      if (white_or_end(at(1))) return end_of_picture();
      consume(1);
      return tComma;
    case '.':
      if (is_digit(at(1))) {
        const std::size_t n = decimal_length(0);
        std::size_t taken = 0;
        const std::string text = peek_text(n);
        const int token = numeric_literal(text, taken);
        consume(taken);
        return token;
      }
      if (continuation_after) {
        consume(1);
        return tPictureDot;
      }
      if (white_or_end(at(1))) return end_of_picture();
      consume(1);
      return tPictureDot;
    case '\n':
      // The string goes on after a continuation hyphen only when white space follows the hyphen.
      if (at(1) == '-' && !free_format()) {
        consume(2);
        if (is_white(at(0))) {
          while (is_white(at(0))) consume(1);
          return kScanOn;
        }
        return end_of_picture();
      }
      return end_of_picture();
    default:
      break;
  }
  if (is_digit(c)) return scan_number();
  if (is_word_char(c)) {
    const std::size_t n = word_length(0);
    if (n > 0) {
      const std::string spelling = peek_text(n);
      consume(n);
      return word_token(spelling);
    }
  }
  return end_of_picture();
}

// The mode is given back before the member is opened, so the member's text is scanned under the
// rules that held before the include line.
int scan_include_name() {
  const int c = at(0);
  if (c == ' ' || c == '\t' || c == '\f' || c == '\r' || c == '\n') {
    consume(1);
    return kScanOn;
  }
  restore_previous();
  if (!is_word_char(c)) return kScanOn;
  std::size_t n = run(0, [](int d) { return is_word_char(d) || d == '-'; });
  while (n > 0 && at(n - 1) == '-') --n;
  const tPosition position = scan_position();
  const std::string name = peek_text(n);
  consume(n);
  // The member's text follows the include line.
  skip_rest_of_line();
  // The rest of the line is consumed before OpenInclude, so reading resumes on the line below once
  // the member ends.
  if (at(0) == '\n') consume(1);
  OpenInclude(make_ident(name), position, NoTree);
  return kScanOn;
}

// Newlines are skipped like blanks, so the statement may run over several lines until its period,
// which also gives back the earlier mode.
int scan_inclure_line() {
  const int c = at(0);
  if (c == ' ' || c == '\t' || c == '\n') {
    consume(1);
    return kScanOn;
  }
  if (c == '.') {
    consume(1);
    skip_rest_of_line();
    restore_previous();
    Attribute.value1 = Attribute.value2 = 0;
    return tPeriod;
  }
  if (is_digit(c)) {
    const std::size_t digits = run(0, is_digit);
    // Digits followed by a letter, as in "12AB", are left to the name rule below.
    if (!is_letter(at(digits))) {
      const std::string text = peek_text(digits);
      consume(digits);
      return integer_token(text, true);
    }
  }
  if (is_word_char(c)) {
    const std::size_t n = run(0, [](int d) { return is_word_char(d) || d == '-'; });
    const std::string spelling = peek_text(n);
    consume(n);
    // No keyword lookup takes place, so a member whose name is also a keyword stays a tName.
    name_values(spelling);
    return tName;
  }
  return scan_normal();
}

// Applies to the one word after REDEFINES, so the mode is given back before the word is examined.
// With the prefix A, "old-rec" gives AOLD-REC in value1 and the written form in value2. FILLER is
// not a name to refer to and gets no prefix.
int scan_redefines_prefix() {
  const int c = at(0);
  if (c == ' ' || c == '\t' || c == '\n') {
    consume(1);
    return kScanOn;
  }
  restore_previous();
  const std::size_t n = run(0, [](int d) { return is_letter(d) || is_digit(d) || d == '-'; });
  if (n == 0) return kScanOn;
  const std::string spelling = peek_text(n);
  consume(n);
  const std::string word = normalised(spelling);
  if (word == "FILLER") {
    Attribute.value1 = make_ident(word);
    Attribute.value2 = 0;
    return kwFILLER;
  }
  Attribute.value1 = make_ident(std::string(1, include_prefix()) + word);
  Attribute.value2 = make_ident(spelling);
  Attribute.replaced = 1;
  return tName;
}

// Rules that match only at the start of a line; kScanOn when one consumed
// text, -1 when none applied.
int scan_line_start() {
  State& s = state();
  const int c = at(0);
  // In fixed format this is the hyphen of a continuation line that no token has consumed; it
  // carries no meaning by itself. In free format it is a real minus.
  if (c == '-') {
    if (!free_format()) {
      consume(1);
      return kScanOn;
    }
    consume(1);
    return tMinus;
  }
  // Inside pseudo-text a line beginning with a star or slash is left to scan_pseudo_text.
  if (s.mode == Mode::PseudoText) return -1;
  // The two tests together demand exactly six blanks between the star and the word, which makes
  // the 14 characters consumed: 1 + 6 + 7. This must precede the comment rule, which would swallow
  // the line.
  if (c == '*' && run(1, [](int d) { return d == ' '; }) >= 6 && looking_at(7, "INCLURE")) {
    const tPosition star = scan_position();
    consume(14);
    select(Mode::InclureLine);
    if (replacing_pass_active()) {
      // The token's position is that of the word INCLURE, seven columns after the star.
      Attribute.Position = tPosition{star.Line, static_cast<uint16_t>(star.Column + 7), star.File};
      const int code = RunStatementParser(tInclure);
      s.end_position_set = true;
      return code == 0 ? end_of_input() : code;
    }
    Attribute.Position = tPosition{star.Line, static_cast<uint16_t>(star.Column + 7), star.File};
    Attribute.value1 = make_ident("INCLURE");
    Attribute.value2 = 0;
    return tInclure;
  }
  if (c == '*' || c == '/') {
    std::string text;
    if (free_format()) {
      text = peek_text(run(0, [](int d) { return d >= 0 && d != '\n'; }));
    } else {
      const std::string line = peek_text(run(0, [](int d) { return d >= 0 && d != '\n'; }));
      text =
          std::string(1, static_cast<char>(c)) + (line.size() > 7 ? line.substr(7) : std::string());
    }
    if (!text.empty() && text.back() == '\r') text.pop_back();
    if (text.size() > kMaxTokenText) text.resize(kMaxTokenText);
    add_comment(text, current_line());
    skip_rest_of_line();
    if (at(0) == '\n') consume(1);
    return kScanOn;
  }
  const std::size_t blanks = run(0, [](int d) { return d == ' '; });
  if (at(blanks) == '\n') {
    consume(blanks + 1);
    return kScanOn;
  }
  if (s.mode == Mode::Normal) {
    for (const char* word : {"CBL", "PROCESS"}) {
      const std::size_t n = std::strlen(word);
      if (looking_at(blanks, word) && white_or_end(at(blanks + n))) {
        skip_rest_of_line();
        return kScanOn;
      }
    }
  }
  return -1;
}

// The automaton: the next token of the current mode.
int scan_token() {
  State& s = state();
  for (;;) {
    // Tested before the input is looked at, so the end of a region is reported even when no text
    // is left.
    if (s.mode == Mode::EndOfMember) {
      restore_previous();
      return kRegionEnd;
    }
    if (input_depth() == 0) return end_of_input();
    // Done between tokens, when no offset from a look-ahead is in use.
    compact_buffer();
    if (at(0) < 0) {
      // The end of one file is not the end of the input: the loop goes on with the file that
      // included it, and tEOF comes only at depth 0.
      CloseFile();
      if (input_depth() == 0) return end_of_input();
      continue;
    }
    // Cleared for each attempt, so skipped text leaves no values behind and Position is the start
    // of the token finally returned.
    Attribute = tScanAttribute{};
    Attribute.Position = scan_position();
    int token = -1;
    if (at_line_start()) token = scan_line_start();
    // -1 means that no line-start rule applied and nothing was consumed, while kScanOn means that
    // text was consumed and the loop must start again.
    if (token == -1) {
      switch (s.mode) {
        case Mode::Normal:
        case Mode::CopyStatement:
          token = scan_normal();
          break;
        case Mode::Picture:
          token = scan_picture_start();
          break;
        case Mode::PictureString:
          token = scan_picture_string();
          break;
        case Mode::PseudoText:
          token = scan_pseudo_text();
          break;
        case Mode::IncludeName:
          token = scan_include_name();
          break;
        case Mode::InclureLine:
          token = scan_inclure_line();
          break;
        case Mode::RedefinesPrefix:
          token = scan_redefines_prefix();
          break;
        case Mode::EndOfMember:
          token = kScanOn;
          break;
      }
    }
    if (token != kScanOn) return token;
  }
}

}  // namespace

int raw_token() {
  state().end_position_set = false;
  const int code = scan_token();
  if (code != tEOF && code != tExecute && !state().end_position_set) {
    // The input stands just behind the token, so its last character is one position back. Scan
    // functions that know the end better set end_position_set beforehand.
    Attribute.EndPosition = position_back(1);
    // Stepping back over a line break can land in column 0 of another line, which is no usable
    // end; the token then ends where it starts.
    if (Attribute.EndPosition.Line != Attribute.Position.Line && Attribute.EndPosition.Column == 0)
      Attribute.EndPosition = Attribute.Position;
  }
  Attribute.replaced = 0;
  return code;
}

}  // namespace scan

using scan::Mode;
using scan::state;

void StartScanner(bool free) {
  start_reader(free);
  start_include_levels();
  start_replacing();
  scan::State& s = state();
  // The fresh State drops the comment list along with everything else, so the empty list has to be
  // made after this assignment.
  s = scan::State{};
  s.comments = make_notext();
  Attribute = tScanAttribute{};
}

void StopScanner() {
  stop_replacing();
  ResetScanner();
}

// Pending comments and the saved dialect set survive, so comments read before the end of input can
// still be fetched.
void ResetScanner() {
  reset_reader();
  scan::State& s = state();
  s.mode = s.previous = Mode::Normal;
  s.picture_flag = false;
}

// A pass that is waiting runs first, so that the token below already comes from the file it wrote.
// Positions are mapped back before the area A test, because the column that counts is the one in
// the replaced text.
int NextToken() {
  if (replacing_pass_active()) run_replacing_pass();
  int code = scan::raw_token();
  if (code != tEOF && mapping_active()) {
    map_replaced_position(Attribute.Position);
    if (code != tExecute || Attribute.EndPosition.Line != 0)
      map_replaced_position(Attribute.EndPosition);
  }
  if ((code == tName || code == tParagraphName) && Attribute.Position.Column <= area_a_end())
    code = tNameInAreaA;
  return code;
}

// Supplies values for a token that has not been scanned, placed where the latest token starts. The
// position is copied first, so the argument may be the global Attribute itself. The numbers agree
// in sign with their token: 0, 1 and -1, the last in unsigned form, and 1 as a valid level.
void DefaultAttribute(int code, tScanAttribute& attribute) {
  const tPosition position = Attribute.Position;
  attribute = tScanAttribute{};
  attribute.Position = position;
  attribute.EndPosition = no_position;
  switch (code) {
    case tName:
    case tParagraphName:
    case tNameInAreaA:
      attribute.value1 = attribute.value2 = no_ident;
      break;
    case tUnsignedInteger:
    case tPlusInteger:
    case tMinusInteger:
      attribute.value1 = put_string("");
      attribute.value2 = code == tUnsignedInteger ? 0u
                         : code == tPlusInteger   ? 1u
                                                  : static_cast<uint32_t>(-1);
      break;
    case tLevelNumber:
      attribute.value1 = put_string("");
      attribute.value2 = 1;
      break;
    case tReal:
    case tString:
    case tPseudoText:
      attribute.value1 = attribute.value2 = put_string("");
      break;
    case tExecute:
      attribute.value1 = no_ident;
      break;
    case tIllegalCharacter:
      attribute.character = ' ';
      break;
    default:
      break;
  }
}

void EnterCopyStatementMode() {
  scan::State& s = state();
  // Entered twice, the set to go back to stays the first one.
  if (dialect_set() != kDialectCopyStatement) s.saved_dialect = dialect_set();
  set_dialect_set(kDialectCopyStatement);
  s.mode = Mode::CopyStatement;
}

// Goes to Normal whatever mode was set before COPY. A saved set of 0 means that none was stored,
// and all dialects are then allowed.
void LeaveCopyStatementMode() {
  scan::State& s = state();
  set_dialect_set(s.saved_dialect ? s.saved_dialect : kDialectAll);
  s.mode = Mode::Normal;
}

void EnterPseudoTextMode() {
  scan::State& s = state();
  scan::select(Mode::PseudoText);
  // Keeps the place where the pseudo-text begins, as the reading position moves on with its text.
  s.saved_position = scan_position();
}

void EnterEndOfMemberMode() { scan::select(Mode::EndOfMember); }

// A blank prefix means that the include level has none; the mode then stays as it is and the next
// word is scanned normally.
void EnterRedefinesPrefixMode() {
  if (include_prefix() != ' ') scan::select(Mode::RedefinesPrefix);
}

// The scanner adds to this list as it passes comments and empties it only in StartScanner, so
// whoever takes the comments must also set the list that remains.
Tree pending_comments() { return state().comments; }
void set_pending_comments(Tree list) { state().comments = list; }

}  // namespace vobcbl
