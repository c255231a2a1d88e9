// The module hands the framework the five domains, once per process.
#include <gtest/gtest.h>

#include "vobcore/impl/module.h"
#include "vobmf/def_domains.h"
#include "vobmf/msg_format_module.h"

namespace {

TEST(MsgFormatModuleTest, InstalledModuleAnswersTheDefinitionTypes) {
  vobInitMsgFormatApi();
  VobMsgFormatModule::install();
  const struct {
    VobDomainType type;
    const VobDomain* domain;
  } cases[] = {
      {VOB_DOMAIN_MESSAGE_FORMAT, &VobDataDefDomain::getInstance()},
      {VOB_DOMAIN_MESSAGE_MAP, &VobMapDefDomain::getInstance()},
      {VOB_DOMAIN_XML_ENTITY, &VobXmlEntityDomain::getInstance()},
      {VOB_DOMAIN_FUNCTION_LIBRARY, &VobFuncLibDefDomain::getInstance()},
      {VOB_DOMAIN_XML_SCHEMA, &VobXmlSchemaDomain::getInstance()},
      {static_cast<VobDomainType>(6), &VobDomain::null()},
      {static_cast<VobDomainType>(7), &VobDomain::null()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.type));
    EXPECT_EQ(&VobModule::getDomain(c.type), c.domain);
  }
  EXPECT_EQ(&VobDomain::getInstance(VOB_DOMAIN_MESSAGE_MAP), &VobMapDefDomain::getInstance());
}

}  // namespace
