#include "received_trailer.h"

#include "vobmf/def_domains.h"
#include "vobutil/text_conversion.h"
#include "zemils/ils_log.h"
#include "zemils/ils_trailer.h"

RAS1_DEFINE_UNIT("zemilsc");
ZEMILS_DEFINE_LOG(g_log);

bool zemIlsReceivedTrailer(const void* data, uint32_t length, VobId& mapId,
                           std::string& targetFormat) {
  ZemIlsTrailerContent content;
  if (zemIlsReadTrailer(data, length, content) != ZemIlsTrailerState::GOOD) {
    zemIlsLog(g_log, ZEMILS_LOG_DECISION, "CONV_ILS: Recovering from corrupted ILS trailer.");
    return false;
  }
  zemIlsLog(g_log, ZEMILS_LOG_DECISION, "CONV_ILS: Trailer is good.");
  zemIlsLog(g_log, ZEMILS_TRACE_DETAIL, "Detail - version=" + std::to_string(content.version));
  mapId = VobMapDefDomain::getInstance().parseId(vobFromLdapString(content.mapName.c_str()));
  const std::u16string format = vobFromLdapString(content.formatName.c_str());
  targetFormat = vobToMbcs(format.data(), static_cast<uint32_t>(format.size()), true);
  return true;
}
