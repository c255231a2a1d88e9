// ComScript: a late-binding client as a script host is one. It holds one
// object's IDispatch, looks members up by name (GetIDsOfNames) and calls
// them through Invoke; arguments are given in declaration order (VT_BYREF
// ones for out and in-out parameters). After a failed call, error() holds
// the HRESULT, the argument index Invoke reported and the thread's error
// info (which it takes, as a script host does).
#pragma once

#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "com/ptr.h"

namespace com {

struct ScriptError {
  HRESULT hr = S_OK;
  UINT argError = 0;
  bool hasInfo = false;  // the fields below came from the error info
  GUID guid = GUID_NULL;
  std::u16string source;
  std::u16string description;
  std::u16string helpFile;
  DWORD helpContext = 0;
};

class COM_EXPORT ComScript {
 public:
  ComScript() = default;
  // Takes a reference on object (asked for IDispatch).
  explicit ComScript(IUnknown* object);
  // Takes a reference on dispatch as it is, not asked again for IDispatch: a
  // script variable typed as one interface of an object with several dual
  // ones (such as an older interface served by a tear-off).
  static ComScript holding(IDispatch* dispatch);

  // Creates by ProgID or by "{CLSID}" through the store (CoCreateInstance).
  static ComScript create(std::u16string_view progIdOrClsid, HRESULT* hr = nullptr);
  static ComScript create(REFCLSID clsid, HRESULT* hr = nullptr);

  bool valid() const { return static_cast<bool>(object_); }
  IDispatch* object() const { return object_.get(); }

  // Property get with optional index arguments. Arguments are handed to
  // Invoke as they are, never copied (Invoke's arguments are the caller's).
  HRESULT get(std::u16string_view name, Variant* result, std::initializer_list<Variant> args = {});
  HRESULT get(std::u16string_view name, Variant* result, const std::vector<Variant>& args);
  // Property put (or put by reference) of value, with optional index arguments.
  HRESULT put(std::u16string_view name, const Variant& value,
              std::initializer_list<Variant> args = {});
  HRESULT put(std::u16string_view name, const Variant& value, const std::vector<Variant>& args);
  HRESULT putRef(std::u16string_view name, const Variant& value,
                 std::initializer_list<Variant> args = {});
  // Method call; result may be null.
  HRESULT call(std::u16string_view name, std::initializer_list<Variant> args,
               Variant* result = nullptr);
  HRESULT call(std::u16string_view name, const std::vector<Variant>& args,
               Variant* result = nullptr);
  // The same by DISPID, with the DISPATCH_ flags given.
  HRESULT invoke(DISPID id, WORD flags, const std::vector<Variant>& args, Variant* result,
                 bool namedPut = false);
  // For Each: the enumerator of DISPID -4 walked to its end; visit returns
  // false to stop.
  HRESULT forEach(const std::function<bool(const VARIANT&)>& visit);
  // The DISPID of a name; DISP_E_UNKNOWNNAME and the like on failure.
  HRESULT idOf(std::u16string_view name, DISPID* id);

  const ScriptError& error() const { return error_; }

 private:
  HRESULT finish(HRESULT hr, UINT argError);
  // Invoke with count arguments from args and, for a put, the value last;
  // namedPut names the last argument DISPID_PROPERTYPUT.
  HRESULT invokeWith(DISPID id, WORD flags, const Variant* args, size_t count,
                     const Variant* putValue, Variant* result, bool namedPut);
  // The DISPID of name through the last names this script looked up: a
  // script calls the same few members over and over, and an object's
  // DISPIDs do not change while it lives.
  HRESULT cachedIdOf(std::u16string_view name, DISPID* id);
  // The look-up of name, then the call.
  HRESULT byName(std::u16string_view name, WORD flags, const Variant* args, size_t count,
                 const Variant* putValue, Variant* result);
  // The name, then the DISPID of each cached look-up.
  std::vector<std::pair<std::u16string, DISPID>> ids_;

  Ptr<IDispatch> object_;
  ScriptError error_;
};

}  // namespace com
