#include "received_trailer.h"

#include <string>
#include <utility>

#include "vobmf/def_domains.h"
#include "vobutil/text_conversion.h"
#include "zemils/ils_log.h"
#include "zemils/ils_trailer.h"

RAS1_DEFINE_UNIT("zemilsc");
ZEMILS_DEFINE_LOG(g_log);

bool ZemIlsReceivedTrailer::read(const void* data, uint32_t length) {
  ZemIlsTrailerView content;
  if (zemIlsReadTrailer(data, length, content) != ZemIlsTrailerState::GOOD) {
    zemIlsLog(g_log, ZEMILS_LOG_DECISION, "CONV_ILS: Recovering from corrupted ILS trailer.");
    return false;
  }
  zemIlsLog(g_log, ZEMILS_LOG_DECISION, "CONV_ILS: Trailer is good.");
  zemIlsLogMade(g_log, ZEMILS_TRACE_DETAIL,
                [&] { return "Detail - version=" + std::to_string(content.version); });
  if (!held_ || content.mapName != mapName_ || content.formatName != formatName_) {
    held_ = false;
    mapName_.assign(content.mapName);
    formatName_.assign(content.formatName);
    mapId_ = VobMapDefDomain::getInstance().parseId(vobFromLdapString(mapName_.c_str()));
    const std::u16string format = vobFromLdapString(formatName_.c_str());
    targetFormat_ = vobToMbcs(format.data(), static_cast<uint32_t>(format.size()), true);
    held_ = true;
  }
  return true;
}
