#include "received_trailer.h"

#include <string>
#include <utility>

#include "vobmf/def_domains.h"
#include "vobutil/text_conversion.h"
#include "zemils/ils_log.h"
#include "zemils/ils_trailer.h"

RAS1_DEFINE_UNIT("zemilsc");
ZEMILS_DEFINE_LOG(g_log);

bool ZemIlsReceivedTrailer::read(const void* data, uint32_t length, VobId& mapId,
                                 std::string& targetFormat) {
  ZemIlsTrailerContent content;
  if (zemIlsReadTrailer(data, length, content) != ZemIlsTrailerState::GOOD) {
    zemIlsLog(g_log, ZEMILS_LOG_DECISION, "CONV_ILS: Recovering from corrupted ILS trailer.");
    return false;
  }
  zemIlsLog(g_log, ZEMILS_LOG_DECISION, "CONV_ILS: Trailer is good.");
  zemIlsLogMade(g_log, ZEMILS_TRACE_DETAIL,
                [&] { return "Detail - version=" + std::to_string(content.version); });
  if (!held_ || content.mapName != mapName_ || content.formatName != formatName_) {
    held_ = false;
    mapId_ = VobMapDefDomain::getInstance().parseId(vobFromLdapString(content.mapName.c_str()));
    const std::u16string format = vobFromLdapString(content.formatName.c_str());
    targetFormat_ = vobToMbcs(format.data(), static_cast<uint32_t>(format.size()), true);
    mapName_ = std::move(content.mapName);
    formatName_ = std::move(content.formatName);
    held_ = true;
  }
  mapId = mapId_;
  targetFormat = targetFormat_;
  return true;
}
