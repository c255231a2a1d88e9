// The field path parser on arbitrary text: a path it accepts has no two
// wildcards in a row, does not end with one, and writes its text form.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "vobutil/rc.h"
#include "vobutil/uni_string.h"
#include "zemdata/field_path.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  VobUniString text(reinterpret_cast<const char*>(data), static_cast<uint32_t>(size));
  VobRc rc;
  ZemDcPath path;
  path.parse(rc, text);
  if (rc.isError()) return 0;
  bool previousWildcard = false;
  for (const ZemDcPathItem* step = path.begin(); step != path.end(); ++step) {
    const bool wildcard = step->getType() == ZemDcPathItem::TYPE_WILDCARD;
    if (wildcard && previousWildcard) abort();
    previousWildcard = wildcard;
  }
  if (previousWildcard) abort();
  ZemDcPath::toString(path.begin(), path.end());
  return 0;
}
