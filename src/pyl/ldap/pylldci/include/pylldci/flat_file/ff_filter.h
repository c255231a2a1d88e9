// The flat-file store's search filter: LDAP-style prefix filters (and, or,
// not, equality with wildcards, approximate, greater-or-equal,
// less-or-equal) parsed into a tree and evaluated on one store object.
// Equality uses the store's word-wise wildcard matcher: '*' and '?' are
// wildcards and a backslash makes the next character ordinary, so values
// pasted into a filter are escaped with pylEscapeFileFilterValue.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "pylldci_export.h"

class FFObject;

class PYLLDCI_EXPORT FFFilter {
 public:
  virtual ~FFFilter();
  virtual bool evaluate(const FFObject* object) const = 0;
  // Evaluates the tree on the object (false for either absent).
  static bool evalEntry(const FFFilter* filter, const FFObject* object);
};

class PYLLDCI_EXPORT FFFilterItem {
 public:
  enum Operator : int32_t {
    kEquality = 0,
    kApproximate = 1,
    kGreaterOrEqual = 2,
    kLessOrEqual = 3
  };

  // Parses name, operator and value from text; used() tells how much of it.
  explicit FFFilterItem(const char* text);
  bool matchObject(const FFObject* object) const;
  // The word-wise wildcard matcher on whole texts.
  static bool match(const char* value, const char* pattern);

  size_t used() const { return used_; }
  Operator op() const { return op_; }
  bool valid() const { return valid_; }
  const std::string& name() const { return name_; }
  const std::string& value() const { return value_; }

 private:
  Operator op_ = kEquality;
  bool valid_ = true;
  std::string name_;
  std::string value_;
  // The value as the word matcher reads it: RFC 4515 hex escapes decoded,
  // so that "\2a" stands for a literal '*'.
  std::string pattern_;
  // The value holds an escaped zero byte: no text value equals it.
  bool holdsNul_ = false;
  size_t used_ = 0;
};

class PYLLDCI_EXPORT FFFilterSimple : public FFFilter {
 public:
  explicit FFFilterSimple(const FFFilterItem& item) : item_(item) {}
  bool evaluate(const FFObject* object) const override { return item_.matchObject(object); }

 private:
  FFFilterItem item_;
};

using FFFilterList = std::vector<std::unique_ptr<FFFilter>>;

// And and or: children tried in order until one decides the group.
class PYLLDCI_EXPORT FFFilterGroup : public FFFilter {
 public:
  FFFilterGroup(FFFilterList children, bool deciding)
      : children_(std::move(children)), deciding_(deciding) {}
  // The first child whose value is the deciding one decides; else the
  // opposite holds.
  bool evaluate(const FFObject* object) const override;

 private:
  FFFilterList children_;
  bool deciding_;
};

class PYLLDCI_EXPORT FFFilterAnd : public FFFilterGroup {
 public:
  explicit FFFilterAnd(FFFilterList children) : FFFilterGroup(std::move(children), false) {}
};

class PYLLDCI_EXPORT FFFilterOr : public FFFilterGroup {
 public:
  explicit FFFilterOr(FFFilterList children) : FFFilterGroup(std::move(children), true) {}
};

class PYLLDCI_EXPORT FFFilterNot : public FFFilter {
 public:
  explicit FFFilterNot(std::unique_ptr<FFFilter> child) : child_(std::move(child)) {}
  bool evaluate(const FFObject* object) const override { return !evalEntry(child_.get(), object); }

 private:
  std::unique_ptr<FFFilter> child_;
};

class PYLLDCI_EXPORT FFFilterParser {
 public:
  // Longest filter text and deepest nesting accepted.
  static constexpr size_t kMaxLength = 64 * 1024;
  static constexpr int kMaxDepth = 64;

  // The tree of the whole text; null when it is not a valid filter.
  static std::unique_ptr<FFFilter> makeFilter(const char* text);

 private:
  struct Cursor {
    const char* text;
    size_t length;
    size_t position;
    int depth;
  };
  static std::unique_ptr<FFFilter> parseFilter(Cursor& cursor);
  static std::unique_ptr<FFFilter> parseFilterComponent(Cursor& cursor);
  static bool parseFilterList(Cursor& cursor, FFFilterList& list);
  static std::unique_ptr<FFFilter> parseItem(Cursor& cursor);
};
