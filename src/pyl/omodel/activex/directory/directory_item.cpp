#include "directory/directory_item.h"

#include <string>

#include "frame/stream_state.h"
#include "frame/text.h"
#include "frame/trace.h"
#include "messages/message_properties.h"

namespace pylx {
namespace {

// Directory texts: DNs and values are bounded by the directory, not here.
constexpr size_t kDirectoryTextBytes = 65536;

}  // namespace

IUnknown* CVelaDirectoryItem::findInterface(REFIID iid) {
  if (iid == IID_IVelaDirectoryItem || iid == IID_IDispatch)
    return static_cast<IVelaDirectoryItem*>(this);
  if (iid == IID_IVelaDirectoryItem1) return com::TearOff<CVelaDirectoryItem1>::create(this);
  return nullptr;
}

HRESULT CVelaDirectoryItem::put_DN(BSTR dn) {
  PYLX_TRACE_THIS("PylxDirItemImpl::put_DN");
  return putText(dn, kDirectoryTextBytes, [&](const char* t) { inner_.setDN(t); });
}

HRESULT CVelaDirectoryItem::get_DN(BSTR* out) {
  PYLX_TRACE_THIS("PylxDirItemImpl::get_DN");
  return giveOptionalText(inner_.dn(), out);
}

HRESULT CVelaDirectoryItem::AddAttribute(BSTR name, BSTR value) {
  PYLX_TRACE_THIS("PylxDirItemImpl::AddAttribute");
  std::string nameText, valueText;
  if (!textOf(name, kDirectoryTextBytes, nameText) ||
      !textOf(value, kDirectoryTextBytes, valueText))
    return E_INVALIDARG;
  inner_.addAttribute(name ? nameText.c_str() : nullptr, value ? valueText.c_str() : nullptr);
  return S_OK;
}

HRESULT CVelaDirectoryItem::put_ItemMustExist(VARIANT_BOOL b) {
  PYLX_TRACE_MEMBER("PylxDirItemImpl::put_ItemMustExist", PYLX_ARG("b", b));
  inner_.setItemMustExist(b == VARIANT_TRUE);
  return S_OK;
}

HRESULT CVelaDirectoryItem::put_ItemMustNotExist(VARIANT_BOOL b) {
  PYLX_TRACE_MEMBER("PylxDirItemImpl::put_ItemMustNotExist", PYLX_ARG("b", b));
  inner_.setItemMustNotExist(b == VARIANT_TRUE);
  return S_OK;
}

HRESULT CVelaDirectoryItem::get_Attributes(int32_t* out) {
  PYLX_TRACE_THIS("PylxDirItemImpl::get_Attributes");
  return giveNumber(out, inner_.attributes());
}

HRESULT CVelaDirectoryItem::get_AttributeName(int32_t index, BSTR* out) {
  PYLX_TRACE_MEMBER("PylxDirItemImpl::get_AttributeName", PYLX_ARG("attr", index));
  return giveOptionalText(inner_.attributeName(index), out);
}

HRESULT CVelaDirectoryItem::get_AttributeValue(VARIANT nameOrIndex, int32_t instance, BSTR* out) {
  PYLX_TRACE_MEMBER("PylxDirItemImpl::get_AttributeValue", PYLX_ARG("attr", instance));
  if (!out) {
    PYLX_WARN("Got null pointer");
    return E_POINTER;
  }
  BSTR name = nullptr;
  if (heldText(nameOrIndex, &name)) {
    std::string text;
    if (!textOf(name, kDirectoryTextBytes, text)) return E_INVALIDARG;
    return giveOptionalText(inner_.attributeValue(text.c_str(), instance), out);
  }
  com::Variant index;
  HRESULT hr = VariantChangeType(index.put(), &nameOrIndex, 0, VT_I4);
  if (FAILED(hr)) {
    *out = nullptr;
    PYLX_TRACE_LINE("### Warning - Failed to change type with code: 0x%08x\n",
                    static_cast<unsigned>(hr));
    return E_INVALIDARG;
  }
  return giveOptionalText(inner_.attributeValue(static_cast<int>(index.lVal)), out);
}

bool CVelaDirectoryItem::invokeHook(DISPID id, WORD flags, DISPPARAMS* params, VARIANT* result,
                                    HRESULT* hr) {
  return answerStreamState(id, flags, params, inner_, result, hr);
}

IUnknown* CVelaDirectoryItem1::findInterface(REFIID iid) {
  if (iid == IID_IVelaDirectoryItem1) return static_cast<IVelaDirectoryItem1*>(this);
  return nullptr;
}

// The name goes on in a VARIANT that borrows it.
HRESULT CVelaDirectoryItem1::get_AttributeValue(BSTR name, int32_t instance, BSTR* out) {
  VARIANT borrowed;
  VariantInit(&borrowed);
  borrowed.vt = VT_BSTR;
  borrowed.bstrVal = name;
  return owner().get_AttributeValue(borrowed, instance, out);
}

}  // namespace pylx
