// The handler base of both exits: the routing trailer's buffer and the
// decision cache.
#include "ils_handler.h"
#include "oslayer/build_stamp.h"
#include "vobutil/text_conversion.h"
#include "zemils/ils_log.h"
#include "zemils/ils_trailer.h"
#include "zemutil/error_raise.h"
#include "zemutil/rc_names.h"
#include "zemutil/return_codes.h"

RAS1_DEFINE_UNIT("zemilsd");
ZEMILS_DEFINE_LOG(g_log);

namespace {

void trace(std::string_view text) { zemIlsTrace(g_log, text); }

}  // namespace

// A reference is given back only if cache() took one. The trailer block has to go back through a
// helper, which handleTerm receives and this destructor does not.
ZemIlsDest::~ZemIlsDest() {
  if (cache_ != nullptr) ZemIlsCache::delRef();
}

// Pointer and length are cleared together, so a repeated call frees nothing and a later putTrailer
// allocates afresh.
int32_t ZemIlsDest::handleTerm(const ZemIlsHelper& helper, uint32_t) {
  if (trailer_ != nullptr) {
    trace("Trailer Buffer isn't empty");
    helper.free(trailer_);
    trailer_ = nullptr;
    trailerLength_ = 0;
  }
  return 1;
}

ZemIlsCache& ZemIlsDest::cache() {
  // Taken on first use: a handler that never decides neither takes a reference nor causes the
  // process repository to be made.
  if (cache_ == nullptr) cache_ = &ZemIlsCache::addRef(zemIlsProcessRepository());
  return *cache_;
}

ZemIlsCache::Action ZemIlsDest::decide(const ZemIlsHelper& helper, const PYLMSG_3& message,
                                       ZemIlsCacheKey::RouteType routeType, const std::string& name,
                                       VobId& mapId, std::string& targetFormat) {
  // recent_ lets getMap answer a repeat of this handler's last decision without going through the
  // whole decision again.
  return cache().getMap(zemIlsProcessRepository(), helper, message, routeType, name.c_str(), mapId,
                        targetFormat, &recent_);
}

bool ZemIlsDest::putTrailer(const ZemIlsHelper& helper, const ZemIlsAction& action,
                            const VobId& mapId, const std::string& targetFormat) {
  // A thread's handler routes by the same map request after request: its
  // names' trailer texts are made once.
  if (!named_ || !(mapId == namedMap_) || targetFormat != namedFormat_) {
    // Cleared before the conversions and set after them: if one throws, half-renewed texts are not
    // taken for those of the remembered names.
    named_ = false;
    mapText_ = vobToLdapString(mapId.toString());
    formatText_ = vobToLdapString(
        vobToUnicode(targetFormat.data(), static_cast<uint32_t>(targetFormat.size()), true));
    namedMap_ = mapId;
    namedFormat_ = targetFormat;
    named_ = true;
  }
  const std::string& map = mapText_;
  const std::string& format = formatText_;
  zemIlsLogMade(g_log, ZEMILS_LOG_DECISION, [&] {
    return "ROUTING_ILS: Putting trailer for receiving conversion ILS. Map '" + map +
           "', format '" + targetFormat + "'.";
  });
  zemIlsLogMade(g_log, ZEMILS_TRACE_DETAIL,
                [&] { return "Detail - mapNameLength=" + std::to_string(map.size()); });
  // Measured before the block is touched, so names that do not fit raise the error while an
  // existing block and its length stay valid.
  const uint32_t length = zemIlsTrailerLength(map, format);
  if (length == 0)
    zemThrow(ZEMRC_INVALID_PARAM, zemGetRcName(ZEMRC_INVALID_PARAM), ZEMOP_CONVERSION, "(110)",
             "Map or format name too long for the routing trailer.", 0, __LINE__,
             "ZemIlsDest::putTrailer", "$Revision: 1.0 $", "zemils/zemilsd", vela_build_stamp,
             nullptr, VobError::ERROR, 0, nullptr);
  // The block only grows. After a trailer of 100 bytes, one of 80 reuses the block, while one of
  // 120 frees it and allocates 120.
  if (trailer_ == nullptr || trailerLength_ < length) {
    if (trailer_ != nullptr) {
      trace("Trailer buffer isn't empty");
      helper.free(trailer_);
    }
    // Zeroed before the allocation, so a failure leaves a null block of length 0 and the next call
    // tries again.
    trailerLength_ = 0;
    trailer_ = static_cast<char*>(helper.alloc(length));
    if (trailer_ == nullptr) return false;
    trailerLength_ = length;
  }
  zemIlsWriteTrailer(trailer_, map, format);
  // The length passed on is that of this trailer, not of the block, which may be larger from an
  // earlier call.
  action.setTrlBuffer(trailer_, length);
  action.addAction(PYLSACT_NO_TRANSFORM);
  return true;
}
