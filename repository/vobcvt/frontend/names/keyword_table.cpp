/*
 * Keeps a vector, indexed by identifier number, that gives each reserved word its terminal and the
 * dialects in which it is reserved. build_keyword_table fills it in two passes: the first enters
 * every spelling with its mask, the second gives abbreviations and variant forms the terminal of
 * their full form. Lookups then compare the entry's mask with the active dialect set. Everything
 * lives in one table object shared by all callers, so a change of the set affects every later
 * lookup. Building also resets that set, so a different one has to be chosen afterwards.
 */
#include "names/keyword_table.h"

#include <array>
#include <string_view>
#include <vector>

#include "names/terminals.h"
#include "support/idents.h"

namespace vobcbl {
namespace {

// The views point at string literals, so they stay valid for the whole run. The array below has a
// fixed length: adding a word means raising it, and a length greater than the list would leave
// empty spellings at the end that are entered like the others.
struct Spelling {
  std::string_view text;
  // A set of dialect bits; the word is reserved when at least one of them is in the active set.
  // The COPY statement bit, 0x80000000, is not part of kDialectAll, so words used in COPY
  // operands, such as LEADING and BY, must name both.
  uint32_t mask;
};

// In the order they are entered: alphabetical, then the words the scanner
// matches by pattern. The twelve words with their own masks stand for no
// terminal.
constexpr std::array<Spelling, 305> kSpellings = {{
    {"ACCESS", kDialectAll},
    {"ACCESSIBILITY", kDialectAll},
    {"ADDRESS", kDialectAll},
    {"ALL", kDialectCopyStatement | kDialectAll},
    {"ALPHABETIC", kDialectAll},
    {"ALSO", kDialectAll},
    {"ALTERNATE", kDialectAll},
    {"AND", kDialectAll},
    {"ARE", kDialectAll},
    {"ASCENDING", kDialectAll},
    {"AT", kDialectAll},
    {"AUTO", kDialectAll},
    {"AUTO-SKIP", kDialectAll},
    {"BACKGROUND-COLOR", kDialectAll},
    {"BACKGROUND-COLOUR", kDialectAll},
    {"BEEP", kDialectAll},
    {"BELL", kDialectAll},
    {"BINARY", kDialectAll},
    {"BLANK", kDialectAll},
    {"BLINK", kDialectAll},
    {"BLOCK", kDialectAll},
    {"BOTTOM", kDialectAll},
    {"BY", kDialectCopyStatement | kDialectAll},
    {"CD", kDialectAll},
    {"CF", kDialectAll},
    {"CH", kDialectAll},
    {"CHARACTER", kDialectAll},
    {"CHARACTERS", kDialectAll},
    {"CODE", kDialectAll},
    {"CODE-SET", kDialectAll},
    {"COL", kDialectAll},
    {"COLUMN", kDialectAll},
    {"COMMUNICATION", kDialectAll},
    {"COMP", kDialectAll},
    {"COMP-0", kDialectAll},
    {"COMP-1", kDialectAll},
    {"COMP-11", kDialectAll},
    {"COMP-12", kDialectAll},
    {"COMP-2", kDialectAll},
    {"COMP-3", kDialectAll},
    {"COMP-4", kDialectAll},
    {"COMP-5", kDialectAll},
    {"COMP-6", kDialectAll},
    {"COMP-7", kDialectAll},
    {"COMP-8", kDialectAll},
    {"COMP-X", kDialectAll},
    {"COMPUTATIONAL", kDialectAll},
    {"COMPUTATIONAL-0", kDialectAll},
    {"COMPUTATIONAL-1", kDialectAll},
    {"COMPUTATIONAL-11", kDialectAll},
    {"COMPUTATIONAL-12", kDialectAll},
    {"COMPUTATIONAL-2", kDialectAll},
    {"COMPUTATIONAL-3", kDialectAll},
    {"COMPUTATIONAL-4", kDialectAll},
    {"COMPUTATIONAL-5", kDialectAll},
    {"COMPUTATIONAL-6", kDialectAll},
    {"COMPUTATIONAL-7", kDialectAll},
    {"COMPUTATIONAL-8", kDialectAll},
    {"COMPUTATIONAL-X", kDialectAll},
    {"CONTAIN", kDialectAll},
    {"CONTAINS", kDialectAll},
    {"CONTROL", kDialectAll},
    {"CONTROLS", kDialectAll},
    {"COPY", kDialectAll},
    {"CORR", 0x1fd603ff},
    {"COUNT", kDialectAll},
    {"CURRENT", kDialectAll},
    {"CURSOR", kDialectAll},
    {"DATA", kDialectAll},
    {"DATA-SENSITIVE", kDialectAll},
    {"DATE", kDialectAll},
    {"DB", kDialectAll},
    {"DB-DESCRIPTIONS", kDialectAll},
    {"DB-KEY", kDialectAll},
    {"DBCS", kDialectAll},
    {"DE", kDialectAll},
    {"DELIMITER", kDialectAll},
    {"DEPENDING", kDialectAll},
    {"DESCENDING", kDialectAll},
    {"DESTINATION", kDialectAll},
    {"DETAIL", kDialectAll},
    {"DICTIONARY", kDialectAll},
    {"DISPLAY", kDialectAll},
    {"DISPLAY-1", kDialectAll},
    {"DIVISION", kDialectAll},
    {"DUPLICATES", kDialectAll},
    {"DYNAMIC", kDialectAll},
    {"EMPTY", kDialectAll},
    {"EMPTY-CHECK", kDialectAll},
    {"END", kDialectAll},
    {"EOL", kDialectAll},
    {"EOP", 0x1fd603ff},
    {"EOS", kDialectAll},
    {"EQUAL", kDialectAll},
    {"EQUALS", kDialectAll},
    {"ERASE", kDialectAll},
    {"ERROR", kDialectAll},
    {"EXCEEDS", kDialectAll},
    {"EXEC", 0x400},
    {"EXPIRATION", kDialectAll},
    {"EXTERNAL", kDialectAll},
    {"FAILURE", kDialectAll},
    {"FALSE", kDialectAll},
    {"FD", kDialectAll},
    {"FEEDBACK", kDialectAll},
    {"FIELD", kDialectAll},
    {"FIELDS", kDialectAll},
    {"FILE", kDialectAll},
    {"FILE-ID", kDialectAll},
    {"FILLER", kDialectAll},
    {"FINAL", kDialectAll},
    {"FIRST", kDialectAll},
    {"FIXED", kDialectAll},
    {"FOOTING", kDialectAll},
    {"FOR", kDialectAll},
    {"FOREGROUND-COLOR", kDialectAll},
    {"FOREGROUND-COLOUR", kDialectAll},
    {"FROM", kDialectAll},
    {"FULL", kDialectAll},
    {"FUNCTION", kDialectCopyStatement | kDialectAll},
    {"GENERATION", kDialectAll},
    {"GLOBAL", kDialectAll},
    {"GREATER", kDialectAll},
    {"GRID", kDialectAll},
    {"GROUP", kDialectAll},
    {"HEADER", kDialectAll},
    {"HEADING", kDialectAll},
    {"HIGH-VALUE", kDialectAll},
    {"HIGH-VALUES", kDialectAll},
    {"HIGHLIGHT", kDialectAll},
    {"I-O", kDialectAll},
    {"ID", kDialectAll},
    {"IN", kDialectCopyStatement | kDialectAll},
    {"INDEX", kDialectAll},
    {"INDEXED", kDialectAll},
    {"INDICATE", kDialectAll},
    {"INITIAL", kDialectAll},
    {"INPUT", kDialectAll},
    {"IS", kDialectAll},
    {"JUST", kDialectAll},
    {"JUSTIFIED", kDialectAll},
    {"KEY", kDialectAll},
    {"LABEL", kDialectAll},
    {"LABELS", kDialectAll},
    {"LAST", kDialectAll},
    {"LD", kDialectAll},
    {"LEADING", kDialectCopyStatement | kDialectAll},
    {"LEFT", kDialectAll},
    {"LEFTLINE", kDialectAll},
    {"LENGTH", kDialectCopyStatement | kDialectAll},
    {"LENGTH-CHECK", kDialectAll},
    {"LESS", kDialectAll},
    {"LIMIT", kDialectAll},
    {"LIMITS", kDialectAll},
    {"LINAGE", kDialectAll},
    {"LINE", kDialectAll},
    {"LINES", kDialectAll},
    {"LINKAGE", kDialectAll},
    {"LOCAL-STORAGE", kDialectAll},
    {"LOW-VALUE", kDialectAll},
    {"LOW-VALUES", kDialectAll},
    {"LOWLIGHT", kDialectAll},
    {"MATCH", kDialectAll},
    {"MATCHES", kDialectAll},
    {"MEMBER", kDialectAll},
    {"MERIT", kDialectAll},
    {"MESSAGE", kDialectAll},
    {"METACLASS", kDialectAll},
    {"MODE", kDialectAll},
    {"MULTIPLE", kDialectAll},
    {"NATIVE", kDialectAll},
    {"NEGATIVE", kDialectAll},
    {"NEXT", kDialectAll},
    {"NO-ECHO", kDialectAll},
    {"NODE", kDialectAll},
    {"NOT", kDialectAll},
    {"NULL", kDialectAll},
    {"NULLS", kDialectAll},
    {"NUMBER", kDialectAll},
    {"NUMERIC", kDialectAll},
    {"OBJECT", kDialectAll},
    {"OCCURRENCE", kDialectAll},
    {"OCCURS", kDialectAll},
    {"OF", kDialectCopyStatement | kDialectAll},
    {"OFF", kDialectAll},
    {"OFFSET", kDialectAll},
    {"OMITTED", kDialectAll},
    {"ON", kDialectAll},
    {"OR", kDialectAll},
    {"OTHERWISE", 0x810000c},
    {"OUTPUT", kDialectAll},
    {"OVERLINE", kDialectAll},
    {"OWNER", kDialectAll},
    {"PACKED-DECIMAL", kDialectAll},
    {"PAD", kDialectAll},
    {"PAGE", kDialectAll},
    {"PARTIAL", kDialectAll},
    {"PASSWORD", kDialectAll},
    {"PF", kDialectAll},
    {"PH", kDialectAll},
    {"PIC", kDialectAll},
    {"PICTURE", kDialectAll},
    {"PLUS", kDialectAll},
    {"POINTER", kDialectAll},
    {"POSITIVE", kDialectAll},
    {"PRIVACY", kDialectAll},
    {"PROCEDURE-POINTER", kDialectAll},
    {"PROCEDURES", kDialectAll},
    {"PROMPT", kDialectAll},
    {"QUEUE", kDialectAll},
    {"QUOTE", kDialectAll},
    {"QUOTES", kDialectAll},
    {"RANDOM", kDialectAll},
    {"RD", kDialectAll},
    {"REALMS", kDialectAll},
    {"RECORD", kDialectAll},
    {"RECORDING", kDialectAll},
    {"RECORDS", kDialectAll},
    {"REDEFINES", kDialectAll},
    {"REFERENCE", kDialectAll},
    {"RELATIVE", kDialectAll},
    {"RENAMES", kDialectAll},
    {"REPLACE", kDialectAll},
    {"REPLACING", kDialectAll},
    {"REPORT", kDialectAll},
    {"REPORTS", kDialectAll},
    {"REQUIRED", kDialectAll},
    {"RESET", kDialectAll},
    {"REVERSE-VIDEO", kDialectAll},
    {"RF", kDialectAll},
    {"RH", kDialectAll},
    {"RIGHT", kDialectAll},
    {"SCREEN", kDialectAll},
    {"SD", kDialectAll},
    {"SECTION", kDialectAll},
    {"SECURE", kDialectAll},
    {"SELF", kDialectAll},
    {"SEPARATE", kDialectAll},
    {"SEQUENCE", kDialectAll},
    {"SEQUENTIAL", kDialectAll},
    {"SET", kDialectAll},
    {"SIGN", kDialectAll},
    {"SIZE", kDialectAll},
    {"SOURCE", kDialectAll},
    {"SPACE", kDialectAll},
    {"SPACES", kDialectAll},
    {"STANDARD", kDialectAll},
    {"STANDARD-1", kDialectAll},
    {"START", kDialectAll},
    {"STATUS", kDialectAll},
    {"SUB-QUEUE-1", kDialectAll},
    {"SUB-QUEUE-2", kDialectAll},
    {"SUB-QUEUE-3", kDialectAll},
    {"SUB-SCHEMA", kDialectAll},
    {"SUBSCHEMA", kDialectAll},
    {"SUCCESS", kDialectAll},
    {"SUM", kDialectAll},
    {"SUPPRESS", kDialectAll},
    {"SYMBOLIC", kDialectAll},
    {"SYNC", kDialectAll},
    {"SYNCHRONIZED", kDialectAll},
    {"TABLE", kDialectAll},
    {"TENANT", kDialectAll},
    {"TERMINAL", kDialectAll},
    {"TEXT", kDialectAll},
    {"THAN", kDialectAll},
    {"THROUGH", kDialectAll},
    {"THRU", kDialectAll},
    {"TIME", kDialectAll},
    {"TIMEOUT", 0x8000},
    {"TIMES", kDialectAll},
    {"TO", kDialectAll},
    {"TOP", kDialectAll},
    {"TRAILER", kDialectAll},
    {"TRAILING", kDialectCopyStatement | kDialectAll},
    {"TYPE", kDialectAll},
    {"UNDEFINED", kDialectAll},
    {"UNDERLINE", kDialectAll},
    {"UNEQUAL", kDialectAll},
    {"UNIT", 0x1fd603ff},
    {"UPON", kDialectAll},
    {"USAGE", kDialectAll},
    {"USER", kDialectAll},
    {"USING", kDialectAll},
    {"VALUE", kDialectAll},
    {"VALUES", kDialectAll},
    {"VARIABLE", kDialectAll},
    {"VARYING", kDialectAll},
    {"VIRTUAL", kDialectAll},
    {"VIRTUAL-STORAGE", kDialectAll},
    {"VOLUME", kDialectAll},
    {"WHEN", kDialectAll},
    {"WITH", kDialectAll},
    {"WITHIN", kDialectAll},
    {"WORKING-STORAGE", kDialectAll},
    {"ZERO", kDialectAll},
    {"ZERO-FILL", kDialectAll},
    {"ZEROES", kDialectAll},
    {"ZEROS", kDialectAll},
    {"NOTE", 0x10000c},
    {"EJECT", 0x5280fc},
    {"SKIP1", 0x5080fc},
    {"SKIP2", 0x5080fc},
    {"SKIP3", 0x5080fc},
    {"TITLE", 0x4080f8},
}};

// Abbreviations and plural forms take the terminal of their full form.
constexpr std::array<std::pair<std::string_view, std::string_view>, 25> kSynonyms = {{
    {"BACKGROUND-COLOUR", "BACKGROUND-COLOR"},
    {"COMP", "COMPUTATIONAL"},
    {"COMP-0", "COMPUTATIONAL-0"},
    {"COMP-1", "COMPUTATIONAL-1"},
    {"COMP-2", "COMPUTATIONAL-2"},
    {"COMP-3", "COMPUTATIONAL-3"},
    {"COMP-4", "COMPUTATIONAL-4"},
    {"COMP-5", "COMPUTATIONAL-5"},
    {"COMP-6", "COMPUTATIONAL-6"},
    {"COMP-7", "COMPUTATIONAL-7"},
    {"COMP-8", "COMPUTATIONAL-8"},
    {"COMP-11", "COMPUTATIONAL-11"},
    {"COMP-12", "COMPUTATIONAL-12"},
    {"COMP-X", "COMPUTATIONAL-X"},
    {"DE", "DETAIL"},
    {"FOREGROUND-COLOUR", "FOREGROUND-COLOR"},
    {"HIGH-VALUES", "HIGH-VALUE"},
    {"JUST", "JUSTIFIED"},
    {"LOW-VALUES", "LOW-VALUE"},
    {"PIC", "PICTURE"},
    {"QUOTES", "QUOTE"},
    {"SPACES", "SPACE"},
    {"SYNC", "SYNCHRONIZED"},
    {"THRU", "THROUGH"},
    {"ZEROES", "ZEROS"},
}};

// The zero defaults matter: resizing the vector creates such entries for identifiers that are no
// keywords, and a zero mask shares no bit with any set.
struct Entry {
  uint32_t mask = 0;
  // 0 stands for no terminal. Keyword terminals start at 14, so the value cannot be mistaken for
  // one of them.
  uint16_t token = 0;
};

// Before the first build the vector is empty, so lookups fail on its size whatever the identifier,
// including identifier 0, which is not above last.
struct Table {
  std::vector<Entry> entries;
  // The upper bound of the identifiers that lookups consider, taken once all spellings are in.
  tIdent last = 0;
  uint32_t dialect = kDialectAll;
};

// The static is created on the first call, so it is ready even if other static initialisers use
// it. Each call returns the same object.
Table& table() {
  static Table t;
  return t;
}

// Finds the terminal by comparing the spelling with that of each keyword code in turn: FILLER
// gives 105, NOTE gives 0. The search is linear, which is acceptable because only the build calls
// it; lookups read the stored result.
int terminal_of(std::string_view spelling) {
  for (int code = tFirstKeyword; code <= tLastKeyword; ++code)
    if (keyword_spelling(code) == spelling) return code;
  return 0;
}

// Tests the short or variant form only: COMP is a synonym, COMPUTATIONAL is not.
bool is_synonym(std::string_view spelling) {
  for (const auto& [word, full] : kSynonyms)
    if (word == spelling) return true;
  return false;
}

// Stores mask and terminal under the identifier number of the spelling. Entering a word twice
// replaces its earlier entry.
tIdent enter_keyword(std::string_view spelling, uint32_t mask, int token) {
  Table& t = table();
  const tIdent id = make_ident(spelling);
  // The vector must reach the identifier before it is indexed. It only ever grows here, so entries
  // already stored keep their place.
  if (t.entries.size() <= id) t.entries.resize(id + 1);
  t.entries[id] = Entry{mask, static_cast<uint16_t>(token)};
  return id;
}

// Changes the terminal and leaves the mask alone, so an abbreviation is reserved in the dialects
// given for its own spelling, not in those of the full form.
tIdent set_keyword_token(std::string_view spelling, int token) {
  Table& t = table();
  const tIdent id = make_ident(spelling);
  // An identifier past the end of the vector is passed over, not added, so a synonym needs its own
  // line in kSpellings to work as a keyword.
  if (id < t.entries.size()) t.entries[id].token = static_cast<uint16_t>(token);
  return id;
}

}  // namespace

// Can be run again: it drops the old entries and sets the dialect back before filling the table.
void build_keyword_table() {
  Table& t = table();
  // Growing the vector keeps what is in it, so without this the entries of an earlier numbering
  // could survive under identifiers that now belong to other words.
  t.entries.clear();
  t.dialect = kDialectAll;
  // Synonyms go in with terminal 0 for now. PIC, for instance, gets its mask here and the 191 of
  // PICTURE in the second pass.
  for (const Spelling& s : kSpellings)
    enter_keyword(s.text, s.mask, is_synonym(s.text) ? 0 : terminal_of(s.text));
  // Read after all spellings have been entered, since each may create a new identifier; read
  // earlier, it would make the lookups treat the later keywords as plain names.
  t.last = last_ident();
  // The terminal comes from the full form's spelling, so that form must be one of the keyword
  // terminals; otherwise the synonym would keep 0 and be taken for a name.
  for (const auto& [word, full] : kSynonyms) set_keyword_token(word, terminal_of(full));
}

tIdent last_keyword() { return table().last; }

// Lets a caller note the current set before switching, so that it can put it back afterwards.
uint32_t dialect_set() { return table().dialect; }

// Replaces the whole set and does not add to it. With kDialectCopyStatement alone, words that
// carry only kDialectAll stop being keywords.
void set_dialect_set(uint32_t set) { table().dialect = set; }

// COPY has only kDialectAll, so it gives 63 normally, but 0 in the COPY statement set, because
// 0x19d7ffff and 0x80000000 share no bit. LEADING carries both and gives 139 in either set.
int keyword_token(tIdent id) {
  const Table& t = table();
  // The first test turns away ordinary names, which are numbered after the keywords. The second
  // protects the index, also while the table is still empty.
  if (id > t.last || id >= t.entries.size()) return 0;
  const Entry& e = t.entries[id];
  // 0 has two meanings here: the word is not reserved in the active set, or it is reserved but has
  // no terminal. Callers that need to tell these apart use keyword_active.
  return (e.mask & t.dialect) != 0 ? e.token : 0;
}

// Looks at the mask alone, so it also answers for words without a terminal: under kDialectAll,
// NOTE is active although keyword_token returns 0 for it. With the set at 0x8000, TIMEOUT is
// active and CORR is not.
bool keyword_active(tIdent id) {
  const Table& t = table();
  if (id > t.last || id >= t.entries.size()) return false;
  return (t.entries[id].mask & t.dialect) != 0;
}

}  // namespace vobcbl
