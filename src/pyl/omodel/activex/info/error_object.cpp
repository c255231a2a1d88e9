/*
 * Exposes the error record held in inner_ to COM clients through two interfaces. The members of
 * CVelaError read inner_ and convert its values to the enumeration types of IVelaError.
 * CVelaError1 serves IVelaError1 with plain integers and reads nothing itself: its members cast
 * their arguments and call the owner's member of the same name. Null checks and trace lines
 * therefore sit in the owner's members and their helpers.
 */
#include "info/error_object.h"

#include "frame/text.h"
#include "frame/trace.h"
#include "messages/message_properties.h"

namespace pylx {
namespace {

// A plain cast with no range check, so a number outside the enumeration goes on to the inner
// object as the client gave it.
Vela::ErrorSubclass subclassOf(int32_t which) { return static_cast<Vela::ErrorSubclass>(which); }

// An integer out value of one of the enumeration types.
template <class Out>
HRESULT giveAs(Out* out, int32_t value) {
  // This is where the numeric getters report a null out, so they may call it without testing out
  // first.
  if (!out) {
    PYLX_WARN("Got null pointer");
    return E_POINTER;
  }
  *out = static_cast<Out>(value);
  PYLX_TRACE_LINE("!!! - Return value: %d\n", static_cast<int>(value));
  return S_OK;
}

}  // namespace

IUnknown* CVelaError::findInterface(REFIID iid) {
  // IDispatch is answered with the IVelaError pointer, so clients that bind late reach the current
  // members and not those of IVelaError1.
  if (iid == IID_IVelaError || iid == IID_IDispatch) return static_cast<IVelaError*>(this);
  if (iid == IID_IVelaError1) return com::TearOff<CVelaError1>::create(this);
  return nullptr;
}

HRESULT CVelaError::get_AnyError(VARIANT_BOOL* out) {
  // The trace macro also clears the thread's error object. A client that wants that object as well
  // has to fetch it before reading any member here.
  PYLX_TRACE_THIS("PylxErrorImpl::get_AnyError");
  return giveBool(out, inner_.anyError());
}
HRESULT CVelaError::get_Status(VELAERRORSTATUS* out) {
  PYLX_TRACE_THIS("PylxErrorImpl::get_Status");
  // With a null out the inner object is not read; the 0 is a filler that giveAs discards when it
  // returns E_POINTER.
  return giveAs(out, out ? static_cast<int32_t>(inner_.status()) : 0);
}
HRESULT CVelaError::get_CompCode(VELAERRORSUBCLASS which, VELAERRORCOMPCODE* out) {
  PYLX_TRACE_MEMBER("PylxErrorImpl::get_CompCode", PYLX_ARG("which", which));
  return giveAs(out, out ? static_cast<int32_t>(inner_.compCode(subclassOf(which))) : 0);
}
HRESULT CVelaError::get_ReturnCode(VELAERRORSUBCLASS which, int32_t* out) {
  PYLX_TRACE_MEMBER("PylxErrorImpl::get_ReturnCode", PYLX_ARG("which", which));
  return giveAs(out, out ? inner_.returnCode(subclassOf(which)) : 0);
}
HRESULT CVelaError::get_Reason(VELAERRORSUBCLASS which, int32_t* out) {
  PYLX_TRACE_MEMBER("PylxErrorImpl::get_Reason", PYLX_ARG("which", which));
  return giveAs(out, out ? inner_.reason(subclassOf(which)) : 0);
}
HRESULT CVelaError::get_OperationType(VELAERRORSUBCLASS which, VELAERROROPERATIONTYPE* out) {
  PYLX_TRACE_MEMBER("PylxErrorImpl::get_OperationType", PYLX_ARG("which", which));
  return giveAs(out, out ? inner_.operationType(subclassOf(which)) : 0);
}
HRESULT CVelaError::get_Position(VELAERRORSUBCLASS which, int32_t* out) {
  PYLX_TRACE_MEMBER("PylxErrorImpl::get_Position", PYLX_ARG("which", which));
  return giveAs(out, out ? inner_.position(subclassOf(which)) : 0);
}
HRESULT CVelaError::get_ErrorType(VELAERRORSUBCLASS which, VELAERRORTYPE* out) {
  PYLX_TRACE_MEMBER("PylxErrorImpl::get_ErrorType", PYLX_ARG("which", which));
  return giveAs(out, out ? static_cast<int32_t>(inner_.errorType(subclassOf(which))) : 0);
}
HRESULT CVelaError::get_ErrorText(VELAERRORSUBCLASS which, VELAERRORFORMAT format, BSTR* out) {
  PYLX_TRACE_MEMBER("PylxErrorImpl::get_ErrorText", PYLX_ARG("which", which);
                    PYLX_ARG("format", format));
  // Unlike the numeric getters, this reads the inner text before anything looks at out, and leaves
  // both a missing text and a null out to giveOptionalText.
  return giveOptionalText(
      inner_.errorText(subclassOf(which), static_cast<Vela::ErrorFormat>(format)), out);
}
HRESULT CVelaError::get_AdditionalInfo(VELAERRORSUBCLASS which, BSTR* out) {
  PYLX_TRACE_MEMBER("PylxErrorImpl::get_AdditionalInfo", PYLX_ARG("which", which));
  return giveOptionalText(inner_.additionalInfo(subclassOf(which)), out);
}

IUnknown* CVelaError1::findInterface(REFIID iid) {
  if (iid == IID_IVelaError1) return static_cast<IVelaError1*>(this);
  return nullptr;
}

namespace {

// A member of the current interface whose out value is an enumeration,
// read into a plain integer.
template <class E, class Call>
HRESULT asInteger(int32_t* out, Call&& call) {
  // The null is passed on so that the current member traces the call and returns its own
  // E_POINTER.
  if (!out) return call(static_cast<E*>(nullptr));
  // The call writes to a local of the enumeration's own type, which avoids passing the client's
  // int32_t pointer off as a pointer to E.
  E value{};
  HRESULT hr = call(&value);
  // On failure the client's value stays as it was.
  if (SUCCEEDED(hr)) *out = static_cast<int32_t>(value);
  return hr;
}

}  // namespace

HRESULT CVelaError1::get_Status(int32_t* out) {
  // The generic lambda receives an E*, so the template argument of asInteger must be the out type
  // of the owner's member.
  return asInteger<VELAERRORSTATUS>(out, [&](auto* v) { return owner().get_Status(v); });
}
HRESULT CVelaError1::get_CompCode(int32_t which, int32_t* out) {
  return asInteger<VELAERRORCOMPCODE>(
      out, [&](auto* v) { return owner().get_CompCode(static_cast<VELAERRORSUBCLASS>(which), v); });
}
HRESULT CVelaError1::get_ReturnCode(int32_t which, int32_t* out) {
  // Both interfaces use int32_t for this value, so out goes straight through; Reason and Position
  // do the same.
  return owner().get_ReturnCode(static_cast<VELAERRORSUBCLASS>(which), out);
}
HRESULT CVelaError1::get_Reason(int32_t which, int32_t* out) {
  return owner().get_Reason(static_cast<VELAERRORSUBCLASS>(which), out);
}
HRESULT CVelaError1::get_OperationType(int32_t which, int32_t* out) {
  return asInteger<VELAERROROPERATIONTYPE>(out, [&](auto* v) {
    return owner().get_OperationType(static_cast<VELAERRORSUBCLASS>(which), v);
  });
}
HRESULT CVelaError1::get_Position(int32_t which, int32_t* out) {
  return owner().get_Position(static_cast<VELAERRORSUBCLASS>(which), out);
}
HRESULT CVelaError1::get_ErrorType(int32_t which, int32_t* out) {
  return asInteger<VELAERRORTYPE>(out, [&](auto* v) {
    return owner().get_ErrorType(static_cast<VELAERRORSUBCLASS>(which), v);
  });
}
HRESULT CVelaError1::get_ErrorText(int32_t which, int32_t format, BSTR* out) {
  // Both numbers are cast unchecked, and the owner casts them once more to the inner object's own
  // types.
  return owner().get_ErrorText(static_cast<VELAERRORSUBCLASS>(which),
                               static_cast<VELAERRORFORMAT>(format), out);
}
HRESULT CVelaError1::get_AdditionalInfo(int32_t which, BSTR* out) {
  return owner().get_AdditionalInfo(static_cast<VELAERRORSUBCLASS>(which), out);
}

}  // namespace pylx
