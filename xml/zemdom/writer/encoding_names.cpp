/*
 * Maps an encoding name to a ZemEncoding by comparing it with the two byte-order spellings,
 * exactly or ignoring ASCII case; plain "UTF-16" gets the default byte order.
 */
#include "writer/encoding_names.h"

#include <cstring>
#include "oslayer/ascii_text.h"

namespace {

bool sameName(const std::string& name, const char* wanted, bool ignoreCase) {
  return ignoreCase ? osl::asciiCaseCompare(name.c_str(), wanted) == 0 : name == wanted;
}

}  // namespace

ZemEncoding zemEncodingFromName(const std::string& name, bool ignoreCase) {
  if (sameName(name, "UTF-16LE", ignoreCase))
    return ZemEncoding("UTF-16", ZemEncoding::BYTEORDER_LE);
  if (sameName(name, "UTF-16BE", ignoreCase))
    return ZemEncoding("UTF-16", ZemEncoding::BYTEORDER_BE);
  return ZemEncoding(name.c_str(), ZemEncoding::BYTEORDER_DEFAULT);
}
