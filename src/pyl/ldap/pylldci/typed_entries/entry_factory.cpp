// The typed entry of each entry type.
#include "pylldci/typed_entries/pyl_entry_factory.h"

#include "pylldci/typed_entries/pyl_audit.h"
#include "pylldci/typed_entries/pyl_bridge.h"
#include "pylldci/typed_entries/pyl_business_component.h"
#include "pylldci/typed_entries/pyl_business_element.h"
#include "pylldci/typed_entries/pyl_business_service.h"
#include "pylldci/typed_entries/pyl_client.h"
#include "pylldci/typed_entries/pyl_dictionary.h"
#include "pylldci/typed_entries/pyl_error_profile.h"
#include "pylldci/typed_entries/pyl_gateway_configuration.h"
#include "pylldci/typed_entries/pyl_get_profile.h"
#include "pylldci/typed_entries/pyl_ldap_server.h"
#include "pylldci/typed_entries/pyl_location.h"
#include "pylldci/typed_entries/pyl_message_description.h"
#include "pylldci/typed_entries/pyl_message_partner.h"
#include "pylldci/typed_entries/pyl_node.h"
#include "pylldci/typed_entries/pyl_put_profile.h"
#include "pylldci/typed_entries/pyl_startup.h"
#include "pylldci/typed_entries/pyl_subnet_utils.h"

namespace {

template <class Entry>
std::unique_ptr<pylTypedEntryImpl> make() {
  return std::make_unique<Entry>();
}

}  // namespace

std::unique_ptr<pylTypedEntryImpl> pylMakeTypedEntry(pylEntryType type) {
  switch (type) {
    case pylETBusinessService:
      return make<pylBusinessServiceImpl>();
    case pylETBusinessComponent:
      return make<pylBusinessComponentImpl>();
    case pylETBusinessElement:
      return make<pylBusinessElementImpl>();
    case pylETBridge:
      return make<pylBridgeImpl>();
    case pylETMessageDescription:
      return make<pylMessageDescriptionImpl>();
    case pylETClient:
      return make<pylClientImpl>();
    case pylETStartup:
      return make<pylStartupImpl>();
    case pylETLocation:
      return make<pylLocationImpl>();
    case pylETAudit:
      return make<pylAuditImpl>();
    case pylETSubnetUtils:
      return make<pylSubnetUtilsImpl>();
    case pylETErrorProfile:
      return make<pylErrorProfileImpl>();
    case pylETPutProfile:
      return make<pylPutProfileImpl>();
    case pylETGetProfile:
      return make<pylGetProfileImpl>();
    case pylETDictionary:
      return make<pylDictionaryImpl>();
    case pylETGatewayConfiguration:
      return make<pylGatewayConfigurationImpl>();
    case pylETToMessagePartner:
      return make<pylToMPConfigurationImpl>();
    case pylETFromMessagePartner:
      return make<pylFromMPConfigurationImpl>();
    case pylETLdapServer:
      return make<pylLdapServerImpl>();
    case pylETNode:
      return make<pylNodeImpl>();
    default:
      return nullptr;
  }
}
