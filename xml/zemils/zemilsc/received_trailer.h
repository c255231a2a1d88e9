// The routing trailer as the conversion exit reads it: the map identifier
// and the target format in the process code page.
#pragma once

#include <cstdint>
#include <string>

#include "vobcore/id.h"

// One thread's reader: a handler sees the same map and format request
// after request, so the names last read are kept with what they read to.
class ZemIlsReceivedTrailer {
 public:
  // False (and the corrupted-trailer log line) for a trailer that cannot
  // be read; conversion errors of the names are raised. After true, mapId
  // and targetFormat give what the trailer names, until the next read.
  bool read(const void* data, uint32_t length);
  const VobId& mapId() const { return mapId_; }
  const std::string& targetFormat() const { return targetFormat_; }

 private:
  bool held_ = false;
  std::string mapName_;
  std::string formatName_;
  VobId mapId_;
  std::string targetFormat_;
};
