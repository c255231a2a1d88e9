// Sample messages of a stored format: an empty container of the format
// filled by the record library's sample filler and written as a message.
#pragma once

#include <string>

#include "msg_source.h"
#include "zemfmt/fmt_cache.h"
#include "zemutil/data_buffer.h"

class ZemMsgGenSource : public ZemMsgSource {
 public:
  // An unknown format raises the repository's error here. count <= 0 gives
  // one message.
  ZemMsgGenSource(std::string formatName, ZemFmtCache& cache, int32_t count);
  // The data stays valid until the next read.
  bool read(PYLMSG_3& message) override;

 private:
  std::string formatName_;
  ZemCachedFmtPtr format_;
  ZemDataBuffer output_;
  int32_t remaining_;
};
