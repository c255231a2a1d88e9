// The record behind a VobError.
#pragma once

#include <cstdint>

#include "vobutil/error.h"

struct VobErrorImpl {
  uint32_t returnCode = 0;
  uint32_t failedLayer = 0;
  uint32_t reason = 0;
  uint32_t position = 0;
  VobError::ErrorType errorType = VobError::API;
  VobError* secondary = nullptr;
  char* message = nullptr;
  char* location = nullptr;
  bool modified = true;

  // The two shared records, never freed.
  static VobErrorImpl& emptyRecord();
  static VobErrorImpl& outOfMemoryRecord();
  static bool isStatic(const VobErrorImpl* record);
};
