// The session operations as members of a session's current interface I
// (IVelaClient, IVelaBusinessElement), errors exposed with I's IID, and the
// same members of the obsolete interfaces (PYLX_OBSOLETE_SESSION_MEMBERS),
// which forward to the owner with their own IID.
#pragma once

#include "session/context_ops.h"
#include "session/hidden_members.h"

namespace pylx {

template <class I, class Session>
class PylxSessionDispatch : public com::Dispatch<I>, public PylxContextImpl<Session> {
  using Ops = PylxContextImpl<Session>;
  // Taken from I's type information, so one template body names the right interface in each
  // instantiation. It returns a reference, so what typeInfo() hands out has to outlive the call.
  static const IID& iid() { return I::typeInfo().iid; }

 public:
  // These ids must match the ones answerSessionHook compares against: an id hooked here but
  // unknown there gets false from the hook. The this-> is needed because the base class depends on
  // I, and an unqualified name would not be looked up in it.
  PylxSessionDispatch() {
    this->hookDispids({kLocalQueueDispid, kLocalAgentDispid, kHandleDispid});
  }

  HRESULT get_ILSData(IVelaILSData** out) override {
    return guarded([&] { return Ops::getILSData(out); });
  }
  // Obsolete tear-offs call this member on their owner, not the operation beneath it, so it has to
  // stay public. They can share it because isConnected takes no IID.
  HRESULT get_IsConnected(VARIANT_BOOL* out) override {
    return guarded([&] { return Ops::isConnected(out); });
  }
  // The IID is the difference from the obsolete Disconnect, which calls the operation directly. If
  // that one were routed through this member, its errors would be exposed under I's IID.
  HRESULT Disconnect() override {
    return guarded([&] { return Ops::disconnect(iid()); });
  }
  HRESULT CommitLocal() override {
    return guarded([&] { return Ops::commitLocal(iid()); });
  }
  HRESULT RollbackLocal() override {
    return guarded([&] { return Ops::rollbackLocal(iid()); });
  }
  HRESULT CloseTheme(int32_t theme) override {
    return guarded([&] { return Ops::closeTheme(iid(), theme); });
  }
  // The obsolete form passes an IVelaExceptionMessage pointer where this one passes a plain
  // IDispatch, so the operation's message parameter has to accept both.
  HRESULT PutException(IDispatch* message, VARIANT options) override {
    return guarded([&] { return Ops::putException(iid(), message, options); });
  }
  // The options are a VARIANT here but an object pointer in the obsolete form, which wraps that
  // pointer in a dispatch variant first. reportError therefore gets a variant from both.
  HRESULT ReportError(IDispatch* message, int32_t* actions, VARIANT options) override {
    return guarded([&] { return Ops::reportError(iid(), message, actions, options); });
  }
  HRESULT SendAlert(IDispatch* info) override {
    return guarded([&] { return Ops::sendAlert(iid(), info); });
  }
  HRESULT DeleteStorageQueue(BSTR name) override {
    return guarded([&] { return Ops::deleteStorageQueue(iid(), name); });
  }
  // It takes no IID, so the obsolete interfaces forward to this member itself and need no guarded
  // of their own.
  HRESULT ResetError() override {
    return guarded([&] { return Ops::resetError(); });
  }
  HRESULT get_AnyError(VARIANT_BOOL* out) override {
    return guarded([&] { return Ops::anyError(out); });
  }
  // The obsolete get_Error cannot forward here, since it gives out an IVelaError1; it calls error1
  // on the owner instead.
  HRESULT get_Error(IVelaError** out) override {
    return guarded([&] { return Ops::error(out); });
  }
  HRESULT WriteLog(IDispatch* info) override {
    return guarded([&] { return Ops::writeLog(iid(), info); });
  }
  // From this member down to BuildTheme nothing has a counterpart in
  // PYLX_OBSOLETE_SESSION_MEMBERS. An obsolete interface that declares one of these must define it
  // next to the macro.
  HRESULT WriteSysLog(IDispatch* info) override {
    return guarded([&] { return Ops::writeSysLog(iid(), info); });
  }
  HRESULT InsertWorkflow(int32_t* source, IDispatch* service, VARIANT_BOOL close,
                         int32_t* newTheme) override {
    // The last argument selects the mode of the shared operation: false inserts, true replaces, as
    // ReplaceWorkflow does below. A change in insertWorkflow reaches both members.
    return guarded(
        [&] { return Ops::insertWorkflow(iid(), source, service, close, newTheme, false); });
  }
  HRESULT ReplaceWorkflow(int32_t* source, IDispatch* service, VARIANT_BOOL close,
                          int32_t* newTheme) override {
    return guarded(
        [&] { return Ops::insertWorkflow(iid(), source, service, close, newTheme, true); });
  }
  HRESULT SetBusinessFlow(IDispatch* flow) override {
    return guarded([&] { return Ops::setBusinessFlow(iid(), flow); });
  }
  // The source theme comes by value and there is no close flag, unlike the members around it that
  // take a pointer to the source and may be told to close it.
  HRESULT CopyTheme(int32_t source, int32_t* newTheme) override {
    return guarded([&] { return Ops::copyTheme(iid(), source, newTheme); });
  }
  HRESULT MergeEteInfo(int32_t* source, IDispatch* info, VARIANT_BOOL close,
                       int32_t* newTheme) override {
    return guarded([&] { return Ops::mergeEteInfo(iid(), source, info, close, newTheme); });
  }
  HRESULT QueryTheme(int32_t source, IVelaThemeInfo** out) override {
    return guarded([&] { return Ops::queryTheme(iid(), source, out); });
  }
  HRESULT BuildTheme(int32_t* source, IDispatch* info, int32_t options, VARIANT_BOOL close,
                     int32_t* newTheme) override {
    // options and close stand side by side and are both integer types, so exchanging them would
    // still compile. Keep the order the same in the interface, here and in the operation.
    return guarded([&] { return Ops::buildTheme(iid(), source, info, options, close, newTheme); });
  }

 protected:
  // True means the get was answered and *hr holds its outcome, even a failure: a get of 97 without
  // a result pointer returns true with E_POINTER. False leaves *hr untouched, as for a hooked id
  // invoked as a plain method. The arguments are ignored. owner() goes along with the session
  // because the queue or agent made here keeps a reference to the owner but just a bare pointer to
  // the session.
  bool invokeHook(DISPID id, WORD flags, DISPPARAMS*, VARIANT* result, HRESULT* hr) override {
    return answerSessionHook(id, flags, result, hr, this->owner(), this->session());
  }
  // Gives 97 to a name still unresolved if it is exactly "Handle"; one other unknown name in the
  // same request fails it all. The queue and agent ids have no name here, so a caller must know
  // their numbers.
  HRESULT unknownNamesHook(LPOLESTR* names, UINT count, DISPID* ids) override {
    return resolveHandleName(names, count, ids);
  }
};

// The members the obsolete session interfaces share, on a tear-off whose
// owner derives from PylxContextImpl; Iid is the obsolete interface's IID.
#define PYLX_OBSOLETE_SESSION_MEMBERS(Iid)                                                     \
  HRESULT get_IsConnected(VARIANT_BOOL* out) override { return owner().get_IsConnected(out); } \
  HRESULT Disconnect() override {                                                              \
    return guarded([&] { return owner().disconnect(Iid); });                                   \
  }                                                                                            \
  HRESULT CommitLocal() override {                                                             \
    return guarded([&] { return owner().commitLocal(Iid); });                                  \
  }                                                                                            \
  HRESULT RollbackLocal() override {                                                           \
    return guarded([&] { return owner().rollbackLocal(Iid); });                                \
  }                                                                                            \
  HRESULT CloseTheme(int32_t theme) override {                                                 \
    return guarded([&] { return owner().closeTheme(Iid, theme); });                            \
  }                                                                                            \
  HRESULT PutException(IVelaExceptionMessage* message, VARIANT options) override {             \
    return guarded([&] { return owner().putException(Iid, message, options); });               \
  }                                                                                            \
  HRESULT ReportError(IVelaExceptionMessage* message, int32_t* actions,                        \
                      IVelaReportOptions* options) override {                                  \
    return guarded([&] {                                                                       \
      const com::Variant wrapped = com::Variant::ofDispatch(options);                          \
      return owner().reportError(Iid, message, actions, wrapped);                              \
    });                                                                                        \
  }                                                                                            \
  HRESULT SendAlert(IVelaLogInformation1* info) override {                                     \
    return guarded([&] { return owner().sendAlert(Iid, info); });                              \
  }                                                                                            \
  HRESULT DeleteStorageQueue(BSTR name) override {                                             \
    return guarded([&] { return owner().deleteStorageQueue(Iid, name); });                     \
  }                                                                                            \
  HRESULT ResetError() override { return owner().ResetError(); }                               \
  HRESULT get_AnyError(VARIANT_BOOL* out) override { return owner().get_AnyError(out); }       \
  HRESULT get_Error(IVelaError1** out) override {                                              \
    return guarded([&] { return owner().error1(out); });                                       \
  }                                                                                            \
  HRESULT WriteLog(IVelaLogInformation1* info) override {                                      \
    return guarded([&] { return owner().writeLog(Iid, info); });                               \
  }

}  // namespace pylx
