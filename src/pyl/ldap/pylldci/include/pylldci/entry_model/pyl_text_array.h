// A null-terminated array of owned texts, the form in which entries hand out
// attribute names and values.
#pragma once

#include <string>
#include <vector>

#include "pylldci_export.h"

class PYLLDCI_EXPORT pylTextArray {
 public:
  pylTextArray() = default;
  pylTextArray(const pylTextArray& other) { *this = other; }
  pylTextArray& operator=(const pylTextArray& other);

  // Appends a copy of text; false when memory runs out.
  bool add(const char* text);
  // Drops every text; the array becomes absent.
  void clear();
  // Makes the array present (and empty) without adding a text.
  bool makePresent();
  // The texts and a null, or null while the array is absent.
  const char** data();
  bool present() const { return present_; }
  int count() const { return static_cast<int>(texts_.size()); }

 private:
  std::vector<std::string> texts_;
  std::vector<const char*> pointers_;
  bool present_ = false;
};
