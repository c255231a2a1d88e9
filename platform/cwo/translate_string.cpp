// Conversion between two code pages, as the messaging family asks for it.
#include "codepage_catalog.h"
#include "cwo/nls1.h"
#include "iconv_bridge.h"

extern "C" int32_t NLS1_TranslateString(int32_t targetCodePage, char* target, int32_t targetSize,
                                        int32_t sourceCodePage, const char* source,
                                        int32_t sourceLength, int32_t* /*unused*/, uint32_t options,
                                        int32_t* error) {
  int32_t scratch = NLS1_NO_ERROR;
  int32_t& code = error ? *error : scratch;
  if (options != 0 || targetSize < 0 || sourceLength < 0 || (!source && sourceLength > 0) ||
      (!target && targetSize > 0)) {
    code = NLS1_INVALID_OPTION;
    return -1;
  }
  const cwo::CodepageEntry* from = cwo::findCodepage(sourceCodePage);
  const cwo::CodepageEntry* to = cwo::findCodepage(targetCodePage);
  if (!from || !to) {
    code = NLS1_INVALID_CODEPAGE;
    return -1;
  }
  const int32_t written =
      cwo::iconvConvert(from->iconvName, to->iconvName, source, static_cast<size_t>(sourceLength),
                        target, static_cast<size_t>(targetSize), code);
  // A cut result would look like a whole one to the caller.
  if (code == NLS1_BUFFER_TOO_SMALL) return -1;
  return written;
}
