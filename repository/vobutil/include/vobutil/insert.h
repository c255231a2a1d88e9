// Message inserts: VobInsert::subst fills a format with printed values.
// "%s" takes the next insert, "%(n)s" insert n (from 1), "%.ns" cuts an
// insert longer than n to its first n - 3 characters and "..." (default
// precision 512), "%%" is a percent sign. A conversion that selects no
// given insert writes nothing.
#pragma once

#include <cstdint>
#include <string>
#include <type_traits>

#include "vobutil_export.h"

class VOBUTIL_EXPORT VobInsert {
 public:
  VobInsert() = default;
  VobInsert(const VobInsert&) {}
  VobInsert& operator=(const VobInsert&) { return *this; }
  virtual ~VobInsert() = default;
  // Appends the value's text to the (empty) string.
  virtual void print(std::string& text) const = 0;

  // inserts ends with a null pointer.
  static std::string subst(const char* format, const VobInsert* const* inserts);
  template <typename... Inserts,
            std::enable_if_t<(std::is_base_of_v<VobInsert, Inserts> && ...), bool> = true>
  static std::string subst(const char* format, const Inserts&... inserts) {
    static_assert(sizeof...(Inserts) >= 1 && sizeof...(Inserts) <= 8, "one to eight inserts");
    const VobInsert* list[] = {&static_cast<const VobInsert&>(inserts)..., nullptr};
    return subst(format, list);
  }
};

// Common inserts: a text (null prints "NULL"), an integer, a UTF-16 text
// (printed in the process code page).
class VOBUTIL_EXPORT VobTextInsert : public VobInsert {
 public:
  explicit VobTextInsert(const char* text) : text_(text) {}
  explicit VobTextInsert(const std::string& text) : text_(text.c_str()) {}
  void print(std::string& text) const override { text += text_ ? text_ : "NULL"; }

 private:
  const char* text_;
};

class VOBUTIL_EXPORT VobIntInsert : public VobInsert {
 public:
  explicit VobIntInsert(int64_t value) : value_(value) {}
  void print(std::string& text) const override { text += std::to_string(value_); }

 private:
  int64_t value_;
};

class VOBUTIL_EXPORT VobUniInsert : public VobInsert {
 public:
  explicit VobUniInsert(const std::u16string& text) : text_(text) {}
  void print(std::string& text) const override;

 private:
  const std::u16string& text_;
};
