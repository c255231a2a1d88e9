// Route, trailer, workflow service and end-to-end information as VARIANTs.
// A state is read whole into plain values first and applied only when every
// element had its type, so a refused state changes nothing.
#include <array>
#include <string>
#include <vector>

#include "frame/impl_access.h"
#include "pylo/pylx_themes.h"
#include "pylx/handle_table.h"
#include "pylx/theme_layouts.h"
#include "pylx/variant_vector.h"
#include "themes/impl_themes.h"

namespace {

using pylx::kNameBytes;

template <class Value>
struct TextField {
  const char* (Value::*get)() const;
  void (Value::*set)(const char*);
};

constexpr std::array<TextField<VelaRoute>, 7> kRouteTexts{{
    {&VelaRoute::getTargetQueue, &VelaRoute::setTargetQueue},
    {&VelaRoute::getTargetElement, &VelaRoute::setTargetElement},
    {&VelaRoute::getTargetComponent, &VelaRoute::setTargetComponent},
    {&VelaRoute::getTargetCodePage, &VelaRoute::setTargetCodePage},
    {&VelaRoute::getSourceService, &VelaRoute::setSourceService},
    {&VelaRoute::getSourceFlow, &VelaRoute::setSourceFlow},
    {&VelaRoute::getSourceOperation, &VelaRoute::setSourceOperation},
}};

constexpr std::array<TextField<VelaWorkflowService>, 6> kServiceTexts{{
    {&VelaWorkflowService::getService, &VelaWorkflowService::setService},
    {&VelaWorkflowService::getComponent, &VelaWorkflowService::setComponent},
    {&VelaWorkflowService::getAudit, &VelaWorkflowService::setAudit},
    {&VelaWorkflowService::getSourceService, &VelaWorkflowService::setSourceService},
    {&VelaWorkflowService::getSourceFlow, &VelaWorkflowService::setSourceFlow},
    {&VelaWorkflowService::getSourceOperation, &VelaWorkflowService::setSourceOperation},
}};

// Saves the numbers first, then the texts, as every text record lays out.
template <class Value, size_t N>
long saveTexts(const Value& value, const std::array<TextField<Value>, N>& texts,
               const std::vector<int32_t>& numbers, VARIANT& v) {
  pylx::VectorWriter out(numbers.size() + N);
  if (FAILED(out.status())) return out.status();
  for (size_t i = 0; i < numbers.size(); ++i) pylx::putI4(out.at(i), numbers[i]);
  for (size_t i = 0; i < N; ++i) pylx::putText(out.at(numbers.size() + i), (value.*texts[i].get)());
  return out.finish(v);
}

template <size_t N>
bool readTexts(const pylx::VectorReader& in, size_t first, std::array<std::string, N>& texts) {
  for (size_t i = 0; i < N; ++i)
    if (!pylx::takeText(in.at(first + i), kNameBytes, texts[i])) return false;
  return true;
}

template <class Value, size_t N>
void applyTexts(Value& value, const std::array<TextField<Value>, N>& fields,
                const std::array<std::string, N>& texts) {
  for (size_t i = 0; i < N; ++i) (value.*fields[i].set)(texts[i].c_str());
}

}  // namespace

namespace pylx {

long RouteState::read(const VARIANT& v) {
  VectorReader in(v);
  if (FAILED(in.status())) return in.status();
  if (in.count() != kRouteElements || !takeI4(in.at(0), type) || !takeI4(in.at(1), flags) ||
      !readTexts(in, 2, texts))
    return E_UNEXPECTED;
  return S_OK;
}

void RouteState::apply(VelaRoute& route) const {
  route.setType(static_cast<Vela::AppType>(type));
  route.setFlags(static_cast<uint32_t>(flags));
  applyTexts(route, kRouteTexts, texts);
}

long TrailerState::read(const VARIANT& v) {
  VectorReader in(v);
  if (FAILED(in.status())) return in.status();
  if (in.count() != kTrailerElements || !takeI4(in.at(0), type) || !takeI4(in.at(1), method))
    return E_UNEXPECTED;
  const VARIANT& data = in.at(2);
  if (data.vt == VT_EMPTY || data.vt == VT_NULL) {
    bytes.clear();
    return S_OK;
  }
  if (data.vt == (VT_ARRAY | VT_UI1) && !data.parray) return E_POINTER;
  return takeBytes(data, bytes) ? S_OK : E_UNEXPECTED;
}

void TrailerState::apply(VelaTrailer& trailer) const {
  trailer.setType(static_cast<Vela::ILSType>(type));
  trailer.setMethod(static_cast<uint32_t>(method));
  trailer.setData(bytes.data(), bytes.size());
}

long ServiceState::read(const VARIANT& v) {
  VectorReader in(v);
  if (FAILED(in.status())) return in.status();
  if (in.count() != kServiceElements || !readTexts(in, 0, texts)) return E_UNEXPECTED;
  return S_OK;
}

void ServiceState::apply(VelaWorkflowService& service) const {
  applyTexts(service, kServiceTexts, texts);
}

long EteState::read(const VARIANT& v) {
  bytes.clear();
  if (v.vt == VT_EMPTY || v.vt == VT_NULL) return S_OK;
  if (v.vt != (VT_ARRAY | VT_UI1) || !v.parray) return E_UNEXPECTED;
  return takeBytes(v, bytes) ? S_OK : E_UNEXPECTED;
}

}  // namespace pylx

// ---- PylxRoute

PylxRoute::~PylxRoute() = default;

long PylxRoute::save(VARIANT& v) const {
  return saveTexts<VelaRoute>(
      *this, kRouteTexts, {static_cast<int32_t>(getType()), static_cast<int32_t>(getFlags())}, v);
}

long PylxRoute::load(VARIANT& v) {
  pylx::RouteState state;
  long hr = state.read(v);
  if (SUCCEEDED(hr)) state.apply(*this);
  return hr;
}

long PylxRoute::getHandle() const {
  return static_cast<long>(pylx::handleOf(VelaImplAccess::impl<VelaRoute>(*this)));
}

// ---- PylxTrailer

PylxTrailer::~PylxTrailer() = default;

long PylxTrailer::save(VARIANT& v) const {
  pylx::VectorWriter out(pylx::kTrailerElements);
  if (FAILED(out.status())) return out.status();
  pylx::putI4(out.at(0), static_cast<int32_t>(getType()));
  pylx::putI4(out.at(1), static_cast<int32_t>(getMethod()));
  unsigned long length = 0;
  const void* data = getData(length);
  if (!data || length == 0) {
    out.at(2).vt = VT_NULL;
  } else {
    HRESULT hr = pylx::putBytes(out.at(2), data, length);
    if (FAILED(hr)) return hr;
  }
  return out.finish(v);
}

long PylxTrailer::load(VARIANT& v) {
  pylx::TrailerState state;
  long hr = state.read(v);
  if (SUCCEEDED(hr)) state.apply(*this);
  return hr;
}

long PylxTrailer::getHandle() const {
  return static_cast<long>(pylx::handleOf(VelaImplAccess::impl<VelaTrailer>(*this)));
}

// ---- PylxWorkflowService

PylxWorkflowService::~PylxWorkflowService() = default;

long PylxWorkflowService::save(VARIANT& v) const {
  return saveTexts<VelaWorkflowService>(*this, kServiceTexts, {}, v);
}

long PylxWorkflowService::load(VARIANT& v) {
  pylx::ServiceState state;
  long hr = state.read(v);
  if (SUCCEEDED(hr)) state.apply(*this);
  return hr;
}

// ---- PylxEteInfo

PylxEteInfo::~PylxEteInfo() = default;

const void* PylxEteInfo::getData(unsigned long& length) const {
  const VelaImplEteInfo* impl = VelaImplAccess::impl<VelaEteInfo>(*this);
  length = impl ? static_cast<unsigned long>(impl->m_bytes.size()) : 0;
  return length ? impl->m_bytes.data() : nullptr;
}

long PylxEteInfo::save(VARIANT& v) const {
  unsigned long length = 0;
  const void* data = getData(length);
  if (!data) {
    v.vt = VT_EMPTY;
    return S_OK;
  }
  return pylx::putBytes(v, data, length);
}

long PylxEteInfo::load(VARIANT& v) {
  pylx::EteState state;
  long hr = state.read(v);
  if (SUCCEEDED(hr)) state.apply(*this);
  return hr;
}

namespace pylx {

void EteState::apply(VelaEteInfo& ete) const {
  VelaImplEteInfo* impl = nullptr;
  if (!bytes.empty()) {
    impl = new (std::nothrow) VelaImplEteInfo;
    if (impl) {
      try {
        impl->m_bytes = bytes;
      } catch (...) {
        impl->releaseInstance();
        impl = nullptr;
      }
    }
  }
  ete = VelaImplAccess::wrap<VelaEteInfo>(impl);
}

}  // namespace pylx

PylxTheme::~PylxTheme() = default;
