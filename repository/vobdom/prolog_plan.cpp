// Finds the external identifier of a document type declaration in the
// units of a prolog (bytes of an ASCII-compatible encoding, or UTF-16).
// Anything it does not follow leaves the document as it is, for the
// parser to judge.
#include <string_view>

#include "subset_entity.h"

namespace {

bool isSpace(char16_t c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

class PrologScanner {
 public:
  PrologScanner(std::u16string_view text, bool atEnd) : m_text(text), m_atEnd(atEnd) {}

  VobPrologScan run(VobSubsetPlan& plan) {
    if (at(u"\xEF\xBB\xBF"))
      m_i += 3;
    else if (at(u"\xFEFF"))
      m_i += 1;
    for (;;) {
      if (!skipSpaces()) return fail();
      if (at(u"<?")) {
        if (!skipPast(u"?>")) return fail();
      } else if (at(u"<!--")) {
        if (!skipPast(u"-->")) return fail();
      } else if (at(u"<!DOCTYPE")) {
        break;
      } else {
        return fail();
      }
    }
    m_i += 9;
    if (!requireSpace() || !skipName() || !skipSpaces()) return fail();
    plan.idBegin = m_i;
    const bool isPublic = at(u"PUBLIC");
    if (!isPublic && !at(u"SYSTEM")) return fail();
    m_i += 6;
    if (!requireSpace() || !skipLiteral()) return fail();
    if (isPublic && (!requireSpace() || !skipLiteral())) return fail();
    plan.idEnd = m_i;
    if (!skipSpaces()) return fail();
    if (m_text[m_i] == '>') {
      plan.insertAt = m_i;
      plan.hasInternalSubset = false;
      return VobPrologScan::Found;
    }
    if (m_text[m_i] != '[') return fail();
    ++m_i;
    if (!skipInternalSubset()) return fail();
    plan.insertAt = m_i;
    plan.hasInternalSubset = true;
    ++m_i;
    if (!skipSpaces() || m_text[m_i] != '>') return fail();
    return VobPrologScan::Found;
  }

 private:
  VobPrologScan fail() const {
    return m_ranOut && !m_atEnd ? VobPrologScan::NeedMore : VobPrologScan::None;
  }

  bool at(std::u16string_view literal) {
    const std::u16string_view rest = m_text.substr(m_i);
    if (rest.size() < literal.size()) {
      if (literal.substr(0, rest.size()) == rest) m_ranOut = true;
      return false;
    }
    return rest.substr(0, literal.size()) == literal;
  }

  bool skipPast(std::u16string_view end) {
    const size_t found = m_text.find(end, m_i);
    if (found == std::u16string_view::npos) return ranOut();
    m_i = found + end.size();
    return true;
  }

  // True when a byte other than white space follows.
  bool skipSpaces() {
    while (m_i < m_text.size() && isSpace(m_text[m_i])) ++m_i;
    return m_i < m_text.size() || ranOut();
  }

  bool requireSpace() {
    if (m_i >= m_text.size()) return ranOut();
    return isSpace(m_text[m_i]) && skipSpaces();
  }

  bool skipName() {
    const size_t begin = m_i;
    while (m_i < m_text.size() && !isSpace(m_text[m_i]) && m_text[m_i] != '[' && m_text[m_i] != '>')
      ++m_i;
    if (m_i == m_text.size()) return ranOut();
    return m_i > begin;
  }

  // A quoted literal on one line: one that spans lines would move the
  // lines after it once copied into the declaration.
  bool skipLiteral() {
    if (m_i >= m_text.size()) return ranOut();
    const char16_t quote = m_text[m_i];
    if (quote != '"' && quote != '\'') return false;
    const size_t end = m_text.find(quote, m_i + 1);
    if (end == std::u16string_view::npos) return ranOut();
    if (m_text.substr(m_i, end - m_i).find_first_of(u"\r\n") != std::u16string_view::npos)
      return false;
    m_i = end + 1;
    return true;
  }

  // Up to the ']' that closes the internal subset: a ']' inside a literal,
  // comment or processing instruction does not count.
  bool skipInternalSubset() {
    while (m_i < m_text.size()) {
      if (at(u"<!--")) {
        if (!skipPast(u"-->")) return false;
      } else if (at(u"<?")) {
        if (!skipPast(u"?>")) return false;
      } else if (m_text[m_i] == '<') {
        if (!skipDeclaration()) return false;
      } else if (m_text[m_i] == ']') {
        return true;
      } else {
        ++m_i;
      }
    }
    return ranOut();
  }

  bool skipDeclaration() {
    for (++m_i; m_i < m_text.size(); ++m_i) {
      const char16_t c = m_text[m_i];
      if (c == '>') {
        ++m_i;
        return true;
      }
      if (c == '"' || c == '\'') {
        const size_t end = m_text.find(c, m_i + 1);
        if (end == std::u16string_view::npos) break;
        m_i = end;
      }
    }
    return ranOut();
  }

  bool ranOut() {
    m_ranOut = true;
    return false;
  }

  std::u16string_view m_text;
  bool m_atEnd;
  bool m_ranOut = false;
  size_t m_i = 0;
};

}  // namespace

VobPrologScan vobPlanSubsetEntity(std::u16string_view head, bool atEnd, VobSubsetPlan& plan) {
  return PrologScanner(head, atEnd).run(plan);
}
