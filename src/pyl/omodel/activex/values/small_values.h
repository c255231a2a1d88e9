// The small value classes clients hand to other objects: timestamp,
// subject (with its obsolete interface as a tear-off), syncpoint
// definition, security definition and directory credentials.
#pragma once

#include "frame/own_state.h"
#include "pylo/pylx_state.h"
#include "server/module.h"

namespace pylx {

class CVelaTimestamp : public com::ObjectRoot, public com::Dispatch<IVelaTimestamp> {
 public:
  CVelaTimestamp() { hookDispids({99}); }
  IUnknown* findInterface(REFIID iid);
  VelaTimestamp& inner() { return inner_; }

  HRESULT get_Seconds(int32_t* out) override;
  HRESULT put_Seconds(int32_t value) override;
  HRESULT get_Milliseconds(int32_t* out) override;
  HRESULT put_Milliseconds(int32_t value) override;

 protected:
  bool invokeHook(DISPID id, WORD flags, DISPPARAMS* params, VARIANT* result, HRESULT* hr) override;

 private:
  VelaTimestamp inner_;
};

class CVelaSubject : public com::ObjectRoot, public com::Dispatch<IVelaSubject> {
 public:
  // SubjectStyle put without its value takes the default, 3.
  CVelaSubject() { hookDispids({99, 1}); }
  IUnknown* findInterface(REFIID iid);
  PylxSubject& inner() { return inner_; }

  HRESULT put_Subject(BSTR text) override;
  HRESULT put_SubjectStyle(VELASUBJECTSTYLE style) override;

 protected:
  bool invokeHook(DISPID id, WORD flags, DISPPARAMS* params, VARIANT* result, HRESULT* hr) override;

 private:
  PylxSubject inner_;
};

// A subject argument of the publish and subscribe calls: a text (style 3)
// or a subject object, whose state is read into subject; either may come
// as a script's variable (VT_BYREF|VT_VARIANT).
HRESULT loadSubjectArgument(VelaSubject& subject, const VARIANT& value);

// The obsolete subject interface, forwarding to the owner.
class CVelaSubject1 : public com::TearOffRoot<CVelaSubject>, public com::Dispatch<IVelaSubject1> {
 public:
  CVelaSubject1() { hookDispids({1}); }
  IUnknown* findInterface(REFIID iid);
  HRESULT put_SubjectStyle(int32_t style) override;
  HRESULT put_Subject(BSTR text) override;

 protected:
  bool invokeHook(DISPID id, WORD flags, DISPPARAMS* params, VARIANT* result, HRESULT* hr) override;
};

class CVelaSyncpointDef : public com::ObjectRoot, public com::Dispatch<IVelaSyncpointDef> {
 public:
  CVelaSyncpointDef() { hookDispids({99}); }
  IUnknown* findInterface(REFIID iid);
  VelaSyncpointDef& inner() { return inner_; }

  HRESULT put_Type(int32_t type) override;
  // VT_I4, VT_DISPATCH or VT_UNKNOWN taken whole as an opaque value.
  HRESULT put_Context(VARIANT context) override;

 protected:
  bool invokeHook(DISPID id, WORD flags, DISPPARAMS* params, VARIANT* result, HRESULT* hr) override;

 private:
  VelaSyncpointDef inner_;
};

class CVelaSecurityDef : public com::ObjectRoot,
                         public com::Dispatch<IVelaSecurityDef>,
                         public com::SupportErrorInfo {
 public:
  CVelaSecurityDef();
  IUnknown* findInterface(REFIID iid);
  VelaSecurityDef& inner() { return inner_; }

  HRESULT SetBuffer(int32_t ilsNumber, VARIANT data, int32_t dataLength) override;

 protected:
  bool invokeHook(DISPID id, WORD flags, DISPPARAMS* params, VARIANT* result, HRESULT* hr) override;

 private:
  VelaSecurityDef inner_;
};

// The password can be set but never read back: the DISPID 99 array holds
// the user id only, and this server's own objects take both through
// IPylxOwnState.
class CVelaDirectoryAccess : public com::ObjectRoot,
                             public com::Dispatch<IVelaDirectoryAccess>,
                             public IPylxOwnState {
 public:
  CVelaDirectoryAccess() { hookDispids({99}); }
  IUnknown* findInterface(REFIID iid);
  VelaDirectoryAccess& inner() { return inner_; }
  void* ownInner(const std::type_info& type) override {
    return type == typeid(VelaDirectoryAccess) ? &inner_ : nullptr;
  }

  HRESULT put_UserId(BSTR text) override;
  HRESULT get_UserId(BSTR* out) override;
  HRESULT put_Password(BSTR text) override;
  HRESULT get_Password(BSTR* out) override;

 protected:
  bool invokeHook(DISPID id, WORD flags, DISPPARAMS* params, VARIANT* result, HRESULT* hr) override;

 private:
  VelaDirectoryAccess inner_;
};

}  // namespace pylx
