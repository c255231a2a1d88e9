// A helper-function handle (document or group) closed when it leaves scope.
#pragma once

#include "zemhf/zemhf.h"

struct yixDocumentHandle {
  yixDocumentHandle() = default;
  yixDocumentHandle(const yixDocumentHandle&) = delete;
  yixDocumentHandle& operator=(const yixDocumentHandle&) = delete;
  ~yixDocumentHandle() {
    if (value) zemCloseHandle(&value, nullptr, nullptr);
  }
  ZEMHANDLE value = nullptr;
};
