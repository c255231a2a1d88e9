// The directory agent a script creates: every Lookup asks the session given
// for a fresh agent of its own (DISPID 96); the other members go to the
// agent of the last Lookup.
#pragma once

#include "com/ptr.h"
#include "server/module.h"

namespace pylx {

class CVelaDirectoryAgent : public com::ObjectRoot,
                            public com::Dispatch<IVelaDirectoryAgent>,
                            public com::SupportErrorInfo {
 public:
  CVelaDirectoryAgent() : com::SupportErrorInfo(VELAXLib::coclass::VelaDirectoryAgent()) {}
  IUnknown* findInterface(REFIID iid);

  HRESULT get_Matches(VARIANT_BOOL* modified, int32_t* matches) override;
  HRESULT Item(int32_t index, VARIANT_BOOL* modified, IVelaDirectoryItem** out) override;
  HRESULT DeleteItem(BSTR dn, BSTR userId, BSTR password) override;
  HRESULT StoreItem(IDispatch* item, BSTR userId, BSTR password) override;
  HRESULT Lookup(IDispatch* session, BSTR start, BSTR name, VELADASEARCHTYPE type,
                 VELADASEARCHOPTION option) override;

 protected:
  // "ClientLookup" and "BeLookup", the old names, are Lookup.
  HRESULT unknownNamesHook(LPOLESTR* names, UINT count, DISPID* ids) override;

 private:
  com::Ptr<IVelaDirectoryAgent> remote_;
};

class CVelaDirectoryAgent1 : public com::TearOffRoot<CVelaDirectoryAgent>,
                             public com::Dispatch<IVelaDirectoryAgent1> {
 public:
  IUnknown* findInterface(REFIID iid);
  HRESULT ClientLookup(IVelaClient1* client, BSTR start, BSTR name, int32_t type,
                       int32_t option) override;
  HRESULT BeLookup(IVelaBusinessElement1* element, BSTR start, BSTR name, int32_t type,
                   int32_t option) override;
  HRESULT get_Matches(VARIANT_BOOL* modified, int32_t* matches) override;
  HRESULT Item(int32_t index, VARIANT_BOOL* modified, IVelaDirectoryItem1** out) override;
  HRESULT DeleteItem(BSTR dn, BSTR userId, BSTR password) override {
    return owner().DeleteItem(dn, userId, password);
  }
  HRESULT StoreItem(IVelaDirectoryItem1* item, BSTR userId, BSTR password) override {
    return owner().StoreItem(item, userId, password);
  }
};

}  // namespace pylx
