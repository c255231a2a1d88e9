// The server's module, its class table and exports. Every class built is
// served, those the type library marks not creatable included.
#include "server/module.h"

#include "options/option_classes.h"
#include "themes/business.h"
#include "themes/route.h"
#include "themes/theme_info.h"
#include "themes/theme_lists.h"
#include "themes/trailer.h"
#include "themes/workflow.h"
#include "values/small_values.h"

namespace pylx {

com::Module& module() {
  namespace cc = VELAXLib::coclass;
  static com::Module instance(
      "pylx", VELAXLib::library(),
      {{&cc::VelaBusinessFlow(), &com::createObject<CVelaBusinessFlow>},
       {&cc::VelaBusinessService(), &com::createObject<CVelaBusinessService>},
       {&cc::VelaRoute(), &com::createObject<CVelaRoute>},
       {&cc::VelaRouteList(), &com::createObject<CVelaRouteList>},
       {&cc::VelaTrailer(), &com::createObject<CVelaTrailer>},
       {&cc::VelaTrailerList(), &com::createObject<CVelaTrailerList>},
       {&cc::VelaWorkflowService(), &com::createObject<CVelaWorkflowService>},
       {&cc::VelaWorkflow(), &com::createObject<CVelaWorkflow>},
       {&cc::VelaEteInfo(), &com::createObject<CVelaEteInfo>},
       {&cc::VelaThemeInfo(), &com::createObject<CVelaThemeInfo>},
       {&cc::VelaTimestamp(), &com::createObject<CVelaTimestamp>},
       {&cc::VelaSubject(), &com::createObject<CVelaSubject>},
       {&cc::VelaSyncpointDef(), &com::createObject<CVelaSyncpointDef>},
       {&cc::VelaSecurityDef(), &com::createObject<CVelaSecurityDef>},
       {&cc::VelaDirectoryAccess(), &com::createObject<CVelaDirectoryAccess>},
       {&cc::VelaStoreOptions(), &com::createObject<CVelaStoreOptions>},
       {&cc::VelaRetrieveOptions(), &com::createObject<CVelaRetrieveOptions>},
       {&cc::VelaReportOptions(), &com::createObject<CVelaReportOptions>}},
      com::ServedClasses::kEveryListed);
  return instance;
}

}  // namespace pylx

COM_SERVER_EXPORTS(pylx::module())
