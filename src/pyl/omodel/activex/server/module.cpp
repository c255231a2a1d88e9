// The server's module, its class table and exports. Every class built is
// served, those the type library marks not creatable included.
#include "server/module.h"

#include "directory/directory_agent.h"
#include "directory/directory_item.h"
#include "info/error_object.h"
#include "info/message_info.h"
#include "messages/message_classes.h"
#include "options/option_classes.h"
#include "session/business_element.h"
#include "session/client.h"
#include "storage/storage_queue.h"
#include "themes/business.h"
#include "themes/route.h"
#include "themes/theme_info.h"
#include "themes/theme_lists.h"
#include "themes/trailer.h"
#include "themes/workflow.h"
#include "values/ils_log.h"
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
       {&cc::VelaReportOptions(), &com::createObject<CVelaReportOptions>},
       {&cc::VelaClient(), &com::createObject<CVelaClient>},
       {&cc::VelaBusinessElement(), &com::createObject<CVelaBusinessElement>},
       {&cc::VelaClientRequest(), &com::createObject<CVelaClientRequest>},
       {&cc::VelaClientResponse(), &com::createObject<CVelaClientResponse>},
       {&cc::VelaBeRequest(), &com::createObject<CVelaBeRequest>},
       {&cc::VelaBeResponse(), &com::createObject<CVelaBeResponse>},
       {&cc::VelaStorable(), &com::createObject<CVelaStorable>},
       {&cc::VelaExceptionMessage(), &com::createObject<CVelaExceptionMessage>},
       {&cc::VelaPublication(), &com::createObject<CVelaPublication>},
       {&cc::VelaSubscription(), &com::createObject<CVelaSubscription>},
       {&cc::VelaError(), &com::createObject<CVelaError>},
       {&cc::VelaGetOptions(), &com::createObject<CVelaGetOptions>},
       {&cc::VelaExceptionOptions(), &com::createObject<CVelaExceptionOptions>},
       {&cc::VelaILSData(), &com::createObject<CVelaILSData>},
       {&cc::VelaLogInformation(), &com::createObject<CVelaLogInformation>},
       {&cc::VelaStorageQueue(), &com::createObject<CVelaStorageQueue>},
       {&cc::VelaDirectoryItem(), &com::createObject<CVelaDirectoryItem>},
       {&cc::VelaDirectoryAgent(), &com::createObject<CVelaDirectoryAgent>},
       {&cc::VelaMessageInfo(), &com::createObject<CVelaMessageInfo>},
       {&cc::VelaExceptionInfo(), &com::createObject<CVelaExceptionInfo>},
       {&cc::VelaExcErrorData(), &com::createObject<CVelaExcErrorData>},
       {&cc::VelaConfig(), &com::createObject<CVelaConfig>},
       {&cc::VelaSystemConfig(), &com::createObject<CVelaSystemConfig>}},
      com::ServedClasses::kEveryListed);
  return instance;
}

}  // namespace pylx

COM_SERVER_EXPORTS(pylx::module())
