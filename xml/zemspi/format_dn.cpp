/*
 * Turns the DN of a directory entry into a repository identifier. Both DNs are split into RDNs,
 * the entry's tail is matched with the root DN by key, and the RDNs at its front are checked for
 * the fixed layout. Whatever lies between is a chain of namespaces, resolved from the outermost
 * inwards because each identifier needs its parent as scope. A mismatch ends in an error that
 * names the DN.
 */
#include "format_dn.h"

#include <string>
#include <vector>

#include "ldapcore/dn.h"
#include "spi_names.h"
#include "vobcore/impl/namespace_domain.h"
#include "vobmf/def_domains.h"
#include "vobutil/error.h"
#include "vobutil/text_conversion.h"

namespace zemspi {
namespace {

// One RDN: its attribute type, its value as it stands for, and its key.
struct Rdn {
  std::string type;
  std::string value;
  // Built from the whole RDN and used to match the root DN; the fixed parts are compared by type
  // and value instead.
  std::string key;
};

// RDNs of a DN from the entry outwards; a DN may not hold more than this.
constexpr size_t kMaxRdns = 256;

[[noreturn]] void notAFormat(std::string_view dn) {
  vobRaise(VOB_RC(VOBRC_INTERNAL_ERROR), 1, VobError::ERROR,
           {"zemspi::formatIdFromDn", __LINE__, __FILE__, "1.0"},
           "Internal error: the directory entry '" + std::string(dn) +
               "' is not a message format of the repository.");
}

// Changes ASCII letters only, whatever the locale; other bytes stay as they are.
std::string lowered(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

// `dn` is shortened from the front on each round, so `whole` carries the full text for the error.
// An empty DN gives an empty list.
std::vector<Rdn> rdnsOf(std::string_view dn, std::string_view whole) {
  std::vector<Rdn> rdns;
  while (!dn.empty()) {
    if (rdns.size() == kMaxRdns) notAFormat(whole);
    const size_t end = ldapcore::firstRdnEnd(dn);
    const std::string_view rdn = dn.substr(0, end);
    std::string_view type, value;
    if (!ldapcore::splitAva(ldapcore::firstAva(rdn), type, value)) notAFormat(whole);
    while (!type.empty() && type.front() == ' ') type.remove_prefix(1);
    while (!type.empty() && type.back() == ' ') type.remove_suffix(1);
    rdns.push_back({lowered(type), ldapcore::unescapeValue(value), ldapcore::dnKey(rdn)});
    dn = end < dn.size() ? dn.substr(end + 1) : std::string_view();
  }
  return rdns;
}

bool is(const Rdn& rdn, const char* type, const char* value) {
  return rdn.type == type && lowered(rdn.value) == value;
}

VobId named(const VobDomain& domain, const std::string& name, const VobId& scope) {
  VobId id = domain.newId();
  id.set(toUtf16(name), scope, true);
  return id;
}

}  // namespace

VobId formatIdFromDn(std::string_view dn, std::string_view rootDn) {
  const std::vector<Rdn> entry = rdnsOf(dn, dn);
  const std::vector<Rdn> root = rdnsOf(rootDn, rootDn);
  // Three RDNs are the least a format needs below the root. The test also keeps the subtraction
  // that follows from wrapping around.
  if (entry.size() < root.size() + 3) notAFormat(dn);
  const size_t below = entry.size() - root.size();
  for (size_t i = 0; i < root.size(); ++i)
    if (entry[below + i].key != root[i].key) notAFormat(dn);
  if (entry[0].type != "cn" || !is(entry[1], "dc", "messageformat") ||
      !is(entry[2], "dc", "metadata"))
    notAFormat(dn);

  VobId scope = VobId::root();
  if (below > 3) {
    // Namespaces from the outermost (next to "dc=Namespace") inwards.
    if (below < 5 || !is(entry[below - 1], "dc", "namespace")) notAFormat(dn);
    for (size_t i = below - 2; i >= 3; --i) {
      if (entry[i].type != "cn") notAFormat(dn);
      scope = named(VobNamespaceDomain::getInstance(), entry[i].value, scope);
    }
  }
  return named(VobDataDefDomain::getInstance(), entry[0].value, scope);
}

}  // namespace zemspi
