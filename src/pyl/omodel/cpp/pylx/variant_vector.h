// Building and reading the vectors of VARIANTs the theme states travel in.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "com/variant.h"

namespace pylx {

// A new vector of count VARIANTs with lower bound 0, its data open for
// filling; destroyed again (with what was filled) unless finished.
class VectorWriter {
 public:
  explicit VectorWriter(size_t count);
  VectorWriter(const VectorWriter&) = delete;
  VectorWriter& operator=(const VectorWriter&) = delete;
  ~VectorWriter();

  // S_OK, or why the vector could not be made.
  HRESULT status() const { return status_; }
  VARIANT& at(size_t index) { return elements_[index]; }
  // Hands the vector to out as VT_ARRAY|VT_VARIANT.
  HRESULT finish(VARIANT& out);

 private:
  SAFEARRAY* array_ = nullptr;
  VARIANT* elements_ = nullptr;
  HRESULT status_ = S_OK;
};

// The elements of a one-dimensional VT_ARRAY|VT_VARIANT (any lower bound),
// open for reading while the reader lives.
class VectorReader {
 public:
  explicit VectorReader(const VARIANT& v);
  VectorReader(const VectorReader&) = delete;
  VectorReader& operator=(const VectorReader&) = delete;
  ~VectorReader();

  // E_UNEXPECTED for anything but a vector of VARIANTs.
  HRESULT status() const { return status_; }
  size_t count() const { return count_; }
  const VARIANT& at(size_t index) const { return elements_[index]; }

 private:
  SAFEARRAY* array_ = nullptr;
  const VARIANT* elements_ = nullptr;
  size_t count_ = 0;
  HRESULT status_ = S_OK;
};

// Element writers: a 32-bit number, a text (UTF-8; text that is not UTF-8
// goes out as a null BSTR), bytes as VT_ARRAY|VT_UI1.
void putI4(VARIANT& element, int32_t value);
void putText(VARIANT& element, const char* text);
HRESULT putBytes(VARIANT& element, const void* data, size_t length);

// Element readers; false when the element has another type. A null BSTR is
// the empty text; a text is cut to at most maxBytes bytes on a character
// boundary.
bool takeI4(const VARIANT& element, int32_t& value);
bool takeText(const VARIANT& element, size_t maxBytes, std::string& text);
bool takeBytes(const VARIANT& element, std::vector<uint8_t>& bytes);

}  // namespace pylx
