// The test server's module and exports: it serves the classes its type
// library marks creatable, as the helper-function server does.
#include "test_server.h"

namespace comtest {

com::Module& module() {
  static com::Module instance(
      "com_test_server", COMTESTLib::library(),
      {{&COMTESTLib::coclass::Counter(), &com::createObject<CCounter>},
       {&COMTESTLib::coclass::Collection(), &com::createObject<CCollection>}},
      com::ServedClasses::kCreatableOnly);
  return instance;
}

}  // namespace comtest

COM_SERVER_EXPORTS(comtest::module())
