// ZemFieldFormat: how a text field is to be read as binary data (see
// ZemField::applyFormat). Each object owns its representation.
#pragma once

#include "zemphf_export.h"

class ZEMPHF_EXPORT ZemFieldFormat {
 public:
  enum Format : int { NONE = 0, BINARY_BASE64 = 1, BINARY_HEX = 2 };

  ZemFieldFormat() : ZemFieldFormat(NONE) {}
  // Stored as given; applyFormat refuses values outside the enumeration.
  ZemFieldFormat(Format format);  // NOLINT: a format converts to its holder
  ZemFieldFormat(const ZemFieldFormat& other);
  ZemFieldFormat& operator=(const ZemFieldFormat& other);
  ~ZemFieldFormat();

  Format getFormat() const;

 private:
  struct Rep;
  Rep* rep_;
};
