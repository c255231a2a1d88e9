// The two steps that make a message: parse raw data and create an empty
// message, each through the data-core facade; each returns a new
// implementation that the calling handle owns.
#pragma once

#include <cstdint>

#include "vobutil/uni_string.h"
#include "zemphf/zem_msg_options.h"

class ZemMhMsgImpl;

namespace zemphf {

ZemMhMsgImpl* parseMessage(const void* data, uint32_t length, const VobUniString& formatName,
                           const ZemMsgCreateOptions& options);
ZemMhMsgImpl* createMessage(const VobUniString& formatName, const ZemMsgCreateOptions& options);

}  // namespace zemphf
