// The three generic domains through which the business-flow check reads
// the messaging configuration from the repository: business services
// ("routeentry"), components ("element", "messagelist", "outmsglist",
// "namespace") and elements ("inlineservice"). Built once per process and
// registered for its life; a failed build is raised again on every use.
#pragma once

#include "vobcore/impl/gen_domain.h"

namespace zemspi {

struct BfDomains {
  BfDomains();
  VobGenDomain service;
  VobGenDomain component;
  VobGenDomain element;
};

const BfDomains& bfDomains();

}  // namespace zemspi
