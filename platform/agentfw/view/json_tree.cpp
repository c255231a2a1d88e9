#include "view/json_tree.h"

#include "http/flat_json.h"
#include "oslayer/ascii_text.h"

namespace agentfw::view {
namespace {

constexpr size_t kMaxIntegerDigits = 15;

class TreeReader {
 public:
  explicit TreeReader(std::string_view json) : json_(json) {}

  bool value(JsonNode& node, size_t depth) {
    if (depth > kMaxJsonDepth || ++nodes_ > kMaxJsonNodes) return false;
    skipBlanks();
    if (at_ >= json_.size()) return false;
    switch (json_[at_]) {
      case '{':
        return object(node, depth);
      case '[':
        return array(node, depth);
      case '"': {
        ++at_;
        auto text = readJsonText(json_, at_, json_.size());
        if (!text) return false;
        node.kind = JsonNode::Kind::Text;
        node.text = std::move(*text);
        return true;
      }
      case 't':
        return word("true", node, JsonNode::Kind::Boolean, 1);
      case 'f':
        return word("false", node, JsonNode::Kind::Boolean, 0);
      case 'n':
        return word("null", node, JsonNode::Kind::Null, 0);
      default:
        return number(node);
    }
  }

  bool atEnd() {
    skipBlanks();
    return at_ == json_.size();
  }

 private:
  void skipBlanks() {
    while (at_ < json_.size() && osl::isAsciiSpace(static_cast<unsigned char>(json_[at_]))) ++at_;
  }
  bool take(char c) {
    skipBlanks();
    if (at_ >= json_.size() || json_[at_] != c) return false;
    ++at_;
    return true;
  }
  bool digit() const {
    return at_ < json_.size() && osl::isAsciiDigit(static_cast<unsigned char>(json_[at_]));
  }

  bool object(JsonNode& node, size_t depth) {
    ++at_;
    node.kind = JsonNode::Kind::Object;
    if (take('}')) return true;
    do {
      if (!take('"')) return false;
      auto key = readJsonText(json_, at_, json_.size());
      if (!key || !take(':')) return false;
      JsonNode member;
      if (!value(member, depth + 1)) return false;
      node.members.push_back(JsonMember{std::move(*key), std::move(member)});
    } while (take(','));
    return take('}');
  }

  bool array(JsonNode& node, size_t depth) {
    ++at_;
    node.kind = JsonNode::Kind::Array;
    if (take(']')) return true;
    do {
      JsonNode item;
      if (!value(item, depth + 1)) return false;
      node.items.push_back(std::move(item));
    } while (take(','));
    return take(']');
  }

  bool word(std::string_view w, JsonNode& node, JsonNode::Kind kind, long long number) {
    if (json_.substr(at_, w.size()) != w) return false;
    at_ += w.size();
    node.kind = kind;
    node.number = number;
    return true;
  }

  // JSON's number form; its integer value kept when it has no fraction or
  // exponent and at most 15 digits.
  bool number(JsonNode& node) {
    const bool negative = json_[at_] == '-';
    if (negative) ++at_;
    if (!digit()) return false;
    size_t digits = 0;
    long long value = 0;
    if (json_[at_] == '0') {
      ++at_;
      digits = 1;
    } else {
      for (; digit(); ++at_, ++digits)
        if (digits < kMaxIntegerDigits) value = value * 10 + (json_[at_] - '0');
    }
    bool whole = digits <= kMaxIntegerDigits;
    if (at_ < json_.size() && json_[at_] == '.') {
      ++at_;
      if (!digit()) return false;
      while (digit()) ++at_;
      whole = false;
    }
    if (at_ < json_.size() && (json_[at_] == 'e' || json_[at_] == 'E')) {
      ++at_;
      if (at_ < json_.size() && (json_[at_] == '+' || json_[at_] == '-')) ++at_;
      if (!digit()) return false;
      while (digit()) ++at_;
      whole = false;
    }
    node.kind = JsonNode::Kind::Number;
    node.integer = whole;
    node.number = whole ? (negative ? -value : value) : 0;
    return true;
  }

  std::string_view json_;
  size_t at_ = 0;
  size_t nodes_ = 0;
};

}  // namespace

const JsonNode* JsonNode::member(std::string_view name) const {
  for (const auto& [key, value] : members)
    if (key == name) return &value;
  return nullptr;
}

const std::string* JsonNode::textMember(std::string_view name) const {
  const JsonNode* found = member(name);
  return found && found->kind == Kind::Text ? &found->text : nullptr;
}

std::optional<JsonNode> parseJson(std::string_view json) {
  TreeReader reader(json);
  JsonNode root;
  if (!reader.value(root, 0) || !reader.atEnd()) return std::nullopt;
  return root;
}

}  // namespace agentfw::view
