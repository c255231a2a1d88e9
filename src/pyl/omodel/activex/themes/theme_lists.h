// The route and trailer collections, one template over their traits, and
// their live enumerator (it walks the list as the list is now).
#pragma once

#include <optional>

#include "pylo/pylx_themes.h"
#include "server/module.h"
#include "themes/route.h"
#include "themes/trailer.h"

namespace pylx {

struct RouteListTraits {
  using Interface = IVelaRouteList;
  using ItemInterface = IVelaRoute;
  using ItemClass = CVelaRoute;
  using List = PylxRouteList;
  using Item = VelaRoute;
  using PylxItem = PylxRoute;
  using Iterator = VelaRouteListIterator;
};

struct TrailerListTraits {
  using Interface = IVelaTrailerList;
  using ItemInterface = IVelaTrailer;
  using ItemClass = CVelaTrailer;
  using List = PylxTrailerList;
  using Item = VelaTrailer;
  using PylxItem = PylxTrailer;
  using Iterator = VelaTrailerListIterator;
};

template <class Traits>
class ListEnum : public com::ObjectRoot, public IEnumVARIANT {
 public:
  ListEnum() = default;
  IUnknown* findInterface(REFIID iid) {
    return iid == IID_IEnumVARIANT ? static_cast<IEnumVARIANT*>(this) : nullptr;
  }
  // False when memory for the position ran out.
  bool start(const typename Traits::List& list) {
    list_ = list;
    iterator_.emplace(list_.getIterator());
    callStart_.emplace(*iterator_);
    return iterator_->isValid() && callStart_->isValid();
  }

  HRESULT Next(ULONG count, VARIANT* items, ULONG* fetched) override;
  HRESULT Skip(ULONG count) override;
  HRESULT Reset() override;
  HRESULT Clone(IEnumVARIANT** out) override;

 private:
  typename Traits::List list_;
  std::optional<typename Traits::Iterator> iterator_;
  // Where the running Next started, made beforehand so that saving the
  // position takes no memory: a failed Next goes back to it.
  std::optional<typename Traits::Iterator> callStart_;
};

template <class Traits>
class ListCollection : public com::ObjectRoot, public com::Dispatch<typename Traits::Interface> {
 public:
  using Interface = typename Traits::Interface;
  using ItemInterface = typename Traits::ItemInterface;

  ListCollection() { this->hookDispids({99, DISPID_NEWENUM}); }
  IUnknown* findInterface(REFIID iid) {
    if (iid == Interface::typeInfo().iid || iid == IID_IDispatch)
      return static_cast<Interface*>(this);
    return nullptr;
  }
  typename Traits::List& inner() { return inner_; }

  HRESULT get__NewEnum(IUnknown** out) override;
  HRESULT Item(int32_t index, ItemInterface** out) override;
  HRESULT Add(IDispatch* item) override;
  HRESULT Insert(IDispatch* item, int32_t index) override;
  HRESULT Remove(VARIANT indexOrObject) override;
  HRESULT get_Count(int32_t* out) override;
  HRESULT get_IsEmpty(VARIANT_BOOL* out) override;
  HRESULT Clear() override;
  HRESULT Clone(Interface** out) override;

 protected:
  bool invokeHook(DISPID id, WORD flags, DISPPARAMS*, VARIANT* result, HRESULT* hr) override;

 private:
  typename Traits::List inner_;
};

using CVelaRouteList = ListCollection<RouteListTraits>;
using CVelaTrailerList = ListCollection<TrailerListTraits>;

extern template class ListCollection<RouteListTraits>;
extern template class ListCollection<TrailerListTraits>;

}  // namespace pylx
