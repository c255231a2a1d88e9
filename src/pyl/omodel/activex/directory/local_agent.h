// The directory agent a session makes through its hidden DISPID 96: it
// looks up, reads, stores and deletes entries over that session, which it
// keeps alive. Failures are the session's error, exposed for the directory
// agent class. User ids and passwords are never traced.
#pragma once

#include <memory>
#include <string>

#include "directory/directory_item.h"
#include "frame/expose_error.h"
#include "frame/object_arguments.h"
#include "frame/secret_text.h"
#include "messages/message_properties.h"
#include "pylo/vela_directory.h"

namespace pylx {

class PylxDirectoryAgent : public VelaDirectoryAgent {
 public:
  PylxDirectoryAgent() = default;
};

template <class Session>
class CLocalDirectoryAgent : public com::ObjectRoot, public com::Dispatch<IVelaDirectoryAgent> {
 public:
  IUnknown* findInterface(REFIID iid) {
    if (iid == IID_IVelaDirectoryAgent || iid == IID_IDispatch)
      return static_cast<IVelaDirectoryAgent*>(this);
    return nullptr;
  }
  void bind(IUnknown* holder, Session* session) {
    holder_ = com::Ptr<IUnknown>(holder);
    session_ = session;
  }

  HRESULT Lookup(IDispatch*, BSTR start, BSTR name, VELADASEARCHTYPE type,
                 VELADASEARCHOPTION option) override {
    PYLX_TRACE_MEMBER("PylxDirAgentImpl::Lookup", PYLX_ARG("type", type);
                      PYLX_ARG("option", option));
    return guarded([&] {
      if (!session_) return noContext();
      std::string startText, nameText;
      if (!textOf(start, kDirectoryTextBytes, startText) ||
          !textOf(name, kDirectoryTextBytes, nameText))
        return E_INVALIDARG;
      return agent_.lookup(*session_, start ? startText.c_str() : nullptr,
                           name ? nameText.c_str() : nullptr, static_cast<Vela::SearchType>(type),
                           static_cast<Vela::SearchOption>(option))
                 ? S_OK
                 : exposed();
    });
  }
  HRESULT get_Matches(VARIANT_BOOL* modified, int32_t* matches) override {
    PYLX_TRACE_THIS("PylxDirAgentImpl::get_Matches");
    return guarded([&] {
      if (!matches) {
        PYLX_WARN("Got null pointer");
        return E_POINTER;
      }
      if (!session_) return noContext();
      bool changed = false;
      *matches = agent_.matches(changed);
      if (modified) *modified = changed ? VARIANT_TRUE : VARIANT_FALSE;
      return S_OK;
    });
  }
  // Beyond the matches: S_OK and a null item. Reading an item leaves the
  // session's error as it was, so an error an earlier call left is not this
  // call's failure.
  HRESULT Item(int32_t index, VARIANT_BOOL* modified, IVelaDirectoryItem** out) override {
    PYLX_TRACE_MEMBER("PylxDirAgentImpl::Item", PYLX_ARG("index", index));
    return guarded([&] {
      if (!out) {
        PYLX_WARN("Got null pointer");
        return E_POINTER;
      }
      *out = nullptr;
      if (!session_) return noContext();
      bool changed = false;
      const bool earlierError = session_->anyError();
      std::unique_ptr<VelaDirectoryItem> found(agent_.item(index, changed));
      if (!found) {
        if (!earlierError && session_->anyError()) return exposed();
        PYLX_TRACE_LINE("!!! - %s\n", "No item available.");
        return S_OK;
      }
      HRESULT hr = AxHelper::createAxObjectWithImpl<CVelaDirectoryItem>(*found, out);
      if (FAILED(hr)) {
        PYLX_WARN("Failed to create ActiveX object");
        return hr;
      }
      if (modified) *modified = changed ? VARIANT_TRUE : VARIANT_FALSE;
      return S_OK;
    });
  }
  HRESULT DeleteItem(BSTR dn, BSTR userId, BSTR password) override {
    PYLX_TRACE_THIS("PylxDirAgentImpl::DeleteItem");
    return guarded([&] {
      if (!session_) return noContext();
      std::string dnText;
      SecretText user, secret;
      if (!textOf(dn, kDirectoryTextBytes, dnText) || !user.take(userId) || !secret.take(password))
        return E_INVALIDARG;
      return agent_.deleteItem(dn ? dnText.c_str() : nullptr, user.get(), secret.get()) ? S_OK
                                                                                        : exposed();
    });
  }
  HRESULT StoreItem(IDispatch* item, BSTR userId, BSTR password) override {
    PYLX_TRACE_THIS("PylxDirAgentImpl::StoreItem");
    return guarded([&] {
      if (!item) {
        PYLX_WARN("Got null pointer");
        return E_POINTER;
      }
      if (!session_) return noContext();
      com::Ptr<IVelaDirectoryItem> typed;
      PylxDirectoryItem stored;
      HRESULT hr = queryArgument(item, typed);
      if (SUCCEEDED(hr)) hr = readArgumentState(typed.get(), stored);
      if (FAILED(hr)) return hr;
      SecretText user, secret;
      if (!user.take(userId) || !secret.take(password)) return E_INVALIDARG;
      return agent_.storeItem(stored, user.get(), secret.get()) ? S_OK : exposed();
    });
  }

 private:
  static constexpr size_t kDirectoryTextBytes = 65536;
  static HRESULT noContext() {
    PYLX_WARN("No context available.");
    return E_FAIL;
  }
  HRESULT exposed() {
    return pylxExposeError(session_->error(), CLSID_VelaDirectoryAgent, IID_IVelaDirectoryAgent);
  }

  com::Ptr<IUnknown> holder_;
  Session* session_ = nullptr;
  PylxDirectoryAgent agent_;
};

}  // namespace pylx
