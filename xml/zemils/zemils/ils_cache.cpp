// The decision cache: instance, synchronisation with the repository, the
// store's locked look-ups, and the decision itself (getMap, findMap).
#include "zemils/ils_cache.h"

#include <cstdio>
#include <cstring>

#include "cache_errors.h"
#include "cache_store.h"
#include "vobcore/repository.h"
#include "vobmf/def_domains.h"
#include "vobmf/msg_format_manager.h"
#include "vobutil/text_conversion.h"
#include "zemfmt/mdr_utils.h"
#include "zemfmt/msg_recognizer.h"
#include "zemils/ils_helper.h"
#include "zemils/ils_log.h"
#include "zemutil/return_codes.h"

RAS1_DEFINE_UNIT("zemilsch");
ZEMILS_DEFINE_LOG(g_log);

namespace {

// Made by the first addRef and kept from then on; the global lock guards its creation.
ZemIlsCache* g_instance = nullptr;

// Created once and never destroyed: exits may decide while the process
// ends.
std::mutex& globalLock() {
  static auto* lock = new std::mutex;
  return *lock;
}

void decision(std::string_view text) { zemIlsLog(g_log, ZEMILS_LOG_DECISION, text); }
// A decision line of names and look-ups, made only when written.
template <typename Made>
void decisionMade(Made made) {
  zemIlsLogMade(g_log, ZEMILS_LOG_DECISION, made);
}

void trace(std::string_view text) { zemIlsTrace(g_log, text); }

std::string quoted(const std::string& text) { return "'" + text + "'"; }

// ASCII is the same in the process code page (UTF-8): names of formats and
// targets, which every decision converts, need no converter.
template <typename From>
bool ascii(const From& text) {
  // A signed byte of 0x80 or more turns into a very large unsigned value in the cast, 0xC3 into
  // 0xFFFFFFC3, so it is refused just as a UTF-16 unit from 0x80 is.
  for (auto unit : text)
    if (static_cast<uint32_t>(unit) >= 0x80) return false;
  return true;
}

std::string toText(const std::u16string& text) {
  if (ascii(text)) return std::string(text.begin(), text.end());
  return vobToMbcs(text.data(), static_cast<uint32_t>(text.size()), false);
}

std::u16string toUnicode(const std::string& text) {
  if (ascii(text)) return std::u16string(text.begin(), text.end());
  return vobToUnicode(text.data(), static_cast<uint32_t>(text.size()), true);
}

void logAllowedList(const std::vector<std::string>& allowed) {
  decision("Target's allowed message list:");
  for (const std::string& name : allowed) decision("  " + name);
  decision("End of message list.");
}

}  // namespace

// Only the first call uses its repository; later calls get the existing instance whatever they
// pass.
ZemIlsCache& ZemIlsCache::addRef(VobRepository& repository) {
  std::lock_guard lock(globalLock());
  if (g_instance == nullptr) {
    trace("Creating ILS cache");
    g_instance = new ZemIlsCache(repository);
  }
  return *g_instance;
}

// No count is kept, so a reference from addRef stays valid after any other handler has gone.
void ZemIlsCache::delRef() {}

// Starts from the repository's present change count, so the first synchronisation erases nothing
// unless the repository has changed since.
ZemIlsCache::ZemIlsCache(VobRepository& repository)
    : m_modsCount(repository.modsCount()), m_store(std::make_unique<ZemIlsCacheStore>()) {}

ZemIlsCache::~ZemIlsCache() { m_store->clear(); }

// Format -1 means that the name stands in FormatName, possibly without a terminator. Any other
// number is made into a name padded to eight places: 42 gives pylMsg00000042.
std::string ZemIlsCache::getFormatName(const PYLMSG_3& message) {
  if (message.Format == -1)
    return std::string(message.FormatName, strnlen(message.FormatName, sizeof message.FormatName));
  char text[32];
  std::snprintf(text, sizeof text, "pylMsg%08d", message.Format);
  return text;
}

// For callers that do not hold the global lock. getMap already holds it and calls syncLocked,
// since a thread must not lock a std::mutex twice.
uint64_t ZemIlsCache::syncLDAP(VobRepository& repository) {
  std::lock_guard lock(globalLock());
  return syncLocked(repository);
}

// Needs the global lock. Any difference in the change count, up or down, empties the store. The
// generation is raised with it because the decisions remembered in Recent objects lie outside the
// store and can only be outdated this way.
uint64_t ZemIlsCache::syncLocked(VobRepository& repository) {
  const int32_t count = repository.modsCount();
  if (count != m_modsCount) {
    decision("Erasing ILS cache.");
    m_store->clear();
    ++m_generation;
    m_modsCount = count;
  }
  return m_generation.load(std::memory_order_relaxed);
}

void ZemIlsCache::clearCache() {
  std::lock_guard lock(globalLock());
  trace("Erasing cache ...");
  VobRepository shared;
  // The count is renewed along with the clearing, so the next synchronisation does not erase the
  // cache again for a change already covered.
  m_modsCount = shared.modsCount();
  m_store->clear();
  ++m_generation;
}

// The decision is copied out under the lock, so the caller's copy stays valid when the entry is
// replaced or dropped.
bool ZemIlsCache::get(const ZemIlsCacheKey& key, ZemIlsCacheData& data) {
  std::lock_guard lock(globalLock());
  if (!m_store->find(key, data)) return false;
  decisionMade([&] {
    return "DEST_ILS: ILS cache hit: action " +
           std::string(ZemIlsCacheData::decisionText(data.decision)) + ", mapId " +
           quoted(data.mapId.print()) + ", target format " + quoted(data.targetFormat) + ".";
  });
  return true;
}

// Each store outdates every remembered decision: a handler that kept one for generation 7 finds 8
// and goes through decideAfresh again.
void ZemIlsCache::set(const ZemIlsCacheKey& key, const ZemIlsCacheData& data) {
  std::lock_guard lock(globalLock());
  m_store->insert(key, data);
  // An insert may also drop the least recently used entry.
  ++m_generation;
}

bool ZemIlsCache::Recent::holds(uint64_t generation, ZemIlsCacheKey::RouteType routeType,
                                const char* targetName, const PYLMSG_3& message) const {
  if (!held_ || generation != generation_ || routeType != routeType_ || message.Format != format_ ||
      targetName_ != targetName)
    return false;
  // For any other format number the name follows from the number, so FormatName plays no part. The
  // comparison works on the message's own bytes and builds no string.
  if (message.Format != -1) return true;
  const size_t length = strnlen(message.FormatName, sizeof message.FormatName);
  return formatName_.size() == length &&
         std::memcmp(formatName_.data(), message.FormatName, length) == 0;
}

// Answers a repeat of the handler's last decision from recent, and otherwise decides afresh and
// remembers the result if it may be reused. mapId and targetFormat are set only for the answers
// that need them.
ZemIlsCache::Action ZemIlsCache::getMap(VobRepository& repository, const ZemIlsHelper& helper,
                                        const PYLMSG_3& message,
                                        ZemIlsCacheKey::RouteType routeType, const char* targetName,
                                        VobId& mapId, std::string& targetFormat, Recent* recent) {
  const bool logged = zemIlsLogOn(g_log, ZEMILS_LOG_DECISION);
  bool byContent = false;
  // The shortcut is left out while decisions are logged, since it would skip the lines that a full
  // decision writes.
  if (recent == nullptr || logged)
    return decideAfresh(repository, helper, message, routeType, targetName, mapId, targetFormat,
                        byContent);
  uint64_t generation;
  {
    // Synchronising, comparing and renewing share one lock, so no other thread can clear or change
    // the store in between. The renewal counts as a use of the stored entry; without it an entry
    // answered through the shortcut would age and be dropped.
    std::lock_guard lock(globalLock());
    generation = syncLocked(repository);
    if (recent->holds(generation, routeType, targetName, message))
      m_store->renew(recent->key_, recent->hash_);
    else
      recent->held_ = false;
  }
  if (recent->held_) {
    if (recent->action_ == CONVERT_BY_MAP) {
      mapId = recent->mapId_;
      targetFormat = recent->targetFormat_;
    }
    return recent->action_;
  }
  const Action action = decideAfresh(repository, helper, message, routeType, targetName, mapId,
                                     targetFormat, byContent);
  // Kept only when the store did not change while deciding: the decision
  // then stands for that generation.
  recent->held_ = false;
  // NO_MAP is not kept because its error must be recorded for each request, and a result found by
  // content depends on the message body, which holds() does not compare. A new decision raises the
  // generation by being stored, say from 5 to 6, and is not kept; the second request hits the
  // store at 6 and is kept, and the third takes the shortcut.
  if (!byContent && (action == CONVERT_BY_MAP || action == FORMAT_ALLOWED) &&
      m_generation.load(std::memory_order_acquire) == generation) {
    recent->generation_ = generation;
    recent->routeType_ = routeType;
    recent->targetName_ = targetName;
    recent->format_ = message.Format;
    recent->formatName_ = message.Format == -1 ? getFormatName(message) : std::string();
    recent->action_ = action;
    recent->mapId_ = action == CONVERT_BY_MAP ? mapId : VobId();
    recent->targetFormat_ = action == CONVERT_BY_MAP ? targetFormat : std::string();
    // Built just as decideAfresh and findMap build theirs, so that renew reaches the same entry.
    recent->key_ = ZemIlsCacheKey{targetName, toUnicode(getFormatName(message)), routeType};
    recent->hash_ = recent->key_.hash();
    // Set last: if one of the copies above throws, the half-filled record does not count as held.
    recent->held_ = true;
  }
  return action;
}

// Decides first by the descriptor name alone. Only if that name leads to no known format is the
// message content recognised, and findMap then runs again with the recognised format. byContent
// tells getMap that the answer holds for this message only.
ZemIlsCache::Action ZemIlsCache::decideAfresh(VobRepository& repository, const ZemIlsHelper& helper,
                                              const PYLMSG_3& message,
                                              ZemIlsCacheKey::RouteType routeType,
                                              const char* targetName, VobId& mapId,
                                              std::string& targetFormat, bool& byContent) {
  const std::string sourceFormat = getFormatName(message);
  decisionMade([&] {
    return "DEST_ILS: Checking whether conversion is necessary: source format " +
           quoted(sourceFormat) + ", target " + ZemIlsCacheKey::routeTypeText(routeType) + " " +
           quoted(targetName) + ".";
  });
  syncLDAP(repository);
  ZemIlsCacheData data;
  findMap(repository, helper, toUnicode(sourceFormat), nullptr, routeType, targetName, data);
  if (data.decision == ZemIlsCacheData::XML_RECOGNIZE) {
    byContent = true;
    decision("DEST_ILS: Doing XML Auto-Recognize.");
    ZemMsgRecognizer recognizer;
    // A negative length counts as empty; converted directly, -1 would become 4294967295.
    const auto length = message.MsgLen > 0 ? static_cast<uint32_t>(message.MsgLen) : 0u;
    if (recognizer.recognize(message.MsgBuffer.pBuffer, length) != ZemMsgRecognizer::REC_FOUND) {
      zemIlsRecordMapNotFound(helper,
                              "No matching MDR format found for message descriptor " +
                                  quoted(sourceFormat) + " and XML Auto-Recognize failed.",
                              326, "ZemIlsCache::getMap");
      return NO_MAP;
    }
    const VobId id = recognizer.getDataDefId();
    decision("DEST_ILS: XML Auto-Recognize found MDR format " + quoted(id.print()) + ".");
    const std::u16string name = ZemMdrUtils::getMessageDescriptorName(id, repository);
    // data goes in as the first call left it: its XML_RECOGNIZE decision makes findMap use the
    // allowed list in data instead of reading the directory again.
    findMap(repository, helper, name, &id, routeType, targetName, data);
    // The target accepts the content but the message carries another format name, so the answer is
    // the name to put in its place rather than a conversion.
    if (data.decision == ZemIlsCacheData::PASS_ALLOWED) {
      targetFormat = toText(name);
      return RENAME_FORMAT;
    }
  }
  if (data.decision == ZemIlsCacheData::PASS_ALLOWED) return FORMAT_ALLOWED;
  if (data.decision == ZemIlsCacheData::CONVERT) {
    mapId = data.mapId;
    targetFormat = data.targetFormat;
    return CONVERT_BY_MAP;
  }
  // For PASS_NOTALLOWED the error has already been recorded inside findMap.
  return NO_MAP;
}

// Looks in turn at the store, the target's allowed list, the format's id and the conversion maps.
// data is input as well as output: XML_RECOGNIZE on entry marks the second call, made after
// recognition. Every outcome reached without an exception is stored under target, source format
// and route type.
void ZemIlsCache::findMap(VobRepository& repository, const ZemIlsHelper& helper,
                          const std::u16string& sourceFormat, const VobId* recognised,
                          ZemIlsCacheKey::RouteType routeType, const char* targetName,
                          ZemIlsCacheData& data) {
  const std::string sourceText = toText(sourceFormat);
  const ZemIlsCacheKey key{targetName, sourceFormat, routeType};
  // A hit answers unless it still asks for the recognition that the
  // caller has just done.
  auto answered = [&](const ZemIlsCacheData& cached) {
    if (recognised != nullptr && cached.decision == ZemIlsCacheData::XML_RECOGNIZE) {
      decision("DEST_ILS: XML Auto-Recognize and ILS cache are out of sync, updating cache.");
      return false;
    }
    data = cached;
    // A stored refusal must still record its error, because the helper is that of the present
    // request.
    getErrorFromCache(data, sourceText, targetName, routeType, helper);
    return true;
  };
  ZemIlsCacheData cached;
  // The first look is made without the update lock, so hits do not wait while another thread reads
  // the directory.
  if (get(key, cached) && answered(cached)) return;
  trace("Locking for cache update");
  std::lock_guard update(m_updateLock);
  // Another thread may have stored this key during the wait, so a second look saves repeating the
  // searches. get and set take the global lock while the update lock is held; taking the two in
  // the opposite order anywhere could deadlock.
  if (get(key, cached) && answered(cached)) return;

  std::vector<std::string> allowed;
  if (data.decision != ZemIlsCacheData::XML_RECOGNIZE) {
    if (isAllowedFormat(helper, routeType, targetName, sourceText, allowed)) {
      data.decision = ZemIlsCacheData::PASS_ALLOWED;
      set(key, data);
      decision("DEST_ILS: Format " + quoted(sourceText) +
               " is in target's allowed list.  No conversion required.");
      return;
    }
    decision("Format " + quoted(sourceText) + " was not found in allowed message list.");
    logAllowedList(allowed);
  } else {
    // Moved out first, because resetting data would empty the list.
    allowed = std::move(data.allowed);
    data = ZemIlsCacheData();
    for (const std::string& name : allowed) {
      if (name != sourceText) continue;
      data.decision = ZemIlsCacheData::PASS_ALLOWED;
      set(key, data);
      decision("DEST_ILS: Format " + quoted(sourceText) +
               " is in target's allowed list.  No conversion required.");
      return;
    }
  }

  VobId format;
  // A recognised id is used as it is; otherwise the source name is parsed and bound within the
  // repository's default namespace.
  if (recognised != nullptr) {
    format = *recognised;
  } else {
    const VobId parsed = VobDataDefDomain::getInstance().parseId(sourceFormat);
    format = VobMsgFormatManager::get(repository).bindFormat(repository.defaultNamespace(), parsed);
  }
  if (format.isNull()) {
    decision("DEST_ILS: No MDR format found for the message descriptor " + quoted(sourceText) +
             ".");
    // Not a refusal but a request to recognise the content. The list is stored with it, so later
    // messages of this format name also skip the directory.
    data.decision = ZemIlsCacheData::XML_RECOGNIZE;
    data.allowed = allowed;
    set(key, data);
    return;
  }
  decision("DEST_ILS: Searching conversion map: source format " + quoted(format.print()) +
           ", current MDR namespace " + quoted(repository.defaultNamespace().print()) + ".");
  logAllowedList(allowed);
  std::string targetFormatName;
  const std::vector<VobId> maps =
      VobMsgFormatManager::get(repository).findMaps(format, allowed, targetFormatName, VobId());
  // With several maps there is no rule to choose by. The exception leaves before the store is
  // updated, so the next request searches again.
  if (maps.size() > 1)
    zemIlsRaise(ZEMRC_MULTIPLE_MAPS,
                "More than one conversion map exists to convert from " + quoted(format.print()) +
                    " to " + quoted(targetFormatName) + ".",
                545, "ZemIlsCache::findMap");
  if (maps.size() == 1) {
    decision("DEST_ILS: Found conversion map " + quoted(maps.front().print()) + ".");
    data.decision = ZemIlsCacheData::CONVERT;
    data.mapId = maps.front();
    data.targetFormat = targetFormatName;
  } else {
    decision("DEST_ILS: Conversion map was not found.");
    data.decision = ZemIlsCacheData::PASS_NOTALLOWED;
    // Records the error for the request that found it; later ones get theirs when the stored
    // refusal is hit.
    getErrorFromCache(data, sourceText, targetName, routeType, helper);
  }
  set(key, data);
}

void ZemIlsCache::getErrorFromCache(const ZemIlsCacheData& data, const std::string& sourceFormat,
                                    const char* targetName, uint32_t routeType,
                                    const ZemIlsHelper& helper) {
  // Called for every hit, but only a refusal has an error to record.
  if (data.decision != ZemIlsCacheData::PASS_NOTALLOWED) return;
  zemIlsRecordMapNotFound(helper,
                          "No map found to convert format " + quoted(sourceFormat) + " sent to " +
                              ZemIlsCacheKey::routeTypeText(routeType) + " " + quoted(targetName) +
                              ".",
                          945, "ZemIlsCache::getErrorFromCache");
}
