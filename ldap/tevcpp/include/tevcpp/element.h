// The common base of entries and errors, told apart inside search results.
#pragma once

#include <string>

#include "tevcpp/library_access.h"
#include "tevcpp_export.h"

enum DElementType : int {
  DELEMENT_NONE = 0,
  DELEMENT_ENTRY = 1,      // DEntry
  DELEMENT_EXCEPTION = 2,  // DException
};

class TEVCPP_EXPORT DElement {
 public:
  virtual ~DElement() = default;
  int getType() const { return type; }
  // The dump at an indent, in the compact or the block form.
  std::string dumpText(int indent, bool compact) const;

 protected:
  TEVCPP_LIBRARY_ACCESS
  DElement() = default;
  explicit DElement(int elementType) : type(elementType) {}
  DElement(const DElement&) = delete;
  DElement& operator=(const DElement&) = delete;
  bool setType(int elementType) {
    type = elementType;
    return true;
  }

 private:
  int type = DELEMENT_NONE;
};
