#include "control_scan.h"

#include <cctype>
#include "oslayer/ascii_text.h"

namespace zemrhf {
namespace {

constexpr std::string_view kDocuments[] = {"YIXC_Control_Request", "Connector_Response",
                                           "Connector_Status"};

bool nameChar(char c) {
  return osl::isAsciiAlnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == '.' ||
         c == ':';
}

class Scanner {
 public:
  explicit Scanner(std::string_view data) : data_(data) {}

  std::string root() {
    if (data_.size() > kMaxDocument) return {};
    while (at_ < data_.size()) {
      if (data_[at_] != '<') {
        if (!text()) return {};
        continue;
      }
      if (!markup()) return {};
    }
    return depth_ == 0 && elements_ > 0 ? root_ : std::string();
  }

 private:
  // Character data: bounded, and only blanks outside the root element.
  bool text() {
    std::size_t length = 0;
    for (; at_ < data_.size() && data_[at_] != '<'; ++at_, ++length) {
      if (depth_ == 0 && !osl::isAsciiSpace(static_cast<unsigned char>(data_[at_]))) return false;
      if (length >= kMaxText) return false;
    }
    return true;
  }

  bool skipPast(std::string_view end) {
    const std::size_t found = data_.find(end, at_);
    if (found == std::string_view::npos) return false;
    at_ = found + end.size();
    return true;
  }

  bool markup() {
    const std::string_view rest = data_.substr(at_);
    if (rest.substr(0, 4) == "<!--") return skipPast("-->");
    if (rest.substr(0, 2) == "<!") return false;  // DOCTYPE, ENTITY, CDATA
    if (rest.substr(0, 2) == "<?") {
      if (elements_ > 0) return false;
      return skipPast("?>");
    }
    if (rest.substr(0, 2) == "</") return endTag();
    return startTag();
  }

  std::string_view name() {
    const std::size_t begin = at_;
    while (at_ < data_.size() && nameChar(data_[at_]) && at_ - begin <= kMaxName) ++at_;
    const std::size_t length = at_ - begin;
    if (length == 0 || length > kMaxName) return {};
    return data_.substr(begin, length);
  }

  bool endTag() {
    at_ += 2;
    if (name().empty()) return false;
    while (at_ < data_.size() && osl::isAsciiSpace(static_cast<unsigned char>(data_[at_]))) ++at_;
    if (at_ >= data_.size() || data_[at_] != '>' || depth_ == 0) return false;
    ++at_;
    --depth_;
    return true;
  }

  bool startTag() {
    ++at_;
    if (depth_ == 0 && elements_ > 0) return false;  // a second root
    const std::string_view tag = name();
    if (tag.empty()) return false;
    if (elements_++ == 0) root_ = std::string(tag);
    int attributes = 0;
    char quote = 0;
    std::size_t value = 0;
    for (; at_ < data_.size(); ++at_) {
      const char c = data_[at_];
      if (quote) {
        if (c == quote)
          quote = 0;
        else if (c == '<' || ++value > kMaxText)
          return false;
        continue;
      }
      if (c == '"' || c == '\'') {
        quote = c;
        value = 0;
      } else if (c == '=') {
        if (++attributes > kMaxAttributes) return false;
      } else if (c == '>' || (c == '/' && at_ + 1 < data_.size() && data_[at_ + 1] == '>')) {
        const bool closed = c == '/';
        at_ += closed ? 2 : 1;
        if (!closed && ++depth_ > kMaxDepth) return false;
        return true;
      } else if (c == '<') {
        return false;
      }
    }
    return false;
  }

  std::string_view data_;
  std::size_t at_ = 0;
  int depth_ = 0;
  int elements_ = 0;
  std::string root_;
};

}  // namespace

std::string controlRoot(std::string_view data) { return Scanner(data).root(); }

bool isControlDocument(std::string_view name) {
  for (std::string_view known : kDocuments)
    if (name == known) return true;
  return false;
}

}  // namespace zemrhf
