// The storage queue a session makes through its hidden DISPID 95: it works
// on that session, which it keeps alive (and with it the connection) for as
// long as it lives, also after the script released the session object.
// Failures are the session's error, exposed for the storage queue class.
#pragma once

#include <memory>
#include <string>

#include "frame/expose_error.h"
#include "frame/object_arguments.h"
#include "frame/text.h"
#include "messages/message_classes.h"
#include "pylo/pylx_messages.h"
#include "pylo/vela_storage.h"

namespace pylx {

// A storage queue that can be made empty.
class PylxStorageQueue : public VelaStorageQueue {
 public:
  PylxStorageQueue() = default;
};

template <class Session>
class CLocalStorageQueue : public com::ObjectRoot, public com::Dispatch<IVelaStorageQueue> {
 public:
  IUnknown* findInterface(REFIID iid) {
    if (iid == IID_IVelaStorageQueue || iid == IID_IDispatch)
      return static_cast<IVelaStorageQueue*>(this);
    return nullptr;
  }
  // The session object (holder) and its object-API session.
  void bind(IUnknown* holder, Session* session) {
    holder_ = com::Ptr<IUnknown>(holder);
    session_ = session;
  }

  HRESULT Open(IDispatch*, BSTR name, int32_t options, BSTR model) override {
    PYLX_TRACE_MEMBER("CLocalStorageQueue::Open", PYLX_ARG("options", options));
    return guarded([&] {
      if (!session_) return E_FAIL;
      std::string nameText, modelText;
      if (!textOf(name, kNameBytes, nameText) || !textOf(model, kNameBytes, modelText))
        return E_INVALIDARG;
      return queue_.open(*session_, name ? nameText.c_str() : nullptr,
                         static_cast<uint32_t>(options), model ? modelText.c_str() : nullptr)
                 ? S_OK
                 : exposed();
    });
  }
  HRESULT get_IsOpen(VARIANT_BOOL* out) override {
    PYLX_TRACE_THIS("CLocalStorageQueue::get_IsOpen");
    return giveBool(out, queue_.isOpen());
  }
  HRESULT Close() override {
    PYLX_TRACE_THIS("CLocalStorageQueue::Close");
    return guarded([&] { return queue_.close() ? S_OK : session_ ? exposed() : E_FAIL; });
  }
  // The storable's state, as the store left it, is written back.
  HRESULT Store(IDispatch* storable, VARIANT options) override {
    PYLX_TRACE_THIS("CLocalStorageQueue::Store");
    return guarded([&] {
      com::Ptr<IVelaStorable> typed;
      VelaStorable stored;
      VelaStoreOptions settings;
      HRESULT hr = queryArgument(storable, typed);
      if (SUCCEEDED(hr)) hr = readArgumentState(typed.get(), stored);
      if (SUCCEEDED(hr)) hr = readOptionalArgument<IVelaStoreOptions>(options, settings);
      if (FAILED(hr)) return hr;
      if (!queue_.store(stored, settings)) return session_ ? exposed() : E_FAIL;
      return writeBack(stored, typed.get());
    });
  }
  // Nothing waiting and no error: S_OK and a null storable.
  HRESULT Retrieve(VARIANT options, IVelaStorable** out) override {
    PYLX_TRACE_THIS("CLocalStorageQueue::Retrieve");
    return guarded([&] {
      if (!out) {
        PYLX_WARN("Got null pointer");
        return E_POINTER;
      }
      *out = nullptr;
      VelaRetrieveOptions settings;
      HRESULT hr = readOptionalArgument<IVelaRetrieveOptions>(options, settings);
      if (FAILED(hr)) return hr;
      std::unique_ptr<VelaStorable> taken(queue_.retrieve(settings));
      if (!taken) {
        if (!session_) return E_FAIL;
        return session_->anyError() ? exposed() : S_OK;
      }
      // The message has left the queue: the object takes the retrieved
      // storable as it is, where a copy could find no memory and would
      // leave the object's copying mode.
      return AxHelper::createAxObject<CVelaStorable>(out, [&](CVelaStorable& object) {
        pylxTakeRetrieved(object.inner(), *taken);
        object.setQueue(this->identity());
      });
    });
  }

 private:
  HRESULT exposed() {
    return pylxExposeError(session_->error(), CLSID_VelaStorageQueue, IID_IVelaStorageQueue);
  }

  com::Ptr<IUnknown> holder_;
  Session* session_ = nullptr;
  PylxStorageQueue queue_;
};

}  // namespace pylx
