/*
 * Implements what identifiers with a name and a scope have in common: text form, directory DN,
 * hash, equality and rebasing. Text, DN, hash and rebasing recurse along the scope chain, each
 * level adding its own part. Rebasing works on a fresh clone, so identifiers sharing this
 * implementation keep their value. Where storedName() gives null, name() supplies the text
 * instead.
 */
#include "process_locks.h"
#include "vobcore/impl/domain.h"
#include "vobcore/impl/id_impl.h"
#include "vobutil/ldap_util.h"
#include "vobutil/text_conversion.h"

namespace {
struct IdentifierLock {};
}  // namespace

VobId VobBaseIdImpl::parent(const VobId& self) const {
  return m_scope.isNull() ? self : m_scope.parent();
}

std::u16string VobBaseIdImpl::toString() const {
  const VobDomain& own = domain();
  std::u16string text;
  // Generic types show the bare name. For the others a scope that is the root adds no text of its
  // own, but its delimiter can still precede the name.
  if (own.type() < VOB_DOMAIN_GENERIC) {
    if (!m_scope.isSystem()) text = m_scope.toString();
    if (!m_scope.isNull()) {
      const char16_t delimiter = isInline() ? u'.' : own.parentDelim(m_scope.domain());
      if (delimiter != 0) text += delimiter;
    }
  }
  std::u16string plain = name();
  return text + (own.isQuotesSupported() ? own.quoteName(plain) : plain);
}

std::string VobBaseIdImpl::print() const {
  const std::u16string text = toString();
  return vobToMbcs(text.data(), static_cast<uint32_t>(text.size()), false);
}

uint32_t VobBaseIdImpl::hash() const {
  const uint32_t scopePart = m_scope.isNull() ? 0 : 5 * m_scope.hash();
  const std::u16string* stored = storedName();
  const std::u16string computed = stored ? std::u16string() : name();
  uint32_t namePart = 0;
  // Unsigned arithmetic wraps on long names. "ab" in the null scope gives (97 * 5 + 98) * 5 =
  // 2915.
  for (const char16_t unit : stored ? *stored : computed) namePart = namePart * 5 + unit;
  return scopePart + 5 * namePart;
}

VobId VobBaseIdImpl::withScope(const VobId& scope) const {
  // A clone starts at count 0 and wrap takes the first reference, so the scope is set on this copy
  // alone.
  VobId copy = wrap(clone());
  get(copy)->setScope(scope);
  return copy;
}

VobId VobBaseIdImpl::compose(const VobId& context) const {
  // For b in a, where a has no scope, a is placed in the context first and b then in that result.
  return withScope(m_scope.isNull() ? context : m_scope.compose(context));
}

VobId VobBaseIdImpl::getRelative(const VobId& context) const {
  if (m_scope == context) return withScope(VobId::null());
  // Climbs until some scope equals the context. A null answer means it was not found and is handed
  // down unchanged.
  const VobId relativeScope = m_scope.getRelative(context);
  return relativeScope.isNull() ? VobId::null() : withScope(relativeScope);
}

VobId VobBaseIdImpl::getContext() const { return *this; }

std::u16string VobBaseIdImpl::entryDn() const {
  std::u16string dn = u"cn=" + VobLdapUtil::dnEscape(VobUniString(name())).toUString() + u",";
  dn += domain().parentConnectorDn(m_scope.domain());
  if (!m_scope.isSystem()) dn += m_scope.entryDn();
  return dn;
}

bool VobBaseIdImpl::equals(const VobId& other) const {
  const VobIdImpl* that = get(other);
  if (that == this) return true;
  // Domains compare by address, so the same name under two domain instances is not equal.
  if (&that->domain() != &domain()) return false;
  return sameNameAs(*that) && that->scopeEquals(m_scope);
}

bool VobBaseIdImpl::nameIs(std::u16string_view text) const {
  const std::u16string* stored = storedName();
  return stored ? *stored == text : name() == text;
}

bool VobBaseIdImpl::sameNameAs(const VobIdImpl& other) const {
  const std::u16string* stored = storedName();
  return stored ? other.nameIs(*stored) : other.nameIs(name());
}

VobIdImpl* VobBaseIdImpl::copyOnWrite() {
  std::lock_guard<VobMutex> lock(vobCoreLock<IdentifierLock>());
  return refCount() > 1 ? clone() : this;
}

int VobNamedIdImpl::compare(const VobId& other) const {
  return get(other)->compareWithNamedId(*this);
}

// When a.compare(b) is called on identifiers, a arrives here as this and b as other: "a" against
// "b" gives 1, equal names give 0.
int VobNamedIdImpl::compareWithNamedId(const VobNamedIdImpl& other) const {
  // UTF-16 units as unsigned values; a prefix orders first.
  return m_name < other.m_name ? 1 : 0;
}
