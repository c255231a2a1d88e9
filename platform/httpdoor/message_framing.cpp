/*
 * Counts a request's length fields through a callback run over its headers, then turns the counts
 * into a reason text when the body's length could be read in two ways; an empty string means no
 * reason was found.
 */
#include "httpdoor/message_framing.h"

#include <strings.h>

#include <cstring>

namespace httpdoor {
namespace {

struct LengthFields {
  unsigned contentLength = 0;
  unsigned transferEncoding = 0;
  bool spacedName = false;
};

MHD_Result countField(void* context, MHD_ValueKind, const char* key, const char*) {
  auto& fields = *static_cast<LengthFields*>(context);
  if (key == nullptr) return MHD_YES;
  // The listener keeps "Content-Length : 5" as a field of another name; a
  // proxy may take it for the length.
  if (std::strpbrk(key, " \t") != nullptr) fields.spacedName = true;
  // A spaced name does not equal the constant, so "Content-Length : 5" sets the flag and leaves
  // this count at 0.
  if (strcasecmp(key, MHD_HTTP_HEADER_CONTENT_LENGTH) == 0) ++fields.contentLength;
  if (strcasecmp(key, MHD_HTTP_HEADER_TRANSFER_ENCODING) == 0) ++fields.transferEncoding;
  return MHD_YES;
}

}  // namespace

std::string ambiguousLength(MHD_Connection* connection) {
  LengthFields fields;
  MHD_get_connection_values(connection, MHD_HEADER_KIND, countField, &fields);
  if (fields.spacedName) return "white space in a header name";
  if (fields.contentLength > 1) return "more than one Content-Length";
  if (fields.contentLength == 1 && fields.transferEncoding > 0)
    return "Content-Length beside Transfer-Encoding";
  return {};
}

}  // namespace httpdoor
