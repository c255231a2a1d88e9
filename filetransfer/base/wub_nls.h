// Code-page translation of file data through the national-language service
// (cwo). One buffer per object: a translation stays valid until the next
// call on the same object.
#pragma once

#include <cstdint>
#include <vector>

#include "wub_base.h"

class WUB_NLS : public virtual WUB_Base {
 public:
  // Registers itself in the process's global parameters when they exist.
  WUB_NLS();
  ~WUB_NLS() override;

  int32_t defaultCodePage() const { return defaultCodePage_; }
  // Equal code pages hand back the caller's own data. 133 bad option, 155
  // unknown code page, 136 other failures.
  WUB_Status translateData(int32_t sourceCodePage, const uint8_t* data, uint32_t length,
                           int32_t targetCodePage, const uint8_t** out, uint32_t* consumed,
                           uint32_t* outLength);
  WUB_Status reallocateTranslateBuffer(uint32_t length);
  size_t capacity() const { return buffer_.size(); }

 private:
  int32_t defaultCodePage_ = -1;
  std::vector<uint8_t> buffer_;
};
