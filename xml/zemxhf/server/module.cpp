// The server's module, its class table and exports.
#include "server/module.h"

#include "fields/message.h"
#include "values/date.h"
#include "values/duration.h"
#include "values/encoding.h"
#include "values/options.h"
#include "values/qname.h"
#include "values/time_zone.h"

namespace zemxhf {

// Builds the module on the first call and returns that same instance afterwards; the
// function-local static is initialised once even when first calls coincide. Each row pairs a
// coclass of the type library with the function that creates its object, so a further class to be
// created through this table needs its own row.
com::Module& module() {
  namespace cc = ZEMXHFLib::coclass;
  static com::Module instance(
      "zemxhf", ZEMXHFLib::library(),
      {{&cc::ZemDate(), &com::createObject<CZemDate>},
       {&cc::ZemEncoding(), &com::createObject<CZemEncoding>},
       {&cc::ZemMessage(), &com::createObject<CZemMessage>},
       {&cc::ZemMsgWriteOptions(), &com::createObject<CZemMsgWriteOptions>},
       {&cc::ZemMsgCreateOptions(), &com::createObject<CZemMsgCreateOptions>},
       {&cc::ZemMsgConvertOptions(), &com::createObject<CZemMsgConvertOptions>},
       {&cc::ZemQName(), &com::createObject<CZemQName>},
       {&cc::ZemDuration(), &com::createObject<CZemDuration>},
       {&cc::ZemTimeZone(), &com::createObject<CZemTimeZone>}},
      com::ServedClasses::kCreatableOnly);
  return instance;
}

}  // namespace zemxhf

COM_SERVER_EXPORTS(zemxhf::module())
