// The late-binding client: names to DISPIDs, arguments reversed into
// DISPPARAMS, and the error info of a failed call taken at once.
#include "com/com_script.h"

#include <algorithm>

#include "com/client.h"
#include "com/error_info.h"

namespace com {

// Calls an object's members by name through IDispatch. The get, put, putRef and call forms go
// through byName, which finds the DISPID in a small cache or asks the object, and then through
// invokeWith, which lays out the arguments and calls Invoke. Those paths and forEach end in
// finish, which replaces error_ with the outcome of the latest call. If the object offers no
// IDispatch, object_ stays empty and later calls return E_POINTER.
ComScript::ComScript(IUnknown* object) {
  if (object) object->QueryInterface(IID_IDispatch, object_.putVoid());
}

ComScript ComScript::holding(IDispatch* dispatch) {
  ComScript script;
  script.object_ = Ptr<IDispatch>(dispatch);
  return script;
}

ComScript ComScript::create(REFCLSID clsid, HRESULT* hr) {
  ComScript script;
  const HRESULT result = CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IDispatch,
                                          script.object_.putVoid());
  // hr may be null; a failed creation then shows only as an empty object_.
  if (hr) *hr = result;
  return script;
}

ComScript ComScript::create(std::u16string_view progIdOrClsid, HRESULT* hr) {
  const std::u16string name(progIdOrClsid);
  CLSID clsid;
  const HRESULT found = CLSIDFromProgID(name.c_str(), &clsid);
  if (FAILED(found)) {
    if (hr) *hr = found;
    return ComScript();
  }
  return create(clsid, hr);
}

// Resets error_ even on success, so details of an earlier failure do not linger. GetErrorInfo
// hands over the thread's error object and clears it, so the details can be fetched only once per
// failure.
HRESULT ComScript::finish(HRESULT hr, UINT argError) {
  error_ = ScriptError{};
  error_.hr = hr;
  if (SUCCEEDED(hr)) return hr;
  error_.argError = argError;
  IErrorInfo* raw = nullptr;
  if (GetErrorInfo(0, &raw) == S_OK && raw) {
    auto info = Ptr<IErrorInfo>::adopt(raw);
    error_.hasInfo = true;
    info->GetGUID(&error_.guid);
    Bstr text;
    if (SUCCEEDED(info->GetSource(text.put()))) error_.source = text.view();
    if (SUCCEEDED(info->GetDescription(text.put()))) error_.description = text.view();
    if (SUCCEEDED(info->GetHelpFile(text.put()))) error_.helpFile = text.view();
    info->GetHelpContext(&error_.helpContext);
  }
  return hr;
}

HRESULT ComScript::idOf(std::u16string_view name, DISPID* id) {
  if (!object_) return E_POINTER;
  // The view need not end in a null character and GetIDsOfNames takes non-const strings, hence the
  // local copy.
  std::u16string text(name);
  LPOLESTR names[] = {text.data()};
  return object_->GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, id);
}

HRESULT ComScript::cachedIdOf(std::u16string_view name, DISPID* id) {
  // Names are compared exactly, so spellings that differ only in case take separate entries.
  for (const auto& [known, knownId] : ids_)
    if (known == name) {
      *id = knownId;
      return S_OK;
    }
  const HRESULT hr = idOf(name, id);
  // A bounded cache: a script that walks many names keeps the last ones.
  constexpr size_t kMaxCachedIds = 32;
  if (SUCCEEDED(hr)) {
    // Entries leave in the order they were added, however often they were used: the 33rd name
    // pushes out the first.
    if (ids_.size() == kMaxCachedIds) ids_.erase(ids_.begin());
    ids_.emplace_back(name, *id);
  }
  return hr;
}

HRESULT ComScript::invokeWith(DISPID id, WORD flags, const Variant* args, size_t count,
                              const Variant* putValue, Variant* result, bool namedPut) {
  if (!object_) return finish(E_POINTER, 0);
  // Invoke takes the arguments last first; they are shallow copies, as
  // Invoke's arguments are only read.
  std::vector<VARIANT> reversed;
  reversed.reserve(count + (putValue ? 1 : 0));
  // The new value goes first because named arguments lead the array. A put of 9 with arguments (1,
  // 2) becomes {9, 2, 1}, with three arguments of which one is named.
  if (putValue) reversed.push_back(*putValue);
  for (size_t i = count; i > 0; --i) reversed.push_back(args[i - 1]);
  DISPID putId = DISPID_PROPERTYPUT;
  DISPPARAMS params{reversed.data(), namedPut ? &putId : nullptr,
                    static_cast<UINT>(reversed.size()), namedPut ? 1u : 0u};
  UINT argError = 0;
  // argError counts in the reversed array, so 0 means the last argument, or the new value in a
  // put.
  const HRESULT hr = object_->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, flags, &params,
                                     result ? result->put() : nullptr, nullptr, &argError);
  return finish(hr, argError);
}

// With namedPut the caller passes the new value as the last of args; the reversal then brings it
// to the front, where DISPID_PROPERTYPUT names it.
HRESULT ComScript::invoke(DISPID id, WORD flags, const std::vector<Variant>& args, Variant* result,
                          bool namedPut) {
  return invokeWith(id, flags, args.data(), args.size(), nullptr, result, namedPut);
}

HRESULT ComScript::byName(std::u16string_view name, WORD flags, const Variant* args, size_t count,
                          const Variant* putValue, Variant* result) {
  DISPID id;
  const HRESULT hr = cachedIdOf(name, &id);
  // A failed lookup also goes through finish, so error_ describes it and not an earlier call.
  if (FAILED(hr)) return finish(hr, 0);
  return invokeWith(id, flags, args, count, putValue, result, putValue != nullptr);
}

HRESULT ComScript::get(std::u16string_view name, Variant* result,
                       std::initializer_list<Variant> args) {
  return byName(name, DISPATCH_PROPERTYGET, args.begin(), args.size(), nullptr, result);
}

HRESULT ComScript::get(std::u16string_view name, Variant* result,
                       const std::vector<Variant>& args) {
  return byName(name, DISPATCH_PROPERTYGET, args.data(), args.size(), nullptr, result);
}

HRESULT ComScript::put(std::u16string_view name, const Variant& value,
                       std::initializer_list<Variant> args) {
  return byName(name, DISPATCH_PROPERTYPUT, args.begin(), args.size(), &value, nullptr);
}

HRESULT ComScript::put(std::u16string_view name, const Variant& value,
                       const std::vector<Variant>& args) {
  return byName(name, DISPATCH_PROPERTYPUT, args.data(), args.size(), &value, nullptr);
}

HRESULT ComScript::putRef(std::u16string_view name, const Variant& value,
                          std::initializer_list<Variant> args) {
  return byName(name, DISPATCH_PROPERTYPUTREF, args.begin(), args.size(), &value, nullptr);
}

HRESULT ComScript::call(std::u16string_view name, std::initializer_list<Variant> args,
                        Variant* result) {
  // Both flags are set because a script's obj.Item(1) does not tell a method from a property with
  // arguments.
  return byName(name, DISPATCH_METHOD | DISPATCH_PROPERTYGET, args.begin(), args.size(), nullptr,
                result);
}

HRESULT ComScript::call(std::u16string_view name, const std::vector<Variant>& args,
                        Variant* result) {
  return byName(name, DISPATCH_METHOD | DISPATCH_PROPERTYGET, args.data(), args.size(), nullptr,
                result);
}

// Visits items until the enumerator runs out or visit returns false; both end in S_OK. The closing
// finish resets error_, so failures of calls that visit made on this same object are no longer
// recorded there.
HRESULT ComScript::forEach(const std::function<bool(const VARIANT&)>& visit) {
  std::vector<Variant> none;
  Variant enumerator;
  HRESULT hr = invoke(DISPID_NEWENUM, DISPATCH_METHOD | DISPATCH_PROPERTYGET, none, &enumerator);
  // invoke has already run finish; a second run would wipe the details, as the error object is
  // taken by now.
  if (FAILED(hr)) return hr;
  if (enumerator.vt != VT_UNKNOWN && enumerator.vt != VT_DISPATCH)
    return finish(DISP_E_TYPEMISMATCH, 0);
  Ptr<IEnumVARIANT> items;
  if (!enumerator.punkVal) return finish(E_POINTER, 0);
  hr = enumerator.punkVal->QueryInterface(IID_IEnumVARIANT, items.putVoid());
  if (FAILED(hr)) return finish(hr, 0);
  while (true) {
    // A new item for each pass, so that Next writes into an empty VARIANT.
    Variant item;
    ULONG fetched = 0;
    hr = items->Next(1, item.put(), &fetched);
    if (FAILED(hr)) return finish(hr, 0);
    // Next signals the end with S_FALSE, which counts as success, so the fetched count decides.
    if (fetched == 0) break;
    if (!visit(item)) break;
  }
  return finish(S_OK, 0);
}

}  // namespace com
