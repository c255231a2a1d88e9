// Holders of optional properties: each is at its default (nothing set), set
// to a value, or in error with a text. VobHolderBase keeps the state; the
// typed holders add the value and print it.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <type_traits>

#include "vobcore_export.h"
// The stream output of UTF-16 texts, which text holders print with.
#include "vobutil/text_conversion.h"

enum VobHolderState { VOBHOLDER_DEFAULT = 0, VOBHOLDER_VALUE = 1, VOBHOLDER_ERROR = 2 };

// The state and, in the error state, its text.
class VOBCORE_EXPORT VobHolderImpl {
 public:
  explicit VobHolderImpl(VobHolderState state = VOBHOLDER_DEFAULT) : state(state) {}

  VobHolderState state;
  std::string errorText;
};

class VOBCORE_EXPORT VobHolderBase {
 public:
  virtual ~VobHolderBase() = default;

  void setState(VobHolderState state) { m_impl.state = state; }
  VobHolderState state() const { return m_impl.state; }
  bool hasDefault() const { return m_impl.state == VOBHOLDER_DEFAULT; }
  bool hasValue() const { return m_impl.state == VOBHOLDER_VALUE; }
  bool hasError() const { return m_impl.state == VOBHOLDER_ERROR; }
  // Enters the error state with a copy of the text.
  void setError(const std::string& text);
  const std::string& errorInfo() const { return m_impl.errorText; }
  // "?" at the default; otherwise what printValue writes (also in error).
  std::string print() const;

 protected:
  VobHolderBase() = default;
  explicit VobHolderBase(VobHolderState state) : m_impl(state) {}
  VobHolderBase(const VobHolderBase&) = default;
  VobHolderBase& operator=(const VobHolderBase&) = default;

  // Writes the held value.
  virtual void printValue(std::ostream& os) const = 0;
  // Raises VOBRC_INTERNAL_ERROR when the holder is in error; called before
  // a value is handed out.
  void checkValue() const;

 private:
  VobHolderImpl m_impl;
};

// A holder of a class value (a text, a range, a reference, ...). The value
// keeps its default until it is set.
template <typename T>
class VobTypeHolder : public VobHolderBase {
 public:
  VobTypeHolder() = default;
  // Set to the value.
  explicit VobTypeHolder(const T& value) : VobHolderBase(VOBHOLDER_VALUE), m_value(value) {}
  // The value with the state given (a default value, for instance).
  VobTypeHolder(const T& value, VobHolderState state) : VobHolderBase(state), m_value(value) {}

  // The value; a holder in error raises.
  const T& value() const {
    checkValue();
    return m_value;
  }
  void setValue(const T& value) {
    m_value = value;
    setState(VOBHOLDER_VALUE);
  }
  VobTypeHolder& operator=(const T& value) {
    setValue(value);
    return *this;
  }

 protected:
  void printValue(std::ostream& os) const override {
    // A character prints as its code: streams print no UTF-16 characters.
    if constexpr (std::is_same_v<T, char16_t>)
      os << static_cast<uint32_t>(m_value);
    else
      os << m_value;
  }

 private:
  T m_value{};
};
