// The locale record behind NLS1_Locale.
#pragma once

#include <atomic>
#include <cstdint>

#include "codepage_catalog.h"
#include "cwo/nls1.h"

struct NLS1_LocaleObject {
  const cwo::CodepageEntry* codepage = nullptr;
  std::atomic<int32_t> error{NLS1_NO_ERROR};
  std::atomic<uint32_t> substitutions{0};  // of the last conversion
  bool isProcessLocale = false;
};

namespace cwo {
// The locale to work on: the given one, or the process locale for null.
NLS1_Locale& localeOrProcess(NLS1_Locale* locale);
}  // namespace cwo
