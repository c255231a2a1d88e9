// The implementations behind the theme classes: routes and trailers as
// chain nodes, the workflow (a service record and a route list), the
// end-to-end bytes and the theme information that holds them all.
#pragma once

#include <cstdint>
#include <cstring>
#include <new>
#include <vector>

#include "frame/impl_shareable.h"
#include "pyl/pyl_workflow.h"
#include "pylo/vela_themes.h"
#include "pylx/handle_table.h"
#include "themes/impl_chain.h"

class VelaImplRoute : public VelaImplShareable {
 public:
  VelaImplRoute() { m_record.TargetRelease = 320; }
  explicit VelaImplRoute(const PYLWROUTE_4& record) : m_record(record) {}
  // The id the COM server may have handed out for this route goes with it.
  ~VelaImplRoute() override { pylx::handleRetire(this); }
  VelaImplRoute* copy() const { return new (std::nothrow) VelaImplRoute(m_record); }

  VelaImplRoute* m_next = nullptr;
  PYLWROUTE_4 m_record{};
};

class VelaImplTrailer : public VelaImplShareable {
 public:
  VelaImplTrailer() = default;
  VelaImplTrailer(uint32_t type, uint32_t method, const void* data, size_t length)
      : m_type(type), m_method(method) {
    setData(data, length);
  }
  ~VelaImplTrailer() override { pylx::handleRetire(this); }
  VelaImplTrailer* copy() const {
    return new (std::nothrow) VelaImplTrailer(m_type, m_method, m_data.data(), m_data.size());
  }
  // Keeps no data when the copy cannot be made.
  void setData(const void* data, size_t length) {
    m_data.clear();
    if (!data || length == 0) return;
    try {
      const auto* bytes = static_cast<const uint8_t*>(data);
      m_data.assign(bytes, bytes + length);
    } catch (const std::bad_alloc&) {
      m_data.clear();
    }
  }

  VelaImplTrailer* m_next = nullptr;
  uint32_t m_type = 0;
  uint32_t m_method = 0;
  std::vector<uint8_t> m_data;
};

class VelaImplRouteList : public VelaImplChain<VelaImplRoute> {};
class VelaImplTrailerList : public VelaImplChain<VelaImplTrailer> {};

class VelaImplWfService : public VelaImplShareable {
 public:
  PYLWSERVICE_5 m_record{};
};

class VelaImplWorkflow : public VelaImplShareable {
 public:
  // Null parts when memory runs out.
  VelaImplWorkflow()
      : m_service(new (std::nothrow) VelaImplWfService),
        m_routes(new (std::nothrow) VelaImplRouteList) {}
  VelaImplWorkflow(const VelaImplWorkflow&) = delete;
  VelaImplWorkflow& operator=(const VelaImplWorkflow&) = delete;
  ~VelaImplWorkflow() override {
    release(m_service);
    release(m_routes);
  }
  VelaImplWorkflow* copy() const {
    auto* copied = new (std::nothrow) VelaImplWorkflow;
    if (!copied) return nullptr;
    if (copied->m_service && m_service) copied->m_service->m_record = m_service->m_record;
    if (copied->m_routes && m_routes) copied->m_routes->copyFrom(*m_routes);
    return copied;
  }

  VelaImplWfService* m_service;
  VelaImplRouteList* m_routes;
};

class VelaImplEteInfo : public VelaImplShareable {
 public:
  std::vector<uint8_t> m_bytes;
};

class VelaImplThemeInfo : public VelaImplShareable {
 public:
  VelaImplThemeInfo() = default;
  VelaImplThemeInfo(const VelaImplThemeInfo&) = delete;
  VelaImplThemeInfo& operator=(const VelaImplThemeInfo&) = delete;
  ~VelaImplThemeInfo() override {
    release(m_ete);
    release(m_workflow);
    release(m_trailers);
  }
  // Deep copies of workflow, trailers and theme id; the end-to-end
  // information shared.
  VelaImplThemeInfo* copy() const;
  VelaImplWorkflow* workflow() {
    if (!m_workflow) m_workflow = new (std::nothrow) VelaImplWorkflow;
    return m_workflow;
  }
  VelaImplTrailerList* trailers() {
    if (!m_trailers) m_trailers = new (std::nothrow) VelaImplTrailerList;
    return m_trailers;
  }

  VelaImplEteInfo* m_ete = nullptr;
  VelaImplWorkflow* m_workflow = nullptr;
  VelaImplTrailerList* m_trailers = nullptr;
  VelaMsgId m_themeId;
  uint32_t m_retryCount = 0;
  uint32_t m_confirmFlags = 0;
};
