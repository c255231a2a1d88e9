// The second test server: a class that echoes its argument, served under two
// coclasses, one of them not marked creatable (it serves every listed class).
#include "com/server.h"
#include "comsecond.h"

namespace {

class CEcho : public com::ObjectRoot, public com::Dispatch<IEcho> {
 public:
  IUnknown* findInterface(REFIID iid) {
    return iid == IID_IEcho || iid == IID_IDispatch ? static_cast<IEcho*>(this) : nullptr;
  }
  HRESULT Echo(VARIANT value, VARIANT* echoed) override { return VariantCopyInd(echoed, &value); }
};

com::Module& module() {
  static com::Module instance("com_second_server", COMSECONDLib::library(),
                              {{&COMSECONDLib::coclass::Echo(), &com::createObject<CEcho>},
                               {&COMSECONDLib::coclass::Quiet(), &com::createObject<CEcho>}},
                              com::ServedClasses::kEveryListed);
  return instance;
}

}  // namespace

COM_SERVER_EXPORTS(module())
