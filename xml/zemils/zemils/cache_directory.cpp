// The decision cache's directory reads: the target's allowed message
// formats, through the core's directory services.
#include <cstring>

#include "cache_errors.h"
#include "oslayer/ascii_text.h"
#include "vobcore/stanza/ldap_dir_interface_adapter.h"
#include "zemils/ils_cache.h"
#include "zemils/ils_helper.h"
#include "zemils/ils_log.h"
#include "zemutil/return_codes.h"

RAS1_DEFINE_UNIT("zemilsch");
ZEMILS_DEFINE_LOG(g_log);

namespace {

constexpr char kMessageList[] = "messagelist";

// Frees the item the core handed out, on every way out.
class ZemIlsFreeItemBuffer {
 public:
  // Holds references only, so the item must be declared before its guard and outlive it.
  ZemIlsFreeItemBuffer(const ZemIlsHelper& helper, PYLBUFFER& item)
      : helper_(helper), item_(item) {}
  ~ZemIlsFreeItemBuffer() {
    // An item that was never filled has nothing to give back. The item is emptied in either case,
    // so no pointer to a freed block stays behind.
    if (item_.BufLen != 0 && item_.pBuffer != nullptr) {
      zemIlsLog(g_log, ZEMILS_TRACE_DETAIL, "Detail - Free ItemRes buffer");
      helper_.free(item_.pBuffer);
    }
    item_ = PYLBUFFER{};
  }
  ZemIlsFreeItemBuffer(const ZemIlsFreeItemBuffer&) = delete;
  ZemIlsFreeItemBuffer& operator=(const ZemIlsFreeItemBuffer&) = delete;

 private:
  const ZemIlsHelper& helper_;
  PYLBUFFER& item_;
};

// The request points into the caller's strings, so both must live until the look-up is done. The
// callers keep the name in a local string for that reason.
PYLDIRSEARCHREQ_1 searchRequest(const char* startDn, const std::string& name) {
  return PYLDIRSEARCHREQ_1{PYLDIRSEARCHREQ_SIGNATURE, 1,           0, startDn,
                           PYLDSEARCH_SUBTREE,        name.c_str()};
}

PYLDIRSEARCHRES_1 searchResult() { return PYLDIRSEARCHRES_1{PYLDIRSEARCHRES_SIGNATURE, 1, 0, 0}; }

bool fetchItem(const ZemIlsHelper& helper, uint32_t index, PYLBUFFER& item) {
  PYLDIRITEMREQ_1 request{PYLDIRITEMREQ_SIGNATURE, 1, index};
  // Emptied before the call, so that a failed fetch does not leave an old pointer which the guard
  // would free again.
  item = PYLBUFFER{};
  return helper.dirGetItem(request, item) == 1;
}

// The item's values of the attribute at indexes 0, 1, ... up to the first
// that is missing.
std::vector<std::string> valuesOf(PYLBUFFER& item, const char* attribute) {
  std::vector<std::string> values;
  for (uint32_t i = 0;; ++i) {
    char* value = nullptr;
    if (!pylDirGetValueEx(&item, attribute, i, &value) || value == nullptr) break;
    // Copied into strings, so the list stays usable after the guard has freed the item.
    values.emplace_back(value);
  }
  return values;
}

}  // namespace

// True means the format may pass unconverted, because the target lists it or lists nothing at all.
// On false, allowed holds the target's list, which findMap then uses to search for a conversion
// map. A business element is looked up through the components that contain it.
bool ZemIlsCache::isAllowedFormat(const ZemIlsHelper& helper, ZemIlsCacheKey::RouteType routeType,
                                  const char* targetName, const std::string& sourceFormat,
                                  std::vector<std::string>& allowed) {
  if (routeType == ZemIlsCacheKey::BUSINESS_ELEMENT)
    return isAllowedFormatNative(helper, targetName, sourceFormat, allowed);
  const char* startDn = routeType == ZemIlsCacheKey::CLIENT ? "dc=Client" : "dc=BusinessComponent";
  // The name is escaped so that a character with a meaning in search filters, such as an asterisk,
  // stands for itself.
  const std::string name = "cn=" + VobLDAPDirInterfaceAdapter::escapeFilterValue(targetName);
  PYLDIRSEARCHREQ_1 request = searchRequest(startDn, name);
  PYLDIRSEARCHRES_1 result = searchResult();
  const auto notFound = [&] {
    zemIlsRaise(ZEMRC_UNEXPECTED_CHANGES,
                std::string("DEST_ILS: ") + ZemIlsCacheKey::routeTypeText(routeType) + " '" +
                    targetName + "' was not found in LDAP/LDIF.",
                729, "ZemIlsCache::isAllowedFormat");
  };
  // Exactly one entry must match; no match and several matches are both answered as not found.
  if (helper.dirLookUp(request, result) != 1 || result.Matches != 1) {
    zemIlsLog(g_log, ZEMILS_TRACE_DETAIL,
              "Detail - No stanza in LDAP:" + name + "," + std::string(startDn));
    notFound();
  }
  PYLBUFFER item{};
  // Set up before the fetch, so the item is also given back when notFound throws.
  ZemIlsFreeItemBuffer guard(helper, item);
  if (!fetchItem(helper, 0, item)) notFound();
  uint32_t count = 0;
  pylDirCountAttributesEx(&item, &count);
  // Walks all attributes by position, because the message list is made of repeated attributes with
  // one format each.
  for (uint32_t i = 0; i < count; ++i) {
    char* attribute = nullptr;
    char* value = nullptr;
    if (!pylDirGetAttributeAtEx(&item, i, &attribute, &value) || attribute == nullptr ||
        value == nullptr || std::strcmp(attribute, kMessageList) != 0)
      continue;
    // Names gathered so far may remain in allowed here; findMap does not read the list after a
    // true answer.
    if (sourceFormat == value) return true;
    allowed.emplace_back(value);
  }
  // An empty list permits every format. With the list A, B and the source format C the answer is
  // false, and allowed holds A and B.
  return allowed.empty();
}

// Goes through the components until one contains the element; that one alone decides and later
// ones are not read. A failed look-up or an element found nowhere answers false and adds nothing
// to allowed.
bool ZemIlsCache::isAllowedFormatNative(const ZemIlsHelper& helper, const char* elementName,
                                        const std::string& sourceFormat,
                                        std::vector<std::string>& allowed) {
  const std::string name = "cn=*";
  PYLDIRSEARCHREQ_1 request = searchRequest("dc=BusinessComponent", name);
  PYLDIRSEARCHRES_1 result = searchResult();
  if (helper.dirLookUp(request, result) == 0) return false;
  for (uint32_t d = 0; d < result.Matches; ++d) {
    PYLBUFFER item{};
    ZemIlsFreeItemBuffer guard(helper, item);
    // An entry that cannot be fetched is passed over, and the search goes on with the next.
    if (!fetchItem(helper, d, item)) continue;
    const std::vector<std::string> cn = valuesOf(item, "cn");
    bool found = false;
    for (const std::string& element : valuesOf(item, "element"))
      if (element == elementName) found = true;
    if (!found) continue;
    zemIlsLog(g_log, ZEMILS_LOG_MERGE,
              "DEST_ILS: Merging message list from BC '" + (cn.empty() ? "" : cn.front()) +
                  "' for native message.");
    for (const std::string& value : valuesOf(item, kMessageList)) {
      // ASCII case does not count here, unlike in isAllowedFormat: orders passes against a listed
      // ORDERS.
      if (osl::asciiCaseCompare(value.c_str(), sourceFormat.c_str()) == 0) {
        allowed.clear();
        return true;
      }
      // A format listed twice is kept once. This comparison is exact, so names that differ only in
      // case both stay.
      bool listed = false;
      for (const std::string& name2 : allowed) listed = listed || name2 == value;
      if (!listed) allowed.push_back(value);
    }
    // As for the other route types, a component that lists no formats permits every format.
    if (allowed.empty()) return true;
    return false;
  }
  return false;
}
