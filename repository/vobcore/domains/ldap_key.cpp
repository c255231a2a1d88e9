// LDAP keys: the stored text of one or more identifiers,
// name1 S ... namen S scope1 S ... scopen with S the key separator.
#include "core_check.h"
#include "vobcore/core_error_msg.h"
#include "vobcore/impl/domain.h"
#include "vobcore/impl/namespace_domain.h"

std::vector<VobKeyPiece> VobDomain::parseCompositeLdapKeyRaw(const std::u16string& key,
                                                             size_t count) const {
  const char16_t separator = ldapKeySeparator();
  std::vector<std::u16string> texts;
  size_t start = 0;
  for (;;) {
    const size_t found = key.find(separator, start);
    texts.push_back(key.substr(start, found == std::u16string::npos ? found : found - start));
    if (found == std::u16string::npos) break;
    start = found + 1;
  }
  // The parts pair up as names and scopes; a longer key has no place to go.
  if (texts.size() % 2 != 0 || texts.size() > 2 * count)
    VOBCORE_RAISE(VOBRC_STANZA_INVALID_IDKEY, VobCoreErrorMsg::invalidIdKey(separator, key));
  std::vector<VobKeyPiece> pairs(count);
  for (size_t i = 0; i < texts.size(); ++i) {
    if (i < count)
      pairs[i].name = std::move(texts[i]);
    else
      pairs[i - count].scope = std::move(texts[i]);
  }
  return pairs;
}

VobId VobDomain::parseRawId(const VobKeyPiece& pair) const {
  VobId id = newId();
  id.setName(validateName(pair.name));
  if (!pair.scope.empty()) id.setScope(VobNamespaceDomain::getInstance().parseId(pair.scope));
  return id;
}

std::vector<VobId> VobDomain::parseCompositeLdapKey(const std::u16string& key, size_t count) const {
  std::vector<VobId> ids;
  for (const VobKeyPiece& pair : parseCompositeLdapKeyRaw(key, count))
    ids.push_back(parseRawId(pair));
  return ids;
}

VobId VobDomain::parseLdapKey(const std::u16string& key) const {
  return parseCompositeLdapKey(key, 1).front();
}
