// Parsing and evaluating the flat-file store's search filters.
#include "pylldci/flat_file/ff_filter.h"

#include <cctype>
#include <cstring>
#include <new>

#include "ldapcore/filter_value.h"
#include "oslayer/ascii_text.h"
#include "pylldci/entry_model/pyl_text_match.h"
#include "pylldci/flat_file/ff_object.h"
#include "pylldci/flat_file/ff_wildcard.h"
#include "pylxtra/pyl_trace.h"

PYL_TRACE_UNIT("pyllbff");

namespace {

bool isSpace(char c) { return osl::isAsciiSpace(static_cast<unsigned char>(c)) != 0; }
bool isNameStart(char c) { return osl::isAsciiAlpha(static_cast<unsigned char>(c)) || c == '_'; }
bool isNameChar(char c) { return osl::isAsciiAlnum(static_cast<unsigned char>(c)) || c == '_'; }

size_t skipSpaces(const char* text, size_t position) {
  while (text[position] && isSpace(text[position])) ++position;
  return position;
}

// Byte order after folding A to Z to lower case.
int compareNoCase(const char* a, const char* b) {
  for (;; ++a, ++b) {
    int x = osl::asciiLower(static_cast<unsigned char>(*a));
    int y = osl::asciiLower(static_cast<unsigned char>(*b));
    if (x != y || x == 0) return x - y;
  }
}

}  // namespace

FFFilter::~FFFilter() = default;

bool FFFilter::evalEntry(const FFFilter* filter, const FFObject* object) {
  if (!filter || !object) return false;
  bool matched = filter->evaluate(object);
  PYL_TRACE_FUNCTION("(%p,%p)", static_cast<const void*>(filter), static_cast<const void*>(object));
  PYL_TRACE_NOTE("Entry %s filter: %s\n", object->getDn() ? object->getDn() : "(null)",
                 matched ? "matched" : "did not match");
  return matched;
}

bool FFFilterGroup::evaluate(const FFObject* object) const {
  for (const auto& child : children_)
    if (evalEntry(child.get(), object) == deciding_) return deciding_;
  return !deciding_;
}

FFFilterItem::FFFilterItem(const char* text) {
  size_t i = skipSpaces(text, 0);
  if (isNameStart(text[i])) {
    size_t start = i;
    while (isNameChar(text[i])) ++i;
    name_.assign(text + start, i - start);
  }
  i = skipSpaces(text, i);
  if (text[i] == '=') {
    ++i;
  } else if (text[i] == '~' && text[i + 1] == '=') {
    op_ = kApproximate;
    valid_ = false;
    i += 2;
    PYL_TRACE_FUNCTION("(%s)", name_.c_str());
    PYL_TRACE_NOTE("%s", "Phonetic search operator \"~=\" is not supported\n");
  } else if (text[i] == '>' && text[i + 1] == '=') {
    op_ = kGreaterOrEqual;
    i += 2;
  } else if (text[i] == '<' && text[i + 1] == '=') {
    op_ = kLessOrEqual;
    i += 2;
  }
  size_t start = i;
  while (text[i] && text[i] != ')') {
    if (text[i] == '\\' && text[i + 1]) ++i;
    ++i;
  }
  value_.assign(text + start, i - start);
  pattern_ = ldapcore::assertionPattern(value_, holdsNul_);
  used_ = i;
}

bool FFFilterItem::match(const char* value, const char* pattern) {
  return substringwithwildcards(value, 0, pattern, 0);
}

bool FFFilterItem::matchObject(const FFObject* object) const {
  if (!valid_ || name_.empty() || !object || !object->firstAttribute()) return false;
  for (const FFAttribute* a = object->firstAttribute(); a; a = a->getNext()) {
    if (!pylTextEqualNoCase(a->getName(), name_.c_str())) continue;
    const char* v = a->getValue();
    switch (op_) {
      case kEquality:
        if (!holdsNul_ && match(v, pattern_.c_str())) return true;
        break;
      case kGreaterOrEqual:
        if (compareNoCase(v, value_.c_str()) >= 0) return true;
        break;
      case kLessOrEqual:
        if (compareNoCase(v, value_.c_str()) <= 0) return true;
        break;
      case kApproximate:
        break;
    }
  }
  return false;
}

std::unique_ptr<FFFilter> FFFilterParser::makeFilter(const char* text) {
  if (!text) return nullptr;
  size_t length = strnlen(text, kMaxLength + 1);
  if (length > kMaxLength) return nullptr;
  Cursor cursor{text, length, skipSpaces(text, 0), 0};
  std::unique_ptr<FFFilter> filter =
      text[cursor.position] == '(' ? parseFilter(cursor) : parseItem(cursor);
  if (!filter || cursor.position != cursor.length) return nullptr;
  return filter;
}

std::unique_ptr<FFFilter> FFFilterParser::parseItem(Cursor& cursor) {
  try {
    FFFilterItem item(cursor.text + cursor.position);
    cursor.position += item.used();
    return std::make_unique<FFFilterSimple>(item);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

std::unique_ptr<FFFilter> FFFilterParser::parseFilter(Cursor& cursor) {
  cursor.position = skipSpaces(cursor.text, cursor.position);
  if (cursor.text[cursor.position] != '(') return nullptr;
  ++cursor.position;
  std::unique_ptr<FFFilter> component = parseFilterComponent(cursor);
  if (!component) return nullptr;
  cursor.position = skipSpaces(cursor.text, cursor.position);
  if (cursor.text[cursor.position] != ')') return nullptr;
  cursor.position = skipSpaces(cursor.text, cursor.position + 1);
  return component;
}

std::unique_ptr<FFFilter> FFFilterParser::parseFilterComponent(Cursor& cursor) {
  if (++cursor.depth > kMaxDepth) return nullptr;
  struct DepthGuard {
    int& depth;
    ~DepthGuard() { --depth; }
  } guard{cursor.depth};
  cursor.position = skipSpaces(cursor.text, cursor.position);
  try {
    switch (cursor.text[cursor.position]) {
      case '(': {
        ++cursor.position;
        std::unique_ptr<FFFilter> inner = parseFilterComponent(cursor);
        if (!inner) return nullptr;
        cursor.position = skipSpaces(cursor.text, cursor.position);
        if (cursor.text[cursor.position] != ')') return nullptr;
        ++cursor.position;
        return inner;
      }
      case '!': {
        ++cursor.position;
        std::unique_ptr<FFFilter> child = parseFilter(cursor);
        if (!child) return nullptr;
        return std::make_unique<FFFilterNot>(std::move(child));
      }
      case '&':
      case '|': {
        bool isAnd = cursor.text[cursor.position] == '&';
        ++cursor.position;
        FFFilterList list;
        if (!parseFilterList(cursor, list)) return nullptr;
        if (isAnd) return std::make_unique<FFFilterAnd>(std::move(list));
        return std::make_unique<FFFilterOr>(std::move(list));
      }
      default:
        return parseItem(cursor);
    }
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

bool FFFilterParser::parseFilterList(Cursor& cursor, FFFilterList& list) {
  std::unique_ptr<FFFilter> first = parseFilter(cursor);
  if (!first) return false;
  list.push_back(std::move(first));
  for (;;) {
    size_t remembered = cursor.position;
    std::unique_ptr<FFFilter> next = parseFilter(cursor);
    if (!next) {
      cursor.position = remembered;
      return true;
    }
    list.push_back(std::move(next));
  }
}
