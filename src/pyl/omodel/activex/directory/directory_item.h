// One directory entry as a script sees it: its DN (the default property)
// and its name/value pairs.
#pragma once

#include "pylo/pylx_state.h"
#include "server/module.h"

namespace pylx {

class CVelaDirectoryItem : public com::ObjectRoot, public com::Dispatch<IVelaDirectoryItem> {
 public:
  CVelaDirectoryItem() { hookDispids({99}); }
  IUnknown* findInterface(REFIID iid);
  VelaDirectoryItem& inner() { return inner_; }

  HRESULT put_DN(BSTR dn) override;
  HRESULT get_DN(BSTR* out) override;
  HRESULT AddAttribute(BSTR name, BSTR value) override;
  HRESULT put_ItemMustExist(VARIANT_BOOL b) override;
  HRESULT put_ItemMustNotExist(VARIANT_BOOL b) override;
  HRESULT get_Attributes(int32_t* out) override;
  HRESULT get_AttributeName(int32_t index, BSTR* out) override;
  // A text names the attribute (instance counts); anything else converts
  // to the attribute's index (instance does not count).
  HRESULT get_AttributeValue(VARIANT nameOrIndex, int32_t instance, BSTR* out) override;

 protected:
  bool invokeHook(DISPID id, WORD flags, DISPPARAMS* params, VARIANT* result, HRESULT* hr) override;

 private:
  PylxDirectoryItem inner_;
};

class CVelaDirectoryItem1 : public com::TearOffRoot<CVelaDirectoryItem>,
                            public com::Dispatch<IVelaDirectoryItem1> {
 public:
  IUnknown* findInterface(REFIID iid);
  HRESULT put_DN(BSTR dn) override { return owner().put_DN(dn); }
  HRESULT get_DN(BSTR* out) override { return owner().get_DN(out); }
  HRESULT AddAttribute(BSTR name, BSTR value) override { return owner().AddAttribute(name, value); }
  HRESULT put_ItemMustExist(VARIANT_BOOL b) override { return owner().put_ItemMustExist(b); }
  HRESULT put_ItemMustNotExist(VARIANT_BOOL b) override { return owner().put_ItemMustNotExist(b); }
  HRESULT get_Attributes(int32_t* out) override { return owner().get_Attributes(out); }
  HRESULT get_AttributeName(int32_t index, BSTR* out) override {
    return owner().get_AttributeName(index, out);
  }
  HRESULT get_AttributeValue(BSTR name, int32_t instance, BSTR* out) override;
};

}  // namespace pylx
