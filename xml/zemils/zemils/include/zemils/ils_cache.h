// ZemIlsCache: the one decision cache per process of both XML exits. For a
// message format, a target name and a route type it decides whether the
// target takes the format as it is, which conversion map turns it into a
// format the target takes, or whether the message must first be recognised
// by its content. Decisions come from the target's directory entry (its
// "messagelist" values) and the repository, and are kept until the
// repository's modification count moves.
//
// Locks: the global lock guards each look-up and store; a missing decision
// is computed under the instance's update lock (taken first), so at most
// one thread reads the directory and the repository for the cache.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "pyl/pyl.h"
#include "vobcore/id.h"
#include "zemils_export.h"

class VobRepository;
class VobUtCacheImpl;
class ZemIlsHelper;
class ZemIlsCacheStore;

struct ZEMILS_EXPORT ZemIlsCacheKey {
  enum RouteType : uint32_t { CLIENT = 0, BUSINESS_COMPONENT = 1, BUSINESS_ELEMENT = 2 };

  std::string targetName;
  std::u16string sourceFormat;
  RouteType routeType = CLIENT;

  // The store's hash: format units and target bytes (signed) folded by 5,
  // the two low bits telling the route type, times 6.
  uint32_t hash() const;
  bool operator==(const ZemIlsCacheKey& other) const {
    return targetName == other.targetName && sourceFormat == other.sourceFormat &&
           routeType == other.routeType;
  }
  // "Client", "BC", "BE", or "!ERROR".
  static const char* routeTypeText(uint32_t routeType);
};

struct ZEMILS_EXPORT ZemIlsCacheData {
  enum Decision : uint32_t {
    NOT_DECIDED = 0,
    PASS_ALLOWED = 1,
    PASS_NOTALLOWED = 2,
    CONVERT = 3,
    XML_RECOGNIZE = 4
  };

  VobId mapId;               // CONVERT only
  std::string targetFormat;  // CONVERT only
  Decision decision = NOT_DECIDED;
  std::vector<std::string> allowed;  // kept with XML_RECOGNIZE only

  // The decision's name, or "!ERROR".
  static const char* decisionText(uint32_t decision);
};

class ZEMILS_EXPORT ZemIlsCache {
 public:
  enum Action : uint32_t { NO_MAP = 0, FORMAT_ALLOWED = 1, CONVERT_BY_MAP = 2, RENAME_FORMAT = 3 };

  // One thread's last decision to pass or convert, kept by its caller: a
  // thread sends the same format to the same target message after
  // message, and getMap answers it again without building its key or
  // copying the stored decision while the store has not changed since
  // (the stored entry is still used, by the key and hash kept here, so
  // the store's order of use stays what it would be).
  class ZEMILS_EXPORT Recent {
   private:
    friend class ZemIlsCache;
    bool holds(uint64_t generation, ZemIlsCacheKey::RouteType routeType, const char* targetName,
               const PYLMSG_3& message) const;

    bool held_ = false;
    uint64_t generation_ = 0;
    ZemIlsCacheKey::RouteType routeType_ = ZemIlsCacheKey::CLIENT;
    std::string targetName_;
    int32_t format_ = 0;
    std::string formatName_;  // Format -1 only
    Action action_ = NO_MAP;
    VobId mapId_;
    std::string targetFormat_;
    ZemIlsCacheKey key_;
    uint32_t hash_ = 0;
  };

  // The process's cache, made by the first call; it lives until the
  // process ends.
  static ZemIlsCache& addRef(VobRepository& repository);
  // Releases nothing.
  static void delRef();

  // What to do with the message for the target. mapId is set for
  // CONVERT_BY_MAP, targetFormat for CONVERT_BY_MAP and RENAME_FORMAT. A
  // missing map or unrecognisable content is recorded through the helper
  // and answers NO_MAP; several maps (20007), a target entry not found
  // exactly once (20500) and repository errors are raised.
  // With recent, a decision the thread made last is answered from it (not
  // while decisions are logged, so that the log shows each look-up) and a
  // new one to pass or convert is kept there.
  Action getMap(VobRepository& repository, const ZemIlsHelper& helper, const PYLMSG_3& message,
                ZemIlsCacheKey::RouteType routeType, const char* targetName, VobId& mapId,
                std::string& targetFormat, Recent* recent = nullptr);

  // The message's format name: FormatName (up to its first NUL, all 132
  // characters without one) for Format -1, else "pylMsg%08d".
  static std::string getFormatName(const PYLMSG_3& message);

  // Empties the store and takes the shared repository's count afresh.
  void clearCache();

  ZemIlsCache(const ZemIlsCache&) = delete;
  ZemIlsCache& operator=(const ZemIlsCache&) = delete;

 private:
  explicit ZemIlsCache(VobRepository& repository);
  ~ZemIlsCache();

  void findMap(VobRepository& repository, const ZemIlsHelper& helper,
               const std::u16string& sourceFormat, const VobId* recognised,
               ZemIlsCacheKey::RouteType routeType, const char* targetName, ZemIlsCacheData& data);
  bool get(const ZemIlsCacheKey& key, ZemIlsCacheData& data);
  void set(const ZemIlsCacheKey& key, const ZemIlsCacheData& data);
  void getErrorFromCache(const ZemIlsCacheData& data, const std::string& sourceFormat,
                         const char* targetName, uint32_t routeType, const ZemIlsHelper& helper);
  bool isAllowedFormat(const ZemIlsHelper& helper, ZemIlsCacheKey::RouteType routeType,
                       const char* targetName, const std::string& sourceFormat,
                       std::vector<std::string>& allowed);
  bool isAllowedFormatNative(const ZemIlsHelper& helper, const char* elementName,
                             const std::string& sourceFormat, std::vector<std::string>& allowed);
  // Empties the store when the repository counts a change; the store's
  // generation after it. syncLDAP takes the global lock, syncLocked runs
  // under it.
  uint64_t syncLDAP(VobRepository& repository);
  uint64_t syncLocked(VobRepository& repository);
  // byContent: the decision rests on the message's content, not only on
  // its format name and the target.
  Action decideAfresh(VobRepository& repository, const ZemIlsHelper& helper,
                      const PYLMSG_3& message, ZemIlsCacheKey::RouteType routeType,
                      const char* targetName, VobId& mapId, std::string& targetFormat,
                      bool& byContent);

  int32_t m_modsCount;
  // Moves with every change of the store (under the global lock).
  std::atomic<uint64_t> m_generation{0};
  std::unique_ptr<ZemIlsCacheStore> m_store;
  std::mutex m_updateLock;
};
