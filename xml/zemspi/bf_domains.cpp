/*
 * Builds the three generic domains inside one object on the first call of bfDomains() and hands
 * out that object from then on. The constructor names each domain, then passes it with its
 * attribute table to one shared template that configures and registers it.
 */
#include "bf_domains.h"

#include "vobutil/pool_ctrl.h"

namespace zemspi {
namespace {

VobMutex g_lock;
VobPoolCtrl g_ctrl;
VobPoolCtrlList g_list;

// N is deduced from the table, so the attribute count passed on follows its length: four for
// kComponentAttributes, one for the other two.
template <size_t N>
void configure(VobGenDomain& domain, const char* objectClass, const char* const (&attributes)[N]) {
  domain.setStanzaInfo(objectClass, "300", static_cast<int>(N), attributes, 0, nullptr, nullptr);
  domain.registerInstance();
}

constexpr const char* kServiceAttributes[] = {"routeentry"};
constexpr const char* kComponentAttributes[] = {"element", "messagelist", "outmsglist",
                                                "namespace"};
constexpr const char* kElementAttributes[] = {"inlineservice"};

}  // namespace

BfDomains::BfDomains()
    : service("BusinessService"), component("BusinessComponent"), element("BusinessElement") {
  configure(service, "BusinessService", kServiceAttributes);
  configure(component, "BusinessComponent", kComponentAttributes);
  configure(element, "BusinessElement", kElementAttributes);
}

const BfDomains& bfDomains() {
  return vobPoolGet<BfDomains>(g_ctrl, g_lock, g_list, [] { return new BfDomains; });
}

}  // namespace zemspi
