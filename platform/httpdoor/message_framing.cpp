#include "httpdoor/message_framing.h"

#include <strings.h>

namespace httpdoor {
namespace {

struct LengthFields {
  unsigned contentLength = 0;
  unsigned transferEncoding = 0;
};

MHD_Result countField(void* context, MHD_ValueKind, const char* key, const char*) {
  auto& fields = *static_cast<LengthFields*>(context);
  if (key == nullptr) return MHD_YES;
  if (strcasecmp(key, MHD_HTTP_HEADER_CONTENT_LENGTH) == 0) ++fields.contentLength;
  if (strcasecmp(key, MHD_HTTP_HEADER_TRANSFER_ENCODING) == 0) ++fields.transferEncoding;
  return MHD_YES;
}

}  // namespace

std::string ambiguousLength(MHD_Connection* connection) {
  LengthFields fields;
  MHD_get_connection_values(connection, MHD_HEADER_KIND, countField, &fields);
  if (fields.contentLength > 1) return "more than one Content-Length";
  if (fields.contentLength == 1 && fields.transferEncoding > 0)
    return "Content-Length beside Transfer-Encoding";
  return {};
}

}  // namespace httpdoor
