// The state vectors of the message option classes, and `extract`: an
// option argument of a message call (left out, an option object, or a
// number) into an option value.
#pragma once

#include "frame/state_vector.h"
#include "zemphf/zem_msg_options.h"

namespace zemxhf {

struct CreateOptState {
  using Value = ZemMsgCreateOptions;
  static constexpr VARTYPE kTypes[] = {VT_UINT, VT_BSTR, VT_INT, VT_BSTR};
  static const IID& iid();
  static void store(const Value& options, VARIANT* e);
  static bool load(Value& options, const VARIANT* e);
};

struct WriteOptState {
  using Value = ZemMsgWriteOptions;
  static constexpr VARTYPE kTypes[] = {VT_UINT, VT_INT, VT_BSTR};
  static const IID& iid();
  static void store(const Value& options, VARIANT* e);
  static bool load(Value& options, const VARIANT* e);
};

struct ConvertOptState {
  using Value = ZemMsgConvertOptions;
  static constexpr VARTYPE kTypes[] = {VT_UINT, VT_BSTR};
  static const IID& iid();
  static void store(const Value& options, VARIANT* e);
  static bool load(Value& options, const VARIANT* e);
};

// Left out (VT_EMPTY, VT_ERROR): fresh options of defaultBits; an object of
// the class: its state; else the argument as an unsigned number (E_INVALIDARG
// when it is none). The value is assigned only on success.
template <class Codec>
HRESULT extractOptions(const VARIANT& argument, unsigned int defaultBits,
                       typename Codec::Value& value) {
  const VARIANT& v =
      argument.vt == (VT_BYREF | VT_VARIANT) && argument.pvarVal ? *argument.pvarVal : argument;
  if (v.vt == VT_EMPTY || v.vt == VT_ERROR) {
    value = typename Codec::Value(defaultBits);
    return S_OK;
  }
  if (loadDataFromVariant<Codec>(v, value) == S_OK) return S_OK;
  com::Variant bits;
  if (FAILED(VariantChangeType(&bits, &v, 0, VT_UINT))) return E_INVALIDARG;
  value = typename Codec::Value(bits.uintVal);
  return S_OK;
}

}  // namespace zemxhf
