#include "themes/theme_lists.h"

#include "frame/interface_args.h"
#include "themes/theme_members.h"

namespace pylx {

// ---- the enumerator

template <class Traits>
HRESULT ListEnum<Traits>::Next(ULONG count, VARIANT* items, ULONG* fetched) {
  PYLX_TRACE_MEMBER("ListEnum::Next",
                    args << "count=" << static_cast<unsigned long>(count) << "; ");
  if (count >= 2 && !fetched) return E_INVALIDARG;
  if (count && !items) return E_POINTER;
  for (ULONG i = 0; i < count; ++i) VariantInit(&items[i]);
  ULONG done = 0;
  HRESULT hr = S_OK;
  while (done < count) {
    typename Traits::Item item;
    if (!iterator_ || !iterator_->getNext(item)) {
      hr = S_FALSE;
      break;
    }
    typename Traits::ItemInterface* object = nullptr;
    hr = AxHelper::createAxObjectWithImpl<typename Traits::ItemClass>(
        typename Traits::PylxItem(item), &object);
    if (FAILED(hr)) break;
    items[done].vt = VT_DISPATCH;
    items[done].pdispVal = object;
    ++done;
  }
  if (FAILED(hr)) {
    // A failed Next hands out nothing: the caller never releases these.
    for (ULONG i = 0; i < done; ++i) VariantClear(&items[i]);
    done = 0;
  }
  if (fetched) *fetched = done;
  return hr;
}

template <class Traits>
HRESULT ListEnum<Traits>::Skip(ULONG count) {
  PYLX_TRACE_MEMBER("ListEnum::Skip",
                    args << "count=" << static_cast<unsigned long>(count) << "; ");
  typename Traits::Item item;
  for (ULONG i = 0; i < count; ++i)
    if (!iterator_ || !iterator_->getNext(item)) return S_FALSE;
  return S_OK;
}

template <class Traits>
HRESULT ListEnum<Traits>::Reset() {
  PYLX_TRACE_THIS("ListEnum::Reset");
  iterator_.emplace(list_.getIterator());
  return S_OK;
}

template <class Traits>
HRESULT ListEnum<Traits>::Clone(IEnumVARIANT** out) {
  PYLX_TRACE_THIS("ListEnum::Clone");
  if (!out) return E_POINTER;
  *out = nullptr;
  auto* copy = com::ComObject<ListEnum>::createRaw(module());
  if (!copy) return E_OUTOFMEMORY;
  copy->list_ = list_;
  copy->iterator_ = iterator_;
  copy->AddRef();
  *out = copy;
  return S_OK;
}

// ---- the collection

template <class Traits>
HRESULT ListCollection<Traits>::get__NewEnum(IUnknown** out) {
  PYLX_TRACE_THIS("ListCollection::get__NewEnum");
  if (!out) {
    PYLX_WARN("Got null pointer");
    return E_POINTER;
  }
  *out = nullptr;
  auto* enumerator = com::ComObject<ListEnum<Traits>>::createRaw(module());
  if (!enumerator) return E_OUTOFMEMORY;
  enumerator->start(inner_);
  enumerator->AddRef();
  *out = static_cast<IEnumVARIANT*>(enumerator);
  return S_OK;
}

template <class Traits>
HRESULT ListCollection<Traits>::Item(int32_t index, ItemInterface** out) {
  PYLX_TRACE_MEMBER("ListCollection::Item", PYLX_ARG("index", index));
  if (!out) return E_POINTER;
  *out = nullptr;
  typename Traits::Item item;
  if (index < 0 || !inner_.getAt(item, static_cast<unsigned int>(index))) return E_INVALIDARG;
  return AxHelper::createAxObjectWithImpl<typename Traits::ItemClass>(
      typename Traits::PylxItem(item), out);
}

template <class Traits>
HRESULT ListCollection<Traits>::Add(IDispatch* item) {
  PYLX_TRACE_THIS("ListCollection::Add");
  typename Traits::PylxItem fresh;
  HRESULT hr = AxHelper::readArgument<ItemInterface>(item, fresh);
  if (FAILED(hr)) return hr;
  inner_.add(fresh);
  return S_OK;
}

template <class Traits>
HRESULT ListCollection<Traits>::Insert(IDispatch* item, int32_t index) {
  PYLX_TRACE_MEMBER("ListCollection::Insert", PYLX_ARG("index", index));
  typename Traits::PylxItem fresh;
  HRESULT hr = AxHelper::readArgument<ItemInterface>(item, fresh);
  if (FAILED(hr)) return hr;
  if (index < 0 || !inner_.insert(fresh, static_cast<unsigned int>(index))) return E_INVALIDARG;
  return S_OK;
}

template <class Traits>
HRESULT ListCollection<Traits>::Remove(VARIANT indexOrObject) {
  PYLX_TRACE_MEMBER("ListCollection::Remove", PYLX_ARG("val", indexOrObject.vt));
  com::Variant index;
  HRESULT hr = VariantChangeType(&index, &indexOrObject, VARIANT_NOVALUEPROP, VT_UINT);
  if (SUCCEEDED(hr))
    return inner_.remove(static_cast<unsigned int>(index.uintVal)) ? S_OK : E_INVALIDARG;
  PYLX_TRACE_LINE("### Warning - VariantChangeType() failed: 0x%08x\n", static_cast<unsigned>(hr));
  com::Ptr<ItemInterface> object;
  hr = getInterfaceFromVariant(&indexOrObject, ItemInterface::typeInfo().iid, object.putVoid(),
                               false);
  if (FAILED(hr)) {
    PYLX_WARN("Failed to get interface from variant");
    return hr;
  }
  int32_t handle = 0;
  hr = object->get__Handle(&handle);
  if (FAILED(hr)) {
    PYLX_WARN("Failed to get property");
    return hr;
  }
  return inner_.removeHandle(handle) ? S_OK : E_INVALIDARG;
}

template <class Traits>
HRESULT ListCollection<Traits>::get_Count(int32_t* out) {
  PYLX_TRACE_THIS("ListCollection::get_Count");
  if (!out) return E_POINTER;
  *out = static_cast<int32_t>(inner_.getCount());
  return S_OK;
}

template <class Traits>
HRESULT ListCollection<Traits>::get_IsEmpty(VARIANT_BOOL* out) {
  PYLX_TRACE_THIS("ListCollection::get_IsEmpty");
  if (!out) return E_POINTER;
  *out = inner_.isEmpty() ? VARIANT_TRUE : VARIANT_FALSE;
  return S_OK;
}

template <class Traits>
HRESULT ListCollection<Traits>::Clear() {
  PYLX_TRACE_THIS("ListCollection::Clear");
  inner_.clear();
  return S_OK;
}

template <class Traits>
HRESULT ListCollection<Traits>::Clone(Interface** out) {
  PYLX_TRACE_THIS("ListCollection::Clone");
  return AxHelper::createAxObjectWithImpl<ListCollection>(typename Traits::List(inner_.clone()),
                                                          out);
}

template <class Traits>
bool ListCollection<Traits>::invokeHook(DISPID id, WORD flags, DISPPARAMS*, VARIANT* result,
                                        HRESULT* hr) {
  if (id == DISPID_NEWENUM && (flags & DISPATCH_PROPERTYGET)) {
    if (!result) {
      *hr = E_POINTER;
      return true;
    }
    IUnknown* enumerator = nullptr;
    *hr = get__NewEnum(&enumerator);
    if (SUCCEEDED(*hr)) {
      result->vt = VT_UNKNOWN;
      result->punkVal = enumerator;
    }
    return true;
  }
  return answerThemeState(id, flags, inner_, result, hr);
}

template class ListCollection<RouteListTraits>;
template class ListCollection<TrailerListTraits>;

}  // namespace pylx
