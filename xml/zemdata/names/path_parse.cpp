// The field path language: steps separated by ".", each a quoted or plain
// name with an optional "[@attr=value]" filter and "[index]", the wildcard
// "*" or the document step "doc()". Blanks may stand around steps.
#include <algorithm>
#include <string>

#include "core/rc_set.h"
#include "vobutil/insert.h"
#include "zemdata/field_path.h"
#include "zemdata/string_value.h"
#include "zemutil/return_codes.h"

class ZemDcPathParser {
 public:
  ZemDcPathParser(VobRc& rc, const VobUniString& text, ZemDcPath& path)
      : rc_(rc), text_(text), path_(path), length_(text.length()) {}

  bool run() {
    // Counted text from COM or Java may hold a NUL, which no field name
    // does: the name lookups compare up to it and would find another field.
    for (uint32_t at = 0; at < length_; ++at)
      if (text_[at] == u'\0') return fail("Field name holds a NUL character.", at);
    skipBlanks();
    while (pos_ < length_) {
      if (!step()) return false;
      skipBlanks();
      if (pos_ >= length_) break;
      if (text_[pos_] != u'.') return fail("'.' is expected.", pos_);
      ++pos_;
      skipBlanks();
      if (pos_ >= length_) {
        if (lastIsWildcard()) return failWithPath("Trailing wildcard. Path: %s .");
        return failWithPath("Trailing '.'. Path: %s .");
      }
    }
    return lastIsWildcard() ? failWithPath("Trailing wildcard. Path: %s .") : true;
  }

 private:
  static constexpr uint32_t kNone = 0xFFFFFFFFu;

  // One step and its brackets; false when the parse must stop.
  bool step() {
    VobUniString name;
    bool quoted = false;
    if (text_[pos_] == u'\'') {
      quoted = true;
      const uint32_t start = ++pos_;
      uint32_t close = start;
      while (close < length_ && !(text_[close] == u'\'' && text_[close - 1] != u'\\')) ++close;
      if (close >= length_) return fail("Field name has unclosed quotes.", start);
      name = text_.substr(start, close - start);
      pos_ = close + 1;
      if (name.empty()) return fail("Field name is empty.", start);
    } else {
      const uint32_t start = pos_;
      while (pos_ < length_ && text_[pos_] != u'.' && text_[pos_] != u' ' && text_[pos_] != u'[')
        ++pos_;
      name = text_.substr(start, pos_ - start);
      if (name.empty()) return fail("Field name is empty.", start);
    }
    const bool wildcard = !quoted && name == VobUniString(u"*");
    int32_t index = -1;
    VobUniString filterName;
    VobUniString filterText;
    skipBlanks();
    if (pos_ < length_ && text_[pos_] == u'[') {
      if (wildcard) return fail("Wildcard cannot have index.", pos_);
      ++pos_;
      skipBlanks();
      if (pos_ < length_ && VobUniString::isDigit(text_[pos_])) {
        if (!readIndex(index)) return false;
      } else {
        if (!readFilter(filterName, filterText)) return false;
        if (pos_ < length_ && text_[pos_] == u'[') {
          ++pos_;
          skipBlanks();
          if (!readIndex(index)) return false;
        }
      }
    } else if (wildcard) {
      path_.push_back(ZemDcPathItem(ZemDcPathItem::TYPE_WILDCARD));
      return rc_.isOk();
    }
    addField(name, index, filterName, filterText);
    return rc_.isOk();
  }

  void addField(const VobUniString& name, int32_t index, const VobUniString& filterName,
                const VobUniString& filterText) {
    if (name == VobUniString(u"doc()")) {
      if (!filterName.empty() || index != -1)
        rc_.setRc(static_cast<int32_t>(ZEMRC_INVALID_FIELD_NAME),
                  VobStaticString{"doc() can't be followed by []."});
      else
        path_.push_back(ZemDcPathItem(ZemDcPathItem::TYPE_DOC));
      return;
    }
    ZemDcRef<ZemDcValue> value;
    if (!filterText.empty()) {
      VobNullRc unused;
      value = ZemDcRef<ZemDcValue>(
          ZemDcObjectRef(ZemDcString::fromString(unused, VobFastHeapRef(), filterText, 0)));
    }
    path_.push_back(ZemDcPathItem(ZemDcPathItem::TYPE_FIELD, name, index, filterName, value));
  }

  // "@name=value]" with pos_ at the "@"; a backslash makes the next
  // character literal.
  bool readFilter(VobUniString& filterName, VobUniString& filterText) {
    if (pos_ >= length_ || text_[pos_] != u'@')
      return fail("Field name filter should be an attribute. '@' is expected.", pos_);
    const uint32_t at = pos_;
    uint32_t equals = at;
    while (equals < length_ && text_[equals] != u'=') ++equals;
    if (equals >= length_) return fail("Missing '=' in filter.", at);
    filterName = text_.substr(at, equals - at);
    if (filterName.length() == 1) return failPlain("Empty filter attribute name.");
    pos_ = equals + 1;
    uint32_t unclosedAt = pos_;
    while (true) {
      if (pos_ >= length_) return fail("Filter is unclosed. ']' is expected.", unclosedAt);
      const char16_t c = text_[pos_];
      if (c == u']') break;
      if (c == u'\\') {
        if (pos_ + 1 >= length_) return fail("Backslash at the end of path not allowed.", length_);
        unclosedAt = ++pos_;
      }
      filterText.append(text_[pos_++]);
    }
    ++pos_;
    return true;
  }

  // Digits up to a blank or "]", then blanks and "]".
  bool readIndex(int32_t& index) {
    const uint32_t start = pos_;
    uint32_t stop = start;
    while (stop < length_ && text_[stop] != u' ' && text_[stop] != u']') ++stop;
    if (stop >= length_) return fail("Index is not closed. ']' is expected.", start);
    uint64_t number = 0;
    for (uint32_t i = start; i < stop; ++i) {
      if (!VobUniString::isDigit(text_[i])) return fail("Index is not a valid number.", start);
      number = number * 10 + static_cast<uint64_t>(text_[i] - u'0');
      // Beyond int32 the index would wrap into "no index" or a negative one.
      if (number > 0x7FFFFFFFu) return fail("Index is not a valid number.", start);
    }
    if (stop == start) return fail("Index is not a valid number.", start);
    pos_ = stop;
    skipBlanks();
    if (pos_ >= length_ || text_[pos_] != u']')
      return fail("Index is not closed. ']' is expected.", stop);
    ++pos_;
    index = static_cast<int32_t>(number);
    return true;
  }

  void skipBlanks() {
    while (pos_ < length_ && text_[pos_] == u' ') ++pos_;
  }

  bool lastIsWildcard() const {
    return !path_.empty() && (path_.end() - 1)->getType() == ZemDcPathItem::TYPE_WILDCARD;
  }

  bool fail(const char* message, uint32_t position) {
    const std::string format = std::string(message) + " Pos: %s. Path: %s .";
    zemDcSetRcBuilt(rc_, ZEMRC_INVALID_FIELD_NAME, [&] {
      return VobInsert::subst(format.c_str(), VobIntInsert(position),
                              VobUniInsert(text_.toUString()));
    });
    return false;
  }

  bool failWithPath(const char* format) {
    zemDcSetRcBuilt(rc_, ZEMRC_INVALID_FIELD_NAME,
                    [&] { return VobInsert::subst(format, VobUniInsert(text_.toUString())); });
    return false;
  }

  bool failPlain(const char* message) {
    zemDcSetRc(rc_, ZEMRC_INVALID_FIELD_NAME, message);
    return false;
  }

  VobRc& rc_;
  const VobUniString& text_;
  ZemDcPath& path_;
  uint32_t length_;
  uint32_t pos_ = 0;
};

void ZemDcPath::parse(VobRc& rc, const VobUniString& text) {
  erase();
  reserve(std::max<size_t>(text.length() / 8, 6));
  ZemDcPathParser(rc, text, *this).run();
}
