#include "file_store/filter.h"

#include <cctype>
#include <cstring>

#include "file_store/record.h"
#include "ldapcore/filter_value.h"
#include "ldapcore/word_match.h"
#include "oslayer/ascii_text.h"

namespace {

bool isSpace(char c) { return osl::isAsciiSpace(static_cast<unsigned char>(c)) != 0; }
bool isNameStart(char c) {
  return osl::isAsciiAlpha(static_cast<unsigned char>(c)) != 0 || c == '_';
}
bool isNameChar(char c) {
  return osl::isAsciiAlnum(static_cast<unsigned char>(c)) != 0 || c == '_';
}

// The position of one parse; nothing of it outlives the call.
class FilterParser {
 public:
  explicit FilterParser(const std::string& text) : text_(text) {}

  std::unique_ptr<FFFilterNode> parseWhole() {
    auto node = filter();
    if (!node) return nullptr;
    skipSpace();
    return pos_ == text_.size() ? std::move(node) : nullptr;
  }

 private:
  char peek() const { return pos_ < text_.size() ? text_[pos_] : '\0'; }
  void skipSpace() {
    while (pos_ < text_.size() && isSpace(text_[pos_])) ++pos_;
  }

  // '(' component ')'
  std::unique_ptr<FFFilterNode> filter() {
    if (peek() != '(' || depth_ >= kMaxDepth) return nullptr;
    ++pos_;
    ++depth_;
    auto node = component();
    --depth_;
    if (!node) return nullptr;
    skipSpace();
    if (peek() != ')') return nullptr;
    ++pos_;
    return node;
  }

  std::unique_ptr<FFFilterNode> component() {
    skipSpace();
    const char c = peek();
    if (c == '(') return filter();
    if (c == '!') {
      ++pos_;
      auto operand = filter();
      if (!operand) return nullptr;
      auto node = std::make_unique<FFFilterNode>();
      node->kind = FF_NOT;
      node->operands.push_back(std::move(operand));
      return node;
    }
    if (c == '&' || c == '|') {
      ++pos_;
      auto node = std::make_unique<FFFilterNode>();
      node->kind = c == '&' ? FF_AND : FF_OR;
      for (;;) {
        const std::size_t start = pos_;
        auto operand = filter();
        if (!operand) {
          pos_ = start;
          break;
        }
        node->operands.push_back(std::move(operand));
      }
      return node->operands.empty() ? nullptr : std::move(node);
    }
    return term();
  }

  std::unique_ptr<FFFilterNode> term() {
    skipSpace();
    if (!isNameStart(peek())) return nullptr;
    auto node = std::make_unique<FFFilterNode>();
    const std::size_t nameStart = pos_;
    while (isNameChar(peek())) ++pos_;
    node->term.attributeName = text_.substr(nameStart, pos_ - nameStart);
    skipSpace();
    if (!readOperator(node->term.op)) return nullptr;
    const std::size_t patternStart = pos_;
    // A backslash escapes the character after it, a backslash too.
    while (pos_ < text_.size() && text_[pos_] != ')') pos_ += text_[pos_] == '\\' ? 2 : 1;
    if (pos_ >= text_.size()) return nullptr;
    node->term.pattern = ldapcore::assertionPattern(
        std::string_view(text_).substr(patternStart, pos_ - patternStart), node->term.holdsNul);
    return node;
  }

  bool readOperator(int& op) {
    const char c = peek();
    if (c == '=') {
      ++pos_;
      op = FF_EQUAL;
      return true;
    }
    if ((c == '~' || c == '>' || c == '<') && pos_ + 1 < text_.size() && text_[pos_ + 1] == '=') {
      pos_ += 2;
      op = c == '~' ? FF_APPROX : (c == '>' ? FF_GREATER_EQUAL : FF_LESS_EQUAL);
      return true;
    }
    return false;
  }

  // Nesting deeper than this is refused rather than risking the stack.
  static constexpr int kMaxDepth = 256;

  const std::string& text_;
  std::size_t pos_ = 0;
  int depth_ = 0;
};

}  // namespace

std::unique_ptr<FFFilterNode> FFSearchFilter::parseFilter(const std::string& text) {
  return FilterParser(text).parseWhole();
}

bool FFSearchFilter::evaluateFilter(const FFFilterNode& node, const FFRecord& entry) {
  switch (node.kind) {
    case FF_AND:
      for (const auto& operand : node.operands)
        if (!evaluateFilter(*operand, entry)) return false;
      return true;
    case FF_OR:
      for (const auto& operand : node.operands)
        if (evaluateFilter(*operand, entry)) return true;
      return false;
    case FF_NOT:
      return !evaluateFilter(*node.operands.front(), entry);
    default:
      return matchTerm(node.term, entry);
  }
}

// Every operator is evaluated as equality by pattern.
bool FFSearchFilter::matchTerm(const FFFilterTerm& term, const FFRecord& entry) {
  if (term.holdsNul) return false;
  bool matched = false;
  entry.forEachValueOf(term.attributeName, [&](const FFValue& value) {
    const char* text = value.text();
    matched = text != nullptr && matchPattern(text, term.pattern.c_str());
    return matched;
  });
  return matched;
}

bool FFSearchFilter::matchPattern(const char* value, const char* pattern) {
  if (value == nullptr || pattern == nullptr) return false;
  return ldapcore::matchWords(value, pattern);
}
