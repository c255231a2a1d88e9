#include "directory/reply_route.h"

#include <cstring>

#include "core/text_fields.h"
#include "core/zero_fill.h"

namespace pyl {
namespace {

// Copies the text of a character array, which need not be terminated, into
// a field of the zeroed route: at most the field's size less one, so the
// route's zeroes terminate it. Every request's workflow takes this route.
template <size_t To, size_t From>
void copyIntoZeroed(char (&to)[To], const char (&from)[From]) {
  std::memcpy(to, from, fieldLength(from, To - 1));
}

}  // namespace

void fillReplyRoute(const PylConnection& connection, PYLWROUTE_4& route) {
  const PYLINITDTL& details = connection.exits.details;
  zeroRecord(route);
  route.Type = PYL_APPTYPE_CLIENT;
  copyIntoZeroed(route.TargetQueue, details.InputQueue);
  copyIntoZeroed(route.TargetElement, connection.elementName);
  copyIntoZeroed(route.TargetComponent, PYL_CLIENT_COMPONENT);
  route.Flags = details.ReplyRouteFlags;
  route.TargetRelease = static_cast<int32_t>(details.ReplyRouteNumber);
  copyIntoZeroed(route.TargetCodePage, details.ReplyCodePage);
}

}  // namespace pyl
