#include "api/api_checks.h"

#include <cstring>

#include "core/ils_data.h"
#include "core/record_error.h"
#include "core/text_fields.h"
#include "core/thread_context.h"
#include "pylxtra/pyl_error_codes.h"
#include "trailers/trailer_block.h"

namespace pyl {

bool refuseArgument(uint32_t returnCode, int32_t position, const char* text, uint32_t errorType,
                    const char* file, int line) {
  pylRecordError(returnCode, PYLOPTYPE_PYL, returnCode, position, errorType, line, nullptr, nullptr,
                 file, text);
  return false;
}

std::string_view routeField(const char* route, size_t size, int n, bool rest) {
  std::string_view left(route, strnlen(route, size));
  for (int i = 0; i < n; ++i) {
    const size_t at = left.find('@');
    if (at == std::string_view::npos) return {};
    left.remove_prefix(at + 1);
  }
  return rest ? left : left.substr(0, left.find('@'));
}

bool ilsHandleValid(HPYLILS handle) {
  if (handle == 0) return true;
  PylThreadContext* context = pylContextAccess();
  if (!context) return false;
  // Looked up without recording: the caller reports the field that failed.
  const PYLERROR saved = context->errorStatus;
  PYLILSDATA* block = nullptr;
  HPYLILS probe = handle;
  const bool found = pylILSDataAccess(0, &probe, &block) != 0;
  context->errorStatus = saved;
  return found;
}

void keepFormatInStep(PYLMSG& message) {
  if (message.Version < PYLMSG_VERSION_2) return;
  if (message.Format != PYLFMT_BY_NAME) {
    char name[PYL_FORMAT_NAME + 1];
    numberedFormatName(message.Format, name);
    copyField(message.FormatName, name);
    return;
  }
  char name[PYL_TEXT_FIELD + 1] = {};
  std::memcpy(name, message.FormatName, sizeof message.FormatName);
  const int32_t number = formatFromName(name);
  if (number >= 0) message.Format = number;
}

void trimTrailingBlanks(char* field, size_t size) {
  for (size_t i = strnlen(field, size); i > 0 && field[i - 1] == ' '; --i) field[i - 1] = '\0';
}

}  // namespace pyl
