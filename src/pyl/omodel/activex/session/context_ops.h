// The operations both sessions share (PylxContextImpl): connection state,
// local transactions, themes, exceptions, logs, errors and the session's
// inline-service data. Each converts its COM arguments into object-API
// objects, calls the session and turns a refusal into the session's error
// exposed for the interface the call came through (iid).
#pragma once

#include <memory>
#include <string>
#include <type_traits>

#include "frame/expose_error.h"
#include "frame/object_arguments.h"
#include "frame/text.h"
#include "info/error_object.h"
#include "info/message_info.h"
#include "messages/message_properties.h"
#include "pylo/pylx_themes.h"
#include "pylo/vela_sessions.h"
#include "themes/theme_info.h"
#include "values/ils_log.h"

namespace pylx {

inline constexpr size_t kQueueNameBytes = 132;
// VELA_APPOPT_APP_ROLLBK_OS_XACT.
inline constexpr uint32_t kRollbackWithOs = 16;

// Only VARIANT_TRUE closes the source theme.
inline bool closes(VARIANT_BOOL close) { return close == VARIANT_TRUE; }

template <class Session>
class PylxContextImpl {
 public:
  // The session's error as the HRESULT and error object of a refusal.
  HRESULT exposed(const IID& iid) { return pylxExposeError(session().error(), classId(), iid); }

  // Both sessions connect alike: the caller's options with bit 16 (roll
  // back the OS transaction with the application's) always set.
  HRESULT connect(const IID& iid, BSTR name, int32_t options, const VARIANT& security, BSTR model,
                  const VARIANT& ilsData, const VARIANT& access) {
    PYLX_TRACE_MEMBER("PylxContextImpl::Connect", PYLX_ARG("options", options));
    VelaSecurityDef securityDef;
    VelaILSData ils;
    VelaDirectoryAccess directoryAccess;
    HRESULT hr = readOptionalArgument<IVelaSecurityDef>(security, securityDef);
    if (SUCCEEDED(hr)) hr = readOptionalArgument<IVelaILSData>(ilsData, ils);
    if (SUCCEEDED(hr)) hr = readOptionalArgument<IVelaDirectoryAccess>(access, directoryAccess);
    if (FAILED(hr)) return hr;
    std::string nameText, modelText;
    if (!textOf(name, kNameBytes, nameText) || !textOf(model, kNameBytes, modelText))
      return E_INVALIDARG;
    const unsigned long connectOptions = static_cast<uint32_t>(options) | kRollbackWithOs;
    return session().connect(name ? nameText.c_str() : nullptr, connectOptions, securityDef,
                             model ? modelText.c_str() : nullptr, ils, directoryAccess)
               ? S_OK
               : exposed(iid);
  }

  HRESULT getILSData(IVelaILSData** out) {
    PYLX_TRACE_THIS("PylxContextImpl::get_ILSData");
    return giveILSData(session().getILSData(), owner(), out);
  }
  HRESULT isConnected(VARIANT_BOOL* out) {
    PYLX_TRACE_THIS("PylxContextImpl::get_IsConnected");
    return giveBool(out, session().isConnected());
  }
  HRESULT anyError(VARIANT_BOOL* out) {
    PYLX_TRACE_THIS("PylxContextImpl::get_AnyError");
    return giveBool(out, session().anyError());
  }
  HRESULT resetError() {
    PYLX_TRACE_THIS("PylxContextImpl::ResetError");
    session().resetError();
    return S_OK;
  }
  // Shares the session's error: a later failure shows through it.
  HRESULT error(IVelaError** out) {
    beginMemberCall();
    if (!out) return E_POINTER;
    return AxHelper::createAxObjectWithImpl<CVelaError>(session().error(), out);
  }
  HRESULT error1(IVelaError1** out) {
    if (!out) return E_POINTER;
    *out = nullptr;
    com::Ptr<IVelaError> current;
    HRESULT hr = error(current.put());
    if (FAILED(hr)) return hr;
    return current->QueryInterface(IID_IVelaError1, reinterpret_cast<void**>(out));
  }

  HRESULT disconnect(const IID& iid) {
    PYLX_TRACE_THIS("PylxContextImpl::Disconnect");
    return session().disconnect() ? S_OK : exposed(iid);
  }
  HRESULT commitLocal(const IID& iid) {
    PYLX_TRACE_THIS("PylxContextImpl::CommitLocal");
    return session().commitLocal() ? S_OK : exposed(iid);
  }
  HRESULT rollbackLocal(const IID& iid) {
    PYLX_TRACE_THIS("PylxContextImpl::RollbackLocal");
    return session().rollbackLocal() ? S_OK : exposed(iid);
  }
  HRESULT closeTheme(const IID& iid, int32_t theme) {
    PYLX_TRACE_MEMBER("PylxContextImpl::CloseTheme", PYLX_ARG("theme", theme));
    return session().closeTheme(PylxTheme(theme)) ? S_OK : exposed(iid);
  }
  HRESULT deleteStorageQueue(const IID& iid, BSTR name) {
    PYLX_TRACE_THIS("PylxContextImpl::DeleteStorageQueue");
    std::string text;
    if (!textOf(name, kQueueNameBytes, text)) return E_INVALIDARG;
    return session().deleteStorageQueue(name ? text.c_str() : nullptr) ? S_OK : exposed(iid);
  }

  HRESULT putException(const IID& iid, IDispatch* message, const VARIANT& options) {
    PYLX_TRACE_THIS("PylxContextImpl::PutException");
    com::Ptr<IVelaExceptionMessage> typed;
    VelaExceptionMessage sent;
    VelaExceptionOptions settings;
    HRESULT hr = readException(message, typed, sent);
    if (SUCCEEDED(hr)) hr = readOptionalArgument<IVelaExceptionOptions>(options, settings);
    if (FAILED(hr)) return hr;
    if (!session().putException(sent, settings)) return exposed(iid);
    return writeBack(sent, typed.get());
  }
  HRESULT reportError(const IID& iid, IDispatch* message, int32_t* actions,
                      const VARIANT& options) {
    PYLX_TRACE_THIS("PylxContextImpl::ReportError");
    if (!actions) {
      PYLX_WARN("Got null pointer");
      return E_POINTER;
    }
    *actions = 0;
    com::Ptr<IVelaExceptionMessage> typed;
    VelaExceptionMessage sent;
    VelaReportOptions settings;
    HRESULT hr = readException(message, typed, sent);
    if (SUCCEEDED(hr)) hr = readOptionalArgument<IVelaReportOptions>(options, settings);
    if (FAILED(hr)) return hr;
    unsigned long taken = 0;
    const bool reported = session().reportError(sent, taken, settings);
    *actions = static_cast<int32_t>(taken);
    if (!reported) return exposed(iid);
    return writeBack(sent, typed.get());
  }
  HRESULT sendAlert(const IID& iid, IDispatch* info) {
    PYLX_TRACE_THIS("PylxContextImpl::SendAlert");
    return withLogInfo(iid, info,
                       [&](const VelaLogInformation& i) { return session().sendAlert(i); });
  }
  HRESULT writeLog(const IID& iid, IDispatch* info) {
    PYLX_TRACE_THIS("PylxContextImpl::WriteLog");
    return withLogInfo(iid, info,
                       [&](const VelaLogInformation& i) { return session().writeLog(i); });
  }
  HRESULT writeSysLog(const IID& iid, IDispatch* info) {
    PYLX_TRACE_THIS("PylxContextImpl::WriteSysLog");
    return withLogInfo(iid, info,
                       [&](const VelaLogInformation& i) { return session().writeSysLog(i); });
  }

  // Without CloseTheme (VARIANT_TRUE) the source theme is closed and the
  // caller's copy zeroed; a refusal leaves it and gives NewTheme 0.
  HRESULT insertWorkflow(const IID& iid, int32_t* source, IDispatch* service, VARIANT_BOOL close,
                         int32_t* newTheme, bool replace) {
    PYLX_BEGIN_MEMBER(replace ? "PylxContextImpl::ReplaceWorkflow"
                              : "PylxContextImpl::InsertWorkflow");
    if (!source || !service || !newTheme) {
      PYLX_WARN("Got null pointer");
      return E_POINTER;
    }
    com::Ptr<IVelaBusinessService> typed;
    HRESULT hr = queryArgument(service, typed);
    *newTheme = 0;
    if (FAILED(hr)) return hr;
    com::Bstr name;
    if (FAILED(hr = typed->get_Name(name.put()))) return hr;
    std::string text;
    if (!textOf(name.get(), kNameBytes, text)) return E_INVALIDARG;
    const VelaBusinessService made(name.get() ? text.c_str() : nullptr);
    return newThemeFrom(iid, source, close, newTheme, [&](VelaTheme& theme, bool shut) {
      return replace ? session().replaceWorkflow(theme, PylxTheme(*source), made, shut)
                     : session().insertWorkflow(theme, PylxTheme(*source), made, shut);
    });
  }
  HRESULT setBusinessFlow(const IID& iid, IDispatch* flow) {
    PYLX_BEGIN_MEMBER("PylxContextImpl::SetBusinessFlow");
    com::Ptr<IVelaBusinessFlow> typed;
    HRESULT hr = queryArgument(flow, typed);
    if (FAILED(hr)) return hr;
    com::Bstr flowName, operationName;
    if (FAILED(hr = typed->get_FlowName(flowName.put()))) return hr;
    if (FAILED(hr = typed->get_OperationName(operationName.put()))) return hr;
    std::string flowText, operationText;
    if (!textOf(flowName.get(), kNameBytes, flowText) ||
        !textOf(operationName.get(), kNameBytes, operationText))
      return E_INVALIDARG;
    const VelaBusinessFlow made(flowName.get() ? flowText.c_str() : nullptr,
                                operationName.get() ? operationText.c_str() : nullptr);
    return session().setBusinessFlow(made) ? S_OK : exposed(iid);
  }
  HRESULT copyTheme(const IID& iid, int32_t source, int32_t* newTheme) {
    PYLX_BEGIN_MEMBER("PylxContextImpl::CopyTheme");
    if (!newTheme) {
      PYLX_WARN("Got null pointer");
      return E_POINTER;
    }
    VelaTheme made;
    if (!session().copyTheme(made, PylxTheme(source))) {
      *newTheme = 0;
      return exposed(iid);
    }
    *newTheme = handleOf(made);
    return S_OK;
  }
  HRESULT mergeEteInfo(const IID& iid, int32_t* source, IDispatch* info, VARIANT_BOOL close,
                       int32_t* newTheme) {
    PYLX_BEGIN_MEMBER("PylxContextImpl::MergeEteInfo");
    if (!source || !info || !newTheme) {
      PYLX_WARN("Got null pointer");
      return E_POINTER;
    }
    PylxEteInfo ete;
    HRESULT hr = readThemeArgument<IVelaEteInfo>(info, ete);
    if (FAILED(hr)) return hr;
    return newThemeFrom(iid, source, close, newTheme, [&](VelaTheme& made, bool shut) {
      return session().mergeEteInfo(made, PylxTheme(*source), ete, shut);
    });
  }
  HRESULT queryTheme(const IID& iid, int32_t source, IVelaThemeInfo** out) {
    PYLX_BEGIN_MEMBER("PylxContextImpl::QueryTheme");
    if (!out) {
      PYLX_WARN("Got null pointer");
      return E_POINTER;
    }
    *out = nullptr;
    PylxThemeInfo info;
    if (!session().queryTheme(info, PylxTheme(source))) return exposed(iid);
    HRESULT hr = AxHelper::createAxObjectWithImpl<CVelaThemeInfo>(info, out);
    if (FAILED(hr)) PYLX_WARN("Failed to create ActiveX object");
    return hr;
  }
  HRESULT buildTheme(const IID& iid, int32_t* source, IDispatch* info, int32_t options,
                     VARIANT_BOOL close, int32_t* newTheme) {
    PYLX_BEGIN_MEMBER("PylxContextImpl::BuildTheme");
    if (!source || !info || !newTheme) {
      PYLX_WARN("Got null pointer");
      return E_POINTER;
    }
    *newTheme = 0;
    PylxThemeInfo parts;
    HRESULT hr = readThemeArgument<IVelaThemeInfo>(info, parts);
    if (FAILED(hr)) return hr;
    return newThemeFrom(iid, source, close, newTheme, [&](VelaTheme& made, bool shut) {
      return session().buildTheme(made, PylxTheme(*source), parts, static_cast<uint32_t>(options),
                                  shut);
    });
  }

 protected:
  virtual ~PylxContextImpl() = default;
  // The object-API session the class owns (getContextImpl).
  virtual Session& session() = 0;
  // The class whose ProgID error objects name (getClassId).
  virtual const CLSID& classId() const = 0;
  // The session object, which the objects handed out keep alive.
  virtual IUnknown* owner() = 0;

  // A message object answering I read into a fresh Local, handed to send
  // and, when sent, written back with what the send filled in.
  template <class I, class Local, class Send>
  HRESULT sendObject(const IID& iid, IDispatch* argument, Send&& send) {
    com::Ptr<I> typed;
    Local local;
    HRESULT hr = queryArgument(argument, typed);
    if (SUCCEEDED(hr)) hr = readArgumentState(typed.get(), local);
    if (FAILED(hr)) return hr;
    if (!send(local)) return exposed(iid);
    return writeBack(local, typed.get());
  }

  // A received message (Message, Local in the class's form) read from an
  // object answering I and interpreted into a new message information.
  template <class I, class Local>
  HRESULT interpret(const IID& iid, IDispatch* message, int32_t options, IVelaMessageInfo** out) {
    PYLX_BEGIN_MEMBER("PylxContextImpl::InterpretMessage");
    if (!out) {
      PYLX_WARN("Got null pointer");
      return E_POINTER;
    }
    com::Ptr<I> typed;
    HRESULT hr = queryArgument(message, typed);
    if (hr == E_POINTER) hr = E_INVALIDARG;
    Local local;
    if (SUCCEEDED(hr)) hr = readArgumentState(typed.get(), local);
    if (FAILED(hr)) return hr;
    VelaMessageInfo info;
    if (!session().interpretMessage(info, local, static_cast<uint32_t>(options)))
      return exposed(iid);
    hr = AxHelper::createAxObject<CVelaMessageInfo>(out, [&](CVelaMessageInfo& made) {
      made.inner() = info;
      made.setSession(owner());
    });
    if (FAILED(hr)) PYLX_WARN("Failed to create ActiveX object");
    return hr;
  }

  // A get through the options an optional get options object holds; what
  // came is handed out as a new object of class C that holds via, the
  // interface the call came through. errorFirst: an error state wins over a
  // message that came (the client); else a message that came is handed over
  // whatever the error state says (the business element). Nothing and no
  // error is S_OK and a null result.
  template <class C, class I, class Get>
  HRESULT receive(const IID& iid, const VARIANT& options, IUnknown* via, I** out, bool errorFirst,
                  const char* what, Get&& get) {
    if (!out) {
      PYLX_WARN("Got null pointer");
      return E_POINTER;
    }
    *out = nullptr;
    VelaGetOptions settings;
    HRESULT hr = readOptionalArgument<IVelaGetOptions>(options, settings);
    if (FAILED(hr)) return hr;
    std::unique_ptr<std::remove_pointer_t<decltype(get(settings))>> received(get(settings));
    if (session().anyError() && (errorFirst || !received)) return exposed(iid);
    if (!received) {
      PYLX_TRACE_LINE("!!! - No %s available.\n", what);
      return S_OK;
    }
    hr = AxHelper::createAxObject<C>(out, [&](C& made) {
      made.inner() = *received;
      made.setSession(via);
    });
    if (FAILED(hr)) PYLX_WARN("Failed to create ActiveX object");
    return hr;
  }

  static int32_t handleOf(const VelaTheme& theme) {
    return static_cast<int32_t>(static_cast<unsigned long>(theme));
  }

 private:
  HRESULT readException(IDispatch* message, com::Ptr<IVelaExceptionMessage>& typed,
                        VelaExceptionMessage& target) {
    HRESULT hr = queryArgument(message, typed);
    return FAILED(hr) ? hr : readArgumentState(typed.get(), target);
  }
  template <class Call>
  HRESULT withLogInfo(const IID& iid, IDispatch* info, Call&& call) {
    com::Ptr<IVelaLogInformation> typed;
    VelaLogInformation read;
    HRESULT hr = queryArgument(info, typed);
    if (SUCCEEDED(hr)) hr = readArgumentState(typed.get(), read);
    if (FAILED(hr)) return hr;
    return call(read) ? S_OK : exposed(iid);
  }
  // A theme value read through the object's DISPID 99 state.
  template <class I, class Value>
  static HRESULT readThemeArgument(IDispatch* argument, Value& value) {
    HRESULT hr = AxHelper::readArgument<I>(argument, value);
    if (FAILED(hr)) PYLX_WARN("Failed to convert interface to object");
    return hr;
  }
  template <class Call>
  HRESULT newThemeFrom(const IID& iid, int32_t* source, VARIANT_BOOL close, int32_t* newTheme,
                       Call&& call) {
    VelaTheme made;
    const bool shut = closes(close);
    if (!call(made, shut)) {
      *newTheme = 0;
      return exposed(iid);
    }
    *newTheme = handleOf(made);
    if (shut) *source = 0;
    return S_OK;
  }
};

}  // namespace pylx
