#include <list>
#include <unordered_map>

#include "mf_raise.h"
#include "vobcore/impl/repository_impl.h"
#include "vobcore/repository.h"
#include "vobcore/stanza/dn_list.h"
#include "vobcore/stanza/ldap_dir_interface_adapter.h"
#include "vobcore/stanza/search_set.h"
#include "vobmf/def_domains.h"
#include "vobmf/msg_format_manager.h"
#include "vobutil/pool_ctrl.h"
#include "vobutil/text_conversion.h"

VOB_RTTI_DEFINE(VobMsgFormatManager, VobManager)

// Search results by format name, least recently used first out, emptied
// when the directory's modification count changes.
class VobFmtBindCache {
 public:
  static constexpr size_t kCapacity = 257;

  explicit VobFmtBindCache(int modsCount) : m_modsCount(modsCount) {}

  VobMutex& lock() { return m_lock; }
  void follow(int modsCount) {
    if (modsCount == m_modsCount) return;
    m_modsCount = modsCount;
    m_order.clear();
    m_entries.clear();
  }
  const VobSearchSetList* find(const std::u16string& name) {
    const auto found = m_entries.find(name);
    if (found == m_entries.end()) return nullptr;
    m_order.splice(m_order.begin(), m_order, found->second);
    return &found->second->second;
  }
  const VobSearchSetList& insert(const std::u16string& name, VobSearchSetList results) {
    VOBMF_CHECK(m_entries.count(name) == 0, "Internal error: ret.second");
    m_order.emplace_front(name, std::move(results));
    m_entries.emplace(name, m_order.begin());
    if (m_order.size() > kCapacity) {
      m_entries.erase(m_order.back().first);
      m_order.pop_back();
    }
    return m_order.front().second;
  }

 private:
  using Entry = std::pair<std::u16string, VobSearchSetList>;
  VobMutex m_lock{VobMutex::RECURSIVE};
  int m_modsCount;
  std::list<Entry> m_order;
  std::unordered_map<std::u16string, std::list<Entry>::iterator> m_entries;
};

VobMsgFormatManager::VobMsgFormatManager(VobRepositoryImpl& repository)
    : VobManager(repository),
      m_bindCache(std::make_unique<VobFmtBindCache>(repository.modsCount())) {}

VobMsgFormatManager::~VobMsgFormatManager() = default;

VobMsgFormatManager& VobMsgFormatManager::get(VobRepository& repository) {
  return vobRefCast<VobMsgFormatManager>(repository.getManager(rttiClassInfo()));
}

VobId VobMsgFormatManager::findFormat(const std::u16string& name, const VobId& nameSpace) {
  return bindFormat(nameSpace, VobDataDefDomain::getInstance().parseId(name));
}

VobId VobMsgFormatManager::bindFormat(const VobId& context, const VobId& id) {
  if (!id.isRelative()) return id;
  std::lock_guard<VobMutex> guard(m_bindCache->lock());
  m_bindCache->follow(rep().modsCount());
  const std::u16string name = id.name();
  const VobSearchSetList* results = m_bindCache->find(name);
  const std::u16string rootDn = getRootDn();
  if (!results) {
    VobSearchSet request(rootDn);
    request.add("cn", u"");
    // The raw name, escaped for the filter only: it never changes what
    // the filter selects.
    const std::string filter =
        "cn=" + VobLDAPDirInterfaceAdapter::escapeFilterValue(vobToLdapString(name));
    VobSearchSetList found;
    search(found, request, filter, 2);
    results = &m_bindCache->insert(name, std::move(found));
  }
  const VobDnList dns(*results);
  VobId current = context;
  for (;;) {
    const VobId scope = id.scope().isNull() ? current : id.scope().compose(current);
    VobDnList::Range range = dns.select(scope, VobDataDefDomain::getInstance(), rootDn);
    const VobDnList::ComplexValue match = range.nextElement();
    if (match.found) {
      VobId answer = VobDataDefDomain::getInstance().newId();
      answer.set((*results)[match.element.index].getCn(), scope, true);
      return answer;
    }
    if (current.isSystem()) return VobId::null();
    current = current.scope();
  }
}
