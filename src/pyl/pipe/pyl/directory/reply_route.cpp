#include "directory/reply_route.h"

#include <cstring>

#include "core/text_fields.h"
#include "core/zero_fill.h"

namespace pyl {
namespace {

// Copies a fixed field that need not be terminated into a terminated one.
template <size_t To, size_t From>
void copyFixedField(char (&to)[To], const char (&from)[From]) {
  static_assert(To > From, "the target holds the whole source and a terminator");
  size_t length = strnlen(from, From);
  std::memset(to, 0, To);
  std::memcpy(to, from, length);
}

}  // namespace

void fillReplyRoute(const PylConnection& connection, PYLWROUTE_4& route) {
  const PYLINITDTL& details = connection.exits.details;
  zeroRecord(route);
  route.Type = PYL_APPTYPE_CLIENT;
  copyFixedField(route.TargetQueue, details.InputQueue);
  copyField(route.TargetElement, connection.elementName);
  copyField(route.TargetComponent, PYL_CLIENT_COMPONENT);
  route.Flags = details.ReplyRouteFlags;
  route.TargetRelease = static_cast<int32_t>(details.ReplyRouteNumber);
  copyFixedField(route.TargetCodePage, details.ReplyCodePage);
}

}  // namespace pyl
