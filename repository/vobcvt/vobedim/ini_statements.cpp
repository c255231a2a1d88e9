/*
 * Reads the INI input line by line and turns each statement line into a typed object that hands
 * itself to a handler. The keyword picks the class, that class's parse reads the operands from the
 * shared tokenizer, and execute passes ownership on. Errors come in two grades: VobQelIniFileError
 * makes the loop skip the line, while limits and numbers out of range end the run with file and
 * line. Once parsed, the definitions can be walked again to collect dotted filter paths, where
 * fields and the collector call each other to expand included structures.
 */
#include "ini_statements.h"

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <map>
#include <string_view>

#include "oslayer/ascii_text.h"
#include "string_tokenizer.h"
#include "vobutil/error.h"
#include "vobutil/return_codes.h"
#include "vobutil/trace_stream.h"

RAS1_DEFINE_UNIT("VOBEDIM");

namespace {

// Makes the keyword lookup ignore case, so "queue" and "QUEUE" find the same kind.
struct NoCaseLess {
  bool operator()(const std::string& a, const std::string& b) const {
    return osl::asciiCaseCompare(a.c_str(), b.c_str()) < 0;
  }
};

const std::map<std::string, VobQelIniFileStatement::Kind, NoCaseLess>& keywords() {
  using S = VobQelIniFileStatement;
  static const std::map<std::string, S::Kind, NoCaseLess> table = {
      {"QUEUE", S::QUEUE}, {"FORMAT", S::FORMAT}, {"DEFSTRUCT", S::DEFSTRUCT}, {"INT", S::INT},
      {"CHAR", S::CHAR},   {"STRUCT", S::STRUCT}, {"BREAKOUT", S::BREAKOUT}};
  return table;
}

// Turns a missing operand into the error that skips the line. The result refers to the tokenizer's
// own token, so callers use or copy it before reading the next one.
const std::string& nextTokenText(VobStringTokenizer& tokenizer, const char* delims) {
  if (!tokenizer.nextToken(delims)) throw VobQelIniFileError{};
  return tokenizer.token();
}

bool equalsNoCase(const std::string& a, const char* b) {
  return osl::asciiCaseCompare(a.c_str(), b) == 0;
}

constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

}  // namespace

void vobQelRaiseAt(const std::string& source, int32_t line, const std::string& text,
                   bool internal) {
  const std::string where = "File '" + source + "', line " + std::to_string(line) + ": ";
  // The flag picks the return code: faults in the input pass false and get VOBRC_BAD_PARAM.
  if (internal)
    vobRaise(VOB_RC(VOBRC_INTERNAL_ERROR), 1, VobError::ERROR,
             {"VobQelIniFileStatement", static_cast<uint32_t>(__LINE__), __FILE__, "1.0"},
             where + text);
  vobRaise(VOB_RC(VOBRC_BAD_PARAM), 1, VobError::ERROR,
           {"VobQelIniFileStatement", static_cast<uint32_t>(__LINE__), __FILE__, "1.0"},
           where + text);
}

void VobQelFilterCollector::addStruct(const VobQelFieldStatement& field,
                                      const std::string& source) {
  // A built-in structure contributes no paths and is not looked up.
  const VobQelName name(field.name);
  if (name.isSysName()) return;
  // Also what stops a structure that includes itself.
  if (m_depth >= VobQelIniLimits::kMaxStructDepth)
    vobQelRaiseAt(source, field.lineNum(),
                  "Structures included deeper than " +
                      std::to_string(VobQelIniLimits::kMaxStructDepth) + " levels: " + field.name,
                  false);
  // With prefix "Order." and a field Addr, the prefix becomes "Order.Addr.", so a field Zip inside
  // is listed as "Order.Addr.Zip". The old prefix is put back afterwards for the fields that
  // follow; the structure itself adds no path.
  const std::string saved = m_prefix;
  m_prefix += field.name + ".";
  ++m_depth;
  findMsgDef(name, source, field.lineNum()).collectFilters(*this, source);
  --m_depth;
  m_prefix = saved;
}

bool VobQelIniFileStatement::noMoreOperands(VobStringTokenizer& tokenizer) {
  // The order matters: the character is looked at just when skipDelims has not reported the end of
  // the line.
  return tokenizer.skipDelims(" ") || tokenizer.line()[tokenizer.pos()] == '*';
}

std::unique_ptr<VobQelIniFileStatement> VobQelIniFileStatement::create(
    VobStringTokenizer& tokenizer, int32_t lineNum) {
  // An unknown first word is no error to the user; it raises the same exception as a bad operand,
  // and the line is passed over.
  const auto found = keywords().find(nextTokenText(tokenizer, " "));
  if (found == keywords().end()) throw VobQelIniFileError{};
  std::unique_ptr<VobQelIniFileStatement> statement;
  // This relies on the order of Kind: QUEUE, FORMAT and DEFSTRUCT come first and are definitions,
  // and what follows is a field. A new kind must be placed on the right side of DEFSTRUCT.
  if (found->second <= DEFSTRUCT)
    statement = std::make_unique<VobQelMsgDefStatement>();
  else
    statement = std::make_unique<VobQelFieldStatement>();
  statement->m_kind = found->second;
  statement->m_lineNum = lineNum;
  statement->parse(tokenizer);
  return statement;
}

void VobQelIniFileStatement::parseFile(const char* fname, VobQelStatementHandler& handler) {
  VOB_TRACE_ENTRY(<< "fname(" << (fname ? fname : "NULL") << ") ");
  std::ifstream fin(fname ? fname : "", std::ios::binary);
  // Past this check fname is not null, because an empty name cannot be opened; the conversion to
  // std::string in the next call depends on that.
  if (!fin.good()) vobQelRaiseAt(fname ? fname : "", 0, "Internal error: fin.good()");
  parseStream(fin, fname, handler);
}

void VobQelIniFileStatement::parseStream(std::istream& in, const std::string& source,
                                         VobQelStatementHandler& handler) {
  VOB_TRACE_ENTRY();
  VobStringTokenizer tokenizer;
  size_t statements = 0;
  for (int32_t lineNum = 1; !in.eof(); ++lineNum) {
    if (trc.on(VOB_TRACE_FLOW))
      trc.os(__LINE__) << "Flow - lineNum(" << lineNum << ") fin.rdstate()(" << in.rdstate() << ")"
                       << std::flush;
    if (!tokenizer.readLine(in, VobQelIniLimits::kMaxLineLength))
      vobQelRaiseAt(
          source, lineNum,
          "Line longer than " + std::to_string(VobQelIniLimits::kMaxLineLength) + " characters",
          false);
    if (in.bad()) vobQelRaiseAt(source, lineNum, "Internal error: !fin.bad()");
    // Editors that save UTF-8 may put a byte order mark before the first line.
    if (lineNum == 1 && tokenizer.line().starts_with(kUtf8Bom))
      tokenizer = VobStringTokenizer(tokenizer.line().substr(kUtf8Bom.size()));
    // A comment has its "*" in column 1.
    if (tokenizer.skipDelims(" ") || tokenizer.line()[0] == '*') continue;
    std::unique_ptr<VobQelIniFileStatement> statement;
    try {
      statement = create(tokenizer, lineNum);
    } catch (const VobQelIniFileError&) {
      // A skipped line does not count towards the statement limit, which is checked below after
      // successful parsing.
      continue;
    } catch (const VobQelIniRangeError& error) {
      vobQelRaiseAt(source, lineNum, "Number out of range: " + error.word, false);
    }
    if (++statements > VobQelIniLimits::kMaxStatements)
      vobQelRaiseAt(source, lineNum,
                    "More than " + std::to_string(VobQelIniLimits::kMaxStatements) + " statements",
                    false);
    // The reference is taken before the pointer is moved, so the call does not go through a
    // unique_ptr that is being emptied.
    VobQelIniFileStatement& raw = *statement;
    raw.execute(std::move(statement), handler);
  }
}

void VobQelFieldStatement::execute(std::unique_ptr<VobQelIniFileStatement> self,
                                   VobQelStatementHandler& handler) {
  // self owns this very object. It must let go before the object is wrapped again as its derived
  // type, or the statement would be deleted twice.
  self.release();
  handler.onField(std::unique_ptr<VobQelFieldStatement>(this));
}

// Operands are number, mode, name and an optional comparison. "CHAR 8 INCLUDE Kind EQ(A1)" gives
// number 8, include true, name Kind and value A1, and marks the field as discriminator.
void VobQelFieldStatement::parse(VobStringTokenizer& tokenizer) {
  const std::string& numberText = nextTokenText(tokenizer, " ");
  // Base 0 reads what "%i" reads: sign, decimal, 0x hexadecimal, 0 octal.
  char* end = nullptr;
  // strtoll sets errno on overflow but does not clear it on success, so a stale ERANGE would
  // reject a good number.
  errno = 0;
  const long long parsed = std::strtoll(numberText.c_str(), &end, 0);
  // No digits at all skips the line. Characters after the digits are ignored: "0x10" reads as 16,
  // "010" as 8 and "4x" as 4.
  if (end == numberText.c_str()) throw VobQelIniFileError{};
  if (errno == ERANGE || parsed < INT32_MIN || parsed > INT32_MAX)
    throw VobQelIniRangeError{numberText};
  number = static_cast<int32_t>(parsed);
  const std::string& mode = nextTokenText(tokenizer, " ");
  if (equalsNoCase(mode, "INCLUDE"))
    include = true;
  else if (equalsNoCase(mode, "EXCLUDE"))
    include = false;
  else
    throw VobQelIniFileError{};
  name = nextTokenText(tokenizer, " ");
  if (noMoreOperands(tokenizer)) return;
  if (!equalsNoCase(nextTokenText(tokenizer, " ("), "EQ")) throw VobQelIniFileError{};
  // Blanks are no delimiters here, so a value may contain them. The flag is set last, after the
  // value was found.
  value = nextTokenText(tokenizer, "()");
  m_isDiscr = true;
}

void VobQelFieldStatement::collectFilters(VobQelFilterCollector& collector,
                                          const std::string& source) const {
  // Excluding a STRUCT field drops everything beneath it, whatever the inner fields say.
  if (!include) return;
  if (kind() == STRUCT)
    collector.addStruct(*this, source);
  else
    collector.addField(name);
}

std::string VobQelFieldStatement::discriminatorText() const {
  if (!m_isDiscr)
    vobCheck(__FILE__, __LINE__, "Internal error: m_isDiscr", VOB_RC(VOBRC_INTERNAL_ERROR));
  // Kind with value A1 gives Kind=="A1" for CHAR; an INT field Code with value 7 gives Code==7.
  return kind() == CHAR ? name + "==\"" + value + "\"" : name + "==" + value;
}

void VobQelMsgDefStatement::execute(std::unique_ptr<VobQelIniFileStatement> self,
                                    VobQelStatementHandler& handler) {
  self.release();
  handler.onMsgDef(std::unique_ptr<VobQelMsgDefStatement>(this));
}

void VobQelMsgDefStatement::parse(VobStringTokenizer& tokenizer) {
  // "QUEUE ORDERS(NEW)" gives the name ORDERS and the message name NEW, and marks the name as
  // message based. Without the second operand the name stays as constructed.
  name = VobQelName(nextTokenText(tokenizer, " ("));
  if (noMoreOperands(tokenizer)) return;
  name.msgName = nextTokenText(tokenizer, " ()");
  name.m_isMsgBased = true;
}

void VobQelMsgDefStatement::collectFilters(VobQelFilterCollector& collector,
                                           const std::string& source) const {
  // Paths come out in field order; a STRUCT field returns here through addStruct for the
  // definition it includes.
  for (const std::unique_ptr<VobQelFieldStatement>& field : fields)
    field->collectFilters(collector, source);
}
