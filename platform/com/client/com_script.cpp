// The late-binding client: names to DISPIDs, arguments reversed into
// DISPPARAMS, and the error info of a failed call taken at once.
#include "com/com_script.h"

#include <algorithm>

#include "com/client.h"
#include "com/error_info.h"

namespace com {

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
  std::u16string text(name);
  LPOLESTR names[] = {text.data()};
  return object_->GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, id);
}

HRESULT ComScript::invoke(DISPID id, WORD flags, std::vector<Variant>& args, Variant* result,
                          bool namedPut) {
  if (!object_) return finish(E_POINTER, 0);
  // Invoke takes the arguments last first.
  std::vector<VARIANT> reversed(args.rbegin(), args.rend());
  DISPID putId = DISPID_PROPERTYPUT;
  DISPPARAMS params{reversed.data(), namedPut ? &putId : nullptr,
                    static_cast<UINT>(reversed.size()), namedPut ? 1u : 0u};
  UINT argError = 0;
  const HRESULT hr = object_->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, flags, &params,
                                     result ? result->put() : nullptr, nullptr, &argError);
  return finish(hr, argError);
}

HRESULT ComScript::get(std::u16string_view name, Variant* result, std::vector<Variant> args) {
  DISPID id;
  const HRESULT hr = idOf(name, &id);
  if (FAILED(hr)) return finish(hr, 0);
  return invoke(id, DISPATCH_PROPERTYGET, args, result);
}

HRESULT ComScript::put(std::u16string_view name, const Variant& value, std::vector<Variant> args) {
  DISPID id;
  const HRESULT hr = idOf(name, &id);
  if (FAILED(hr)) return finish(hr, 0);
  args.push_back(value);
  return invoke(id, DISPATCH_PROPERTYPUT, args, nullptr, true);
}

HRESULT ComScript::putRef(std::u16string_view name, const Variant& value,
                          std::vector<Variant> args) {
  DISPID id;
  const HRESULT hr = idOf(name, &id);
  if (FAILED(hr)) return finish(hr, 0);
  args.push_back(value);
  return invoke(id, DISPATCH_PROPERTYPUTREF, args, nullptr, true);
}

HRESULT ComScript::call(std::u16string_view name, std::vector<Variant> args, Variant* result) {
  DISPID id;
  const HRESULT hr = idOf(name, &id);
  if (FAILED(hr)) return finish(hr, 0);
  return invoke(id, DISPATCH_METHOD | DISPATCH_PROPERTYGET, args, result);
}

HRESULT ComScript::forEach(const std::function<bool(const VARIANT&)>& visit) {
  std::vector<Variant> none;
  Variant enumerator;
  HRESULT hr = invoke(DISPID_NEWENUM, DISPATCH_METHOD | DISPATCH_PROPERTYGET, none, &enumerator);
  if (FAILED(hr)) return hr;
  if (enumerator.vt != VT_UNKNOWN && enumerator.vt != VT_DISPATCH)
    return finish(DISP_E_TYPEMISMATCH, 0);
  Ptr<IEnumVARIANT> items;
  if (!enumerator.punkVal) return finish(E_POINTER, 0);
  hr = enumerator.punkVal->QueryInterface(IID_IEnumVARIANT, items.putVoid());
  if (FAILED(hr)) return finish(hr, 0);
  while (true) {
    Variant item;
    ULONG fetched = 0;
    hr = items->Next(1, item.put(), &fetched);
    if (FAILED(hr)) return finish(hr, 0);
    if (fetched == 0) break;
    if (!visit(item)) break;
  }
  return finish(S_OK, 0);
}

}  // namespace com
