// Lists, workflow and theme information as VARIANTs: each part nests its
// own VARIANT as one element of the container's vector.
#include <new>

#include "frame/impl_access.h"
#include "pylo/pylx_themes.h"
#include "pylx/handle_table.h"
#include "pylx/theme_layouts.h"
#include "pylx/variant_vector.h"
#include "themes/impl_themes.h"

namespace {

template <class PylxItem, class List, class Iterator, class Item>
long saveList(const List& list, VARIANT& v) {
  const unsigned int count = list.getCount();
  if (count == 0) {
    v.vt = VT_EMPTY;
    return S_OK;
  }
  pylx::VectorWriter out(count);
  if (FAILED(out.status())) return out.status();
  Iterator it = list.getIterator();
  Item item;
  for (unsigned int i = 0; i < count && it.getNext(item); ++i) {
    HRESULT hr = PylxItem(item).save(out.at(i));
    if (FAILED(hr)) return hr;
  }
  return out.finish(v);
}

template <class State>
long readItems(const VARIANT& v, std::vector<State>& items) {
  items.clear();
  if (v.vt == VT_EMPTY || v.vt == VT_NULL) return S_OK;
  pylx::VectorReader in(v);
  if (FAILED(in.status())) return in.status();
  try {
    items.resize(in.count());
  } catch (...) {
    return E_OUTOFMEMORY;
  }
  for (size_t i = 0; i < in.count(); ++i) {
    long hr = items[i].read(in.at(i));
    if (FAILED(hr)) return hr;
  }
  return S_OK;
}

template <class Item, class List, class State>
void applyItems(List& list, const std::vector<State>& items) {
  list.clear();
  for (const State& state : items) {
    Item item;
    state.apply(item);
    list.add(item);
  }
}

template <class List>
bool removeById(List& list, long handle) {
  if (handle == 0) return false;
  auto* chain = VelaImplAccess::impl(list);
  if (!chain) return false;
  for (auto* node = chain->first(); node; node = node->m_next)
    if (pylx::handleNames(static_cast<uint32_t>(handle), node)) return chain->remove(node);
  return false;
}

}  // namespace

namespace pylx {

long readRouteList(const VARIANT& v, std::vector<RouteState>& routes) {
  return readItems(v, routes);
}
long readTrailerList(const VARIANT& v, std::vector<TrailerState>& trailers) {
  return readItems(v, trailers);
}
void applyRouteList(VelaRouteList& list, const std::vector<RouteState>& routes) {
  applyItems<VelaRoute>(list, routes);
}
void applyTrailerList(VelaTrailerList& list, const std::vector<TrailerState>& trailers) {
  applyItems<VelaTrailer>(list, trailers);
}

long WorkflowState::read(const VARIANT& v) {
  VectorReader in(v);
  if (FAILED(in.status())) return in.status();
  if (in.count() != kWorkflowElements) return E_UNEXPECTED;
  long hr = service.read(in.at(0));
  return FAILED(hr) ? hr : readRouteList(in.at(1), routes);
}

void WorkflowState::apply(VelaWorkflow& workflow) const {
  VelaWorkflowService fresh;
  service.apply(fresh);
  workflow.setWorkflowService(fresh);
  VelaRouteList list;
  applyRouteList(list, routes);
  workflow.setRoutes(list);
}

long ThemeInfoState::read(const VARIANT& v) {
  VectorReader in(v);
  if (FAILED(in.status())) return in.status();
  if (in.count() != kThemeInfoElements) return E_UNEXPECTED;
  long hr = workflow.read(in.at(0));
  if (SUCCEEDED(hr)) hr = ete.read(in.at(1));
  if (SUCCEEDED(hr)) hr = readTrailerList(in.at(2), trailers);
  if (FAILED(hr)) return hr;
  return takeI4(in.at(3), retryCount) && takeI4(in.at(4), confirmFlags) ? S_OK : E_UNEXPECTED;
}

void ThemeInfoState::apply(VelaThemeInfo& info) const {
  VelaWorkflow fresh;
  workflow.apply(fresh);
  info.setWorkflow(fresh);
  PylxEteInfo eteInfo;
  ete.apply(eteInfo);
  info.setEteInfo(eteInfo);
  VelaTrailerList list;
  applyTrailerList(list, trailers);
  info.setTrailers(list);
  info.setRetryCount(static_cast<uint32_t>(retryCount));
  info.setConfirmFlags(static_cast<Vela::ConfirmFlags>(confirmFlags));
}

}  // namespace pylx

// ---- lists

PylxRouteList::~PylxRouteList() = default;
long PylxRouteList::save(VARIANT& v) const {
  return saveList<PylxRoute, VelaRouteList, VelaRouteListIterator, VelaRoute>(*this, v);
}
long PylxRouteList::load(VARIANT& v) {
  std::vector<pylx::RouteState> routes;
  long hr = pylx::readRouteList(v, routes);
  if (SUCCEEDED(hr)) pylx::applyRouteList(*this, routes);
  return hr;
}
bool PylxRouteList::removeHandle(long handle) { return removeById(*this, handle); }

PylxTrailerList::~PylxTrailerList() = default;
long PylxTrailerList::save(VARIANT& v) const {
  return saveList<PylxTrailer, VelaTrailerList, VelaTrailerListIterator, VelaTrailer>(*this, v);
}
long PylxTrailerList::load(VARIANT& v) {
  std::vector<pylx::TrailerState> trailers;
  long hr = pylx::readTrailerList(v, trailers);
  if (SUCCEEDED(hr)) pylx::applyTrailerList(*this, trailers);
  return hr;
}
bool PylxTrailerList::removeHandle(long handle) { return removeById(*this, handle); }

// ---- workflow

PylxWorkflow::~PylxWorkflow() = default;

long PylxWorkflow::save(VARIANT& v) const {
  pylx::VectorWriter out(pylx::kWorkflowElements);
  if (FAILED(out.status())) return out.status();
  HRESULT hr = PylxWorkflowService(getWorkflowService()).save(out.at(0));
  if (SUCCEEDED(hr)) hr = PylxRouteList(getRoutes()).save(out.at(1));
  return FAILED(hr) ? hr : out.finish(v);
}

long PylxWorkflow::load(VARIANT& v) {
  pylx::WorkflowState state;
  long hr = state.read(v);
  if (SUCCEEDED(hr)) state.apply(*this);
  return hr;
}

// ---- theme information

PylxThemeInfo::~PylxThemeInfo() = default;

long PylxThemeInfo::save(VARIANT& v) const {
  pylx::VectorWriter out(pylx::kThemeInfoElements);
  if (FAILED(out.status())) return out.status();
  // The getters make the parts they hand out, as a caller would see them.
  auto& self = const_cast<PylxThemeInfo&>(*this);
  HRESULT hr = PylxWorkflow(self.getWorkflow()).save(out.at(0));
  if (SUCCEEDED(hr)) hr = PylxEteInfo(getEteInfo()).save(out.at(1));
  if (SUCCEEDED(hr)) hr = PylxTrailerList(self.getTrailers()).save(out.at(2));
  if (FAILED(hr)) return hr;
  pylx::putI4(out.at(3), static_cast<int32_t>(getRetryCount()));
  pylx::putI4(out.at(4), static_cast<int32_t>(getConfirmFlags()));
  return out.finish(v);
}

long PylxThemeInfo::load(VARIANT& v) {
  pylx::ThemeInfoState state;
  long hr = state.read(v);
  if (SUCCEEDED(hr)) state.apply(*this);
  return hr;
}
