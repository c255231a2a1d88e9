// DN forms and object classes of the messaging configuration.
#include "pylldci/entry_model/pyl_directory_layout.h"

#include <array>

#include "pylldci/entry_model/pyl_dn_escape.h"

namespace {

constexpr std::array<const char*, 21> kClassNames = {
    "Unknown",
    "BusinessService",
    "BusinessComponent",
    "BusinessElement",
    "Bridge",
    "MessageDescription",
    "Client",
    "Startup",
    "Location",
    "Audit",
    "SubnetUtils",
    "ErrorProfile",
    "PutProfile",
    "GetProfile",
    "Dictionary",
    "GatewayConfiguration",
    "ToMessagePartner",
    "FromMessagePartner",
    "tevLdapServer",
    "domain",
    "Node",
};

constexpr const char* kDomainClass = "domain";

bool known(pylEntryType type) { return type >= pylETBusinessService && type <= pylETNode; }

bool isGatewayType(pylEntryType type) {
  return type >= pylETGatewayConfiguration && type <= pylETFromMessagePartner;
}

bool present(const char* text) { return text && *text; }

std::string escaped(const char* name) { return pylEscapeDnValue(name); }

std::string gatewayTypeBase(const char* domain, const pylDirectoryBases& bases) {
  if (!present(domain) || bases.gatewayBase.empty()) return bases.gatewayBase;
  std::string base = "dc=" + escaped(domain) + "," + bases.gatewayBase;
  return !bases.exists || bases.exists(base) ? base : std::string();
}

}  // namespace

std::string pylProductBase(const std::string& commonRoot) { return "dc=Vela," + commonRoot; }
std::string pylGatewayBase(const std::string& commonRoot) { return "dc=qor," + commonRoot; }

const char* pylEntryClassName(pylEntryType type) {
  return known(type) ? kClassNames[type] : kClassNames[0];
}

const char* pylEntryObjectClass(pylEntryType type, bool named) {
  if (!known(type)) return nullptr;
  if (isGatewayType(type) && !named) return kDomainClass;
  return kClassNames[type];
}

std::string pylComposeEntryDn(pylEntryType type, const char* name, const char* domain,
                              const pylDirectoryBases& bases) {
  if (!known(type)) return {};
  if (type == pylETLdapServer) return present(name) ? "cn=" + escaped(name) : std::string();
  if (type == pylETGatewayDomain) {
    if (bases.gatewayBase.empty()) return {};
    return present(name) ? "dc=" + escaped(name) + "," + bases.gatewayBase : bases.gatewayBase;
  }
  std::string base = isGatewayType(type) ? gatewayTypeBase(domain, bases) : bases.productBase;
  if (base.empty()) return {};
  std::string dn = present(name) ? "cn=" + escaped(name) + "," : std::string();
  return dn + "dc=" + kClassNames[type] + "," + base;
}
