// The records behind ZemMsgCreateOptions and ZemMsgWriteOptions: their
// checks and their translation into the data core's flags.
#pragma once

#include <cstdint>

#include "vobutil/uni_string.h"
#include "zemphf/zem_msg_options.h"
#include "zemutil/encoding.h"

class ZemMhCreateOptImpl {
 public:
  uint32_t options = 0;
  ZemEncoding encoding;
  VobUniString nsUri;

  // Message type, then unknown bits, then byte order; the first failure
  // raises 20402.
  void check() const;
  uint32_t getDcFlags() const;
  uint32_t getType() const { return options & 0x1B; }
};

class ZemMhWriteOptImpl {
 public:
  uint32_t options = 0;
  ZemEncoding encoding;

  void check() const;
  bool noMargins() const { return (options & ZemMsgWriteOptions::NO_MARGINS) != 0; }
};

class ZemOptAccess {
 public:
  static const ZemMhCreateOptImpl& impl(const ZemMsgCreateOptions& options) {
    return *options.impl_;
  }
  static const ZemMhWriteOptImpl& impl(const ZemMsgWriteOptions& options) { return *options.impl_; }
};
