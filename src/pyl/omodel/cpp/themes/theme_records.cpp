#include "themes/theme_records.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr uint32_t kItemThemeId = 1;
constexpr uint32_t kItemRetry = 2;
constexpr uint32_t kItemWorkflow = 4;
constexpr uint32_t kItemClientWorkflow = 8;
constexpr uint32_t kItemEte = 16;
constexpr uint32_t kItemTrailers = 32;
constexpr uint32_t kItemConfirm = 64;
constexpr size_t kItemHead = 16;
constexpr size_t kTrailerHead = 20;

size_t round4(size_t n) { return (n + 3) & ~size_t{3}; }

uint32_t wordAt(const uint8_t* at) {
  uint32_t word;
  std::memcpy(&word, at, sizeof word);
  return word;
}

void putWord(std::vector<uint8_t>& out, size_t at, uint32_t word) {
  std::memcpy(out.data() + at, &word, sizeof word);
}

struct Bytes {
  const uint8_t* data;
  size_t length;
};

// The first item of the type, when the result holds it whole.
bool findItem(const uint8_t* data, size_t length, uint32_t type, Bytes& item) {
  if (!data || length < kItemHead) return false;
  const uint32_t count = wordAt(data + 8);
  size_t at = 16;
  for (uint32_t i = 0; i < count; ++i) {
    if (length - std::min(length, at) < kItemHead) return false;
    const size_t size = wordAt(data + at + 12);
    const size_t begin = at + kItemHead;
    if (size > length - begin) return false;
    if (wordAt(data + at + 8) == type) {
      item = Bytes{data + begin, size};
      return true;
    }
    at = begin + round4(size);
  }
  return false;
}

bool readTrailers(const Bytes& item, VelaImplTrailerList& list) {
  if (item.length < 8) return false;
  const uint32_t count = wordAt(item.data + 4);
  size_t at = 8;
  for (uint32_t i = 0; i < count; ++i) {
    if (item.length - std::min(item.length, at) < kTrailerHead) return false;
    const uint8_t* entry = item.data + at;
    const size_t size = wordAt(entry + 16);
    if (size > item.length - at - kTrailerHead) return false;
    auto* trailer =
        new (std::nothrow) VelaImplTrailer(wordAt(entry + 4), wordAt(entry + 8), entry + 20, size);
    if (!trailer) return false;
    list.append(trailer);
    at += kTrailerHead + round4(size);
  }
  return true;
}

}  // namespace

VelaImplWorkflow* readWorkflowRecord(const uint8_t* data, size_t length) {
  if (!data || length < 8) return nullptr;
  const uint32_t version = wordAt(data);
  const uint32_t routes = wordAt(data + 4);
  const bool current = version == 5;
  const size_t serviceSize = current ? sizeof(PYLWSERVICE_5) : sizeof(PYLWSERVICE_4);
  const size_t routeSize = current ? sizeof(PYLWROUTE_4) : sizeof(PYLWROUTE_3);
  const size_t routesAt = 8 + serviceSize;
  if (length < routesAt || routes > (length - routesAt) / routeSize) return nullptr;
  auto* workflow = new (std::nothrow) VelaImplWorkflow;
  if (!workflow || !workflow->m_service || !workflow->m_routes) {
    VelaImplShareable::release(workflow);
    return nullptr;
  }
  std::memcpy(&workflow->m_service->m_record, data + 8, serviceSize);
  for (uint32_t i = 0; i < routes; ++i) {
    auto* route = new (std::nothrow) VelaImplRoute;
    if (!route) {
      workflow->releaseInstance();
      return nullptr;
    }
    std::memcpy(&route->m_record, data + routesAt + size_t{i} * routeSize, routeSize);
    if (!current) {
      // The older route ends after its code page: padding, no sources.
      std::memset(reinterpret_cast<uint8_t*>(&route->m_record) + offsetof(PYLWROUTE_3, Padding2), 0,
                  sizeof(PYLWROUTE_4) - offsetof(PYLWROUTE_3, Padding2));
    }
    workflow->m_routes->append(route);
  }
  return workflow;
}

VelaImplThemeInfo* readThemeQuery(const uint8_t* data, size_t length, bool client) {
  if (!data || length < kItemHead) return nullptr;
  auto* info = new (std::nothrow) VelaImplThemeInfo;
  if (!info) return nullptr;
  Bytes item{};
  if (findItem(data, length, kItemThemeId, item))
    info->m_themeId.set(item.data, static_cast<int>(std::min<size_t>(item.length, 24)));
  if (findItem(data, length, kItemRetry, item) && item.length >= 4)
    info->m_retryCount = wordAt(item.data);
  bool whole = true;
  if (findItem(data, length, client ? kItemClientWorkflow : kItemWorkflow, item)) {
    info->m_workflow = readWorkflowRecord(item.data, item.length);
    whole = info->m_workflow != nullptr;
  }
  if (whole && findItem(data, length, kItemEte, item)) {
    info->m_ete = new (std::nothrow) VelaImplEteInfo;
    whole = info->m_ete != nullptr;
    try {
      if (whole) info->m_ete->m_bytes.assign(item.data, item.data + item.length);
    } catch (const std::bad_alloc&) {
      whole = false;
    }
  }
  if (whole && findItem(data, length, kItemTrailers, item) && item.length >= 8 &&
      wordAt(item.data + 4) > 0)
    whole = info->trailers() && readTrailers(item, *info->m_trailers);
  if (whole && findItem(data, length, kItemConfirm, item)) {
    whole = item.length >= 12;
    if (whole)
      info->m_confirmFlags = (wordAt(item.data + 4) ? uint32_t{Vela::ConfirmArrival} : 0u) |
                             (wordAt(item.data + 8) ? uint32_t{Vela::ConfirmDelivery} : 0u);
  }
  if (whole) return info;
  info->releaseInstance();
  return nullptr;
}

std::vector<uint8_t> workflowRecord(const VelaImplWorkflow& workflow) {
  const unsigned int routes = workflow.m_routes ? workflow.m_routes->count() : 0;
  std::vector<uint8_t> out(std::max(pylWorkflowSize5(routes), sizeof(PYLWFLOW_5)));
  putWord(out, 0, 5);
  putWord(out, 4, routes);
  if (workflow.m_service) std::memcpy(out.data() + 8, &workflow.m_service->m_record, 804);
  size_t at = offsetof(PYLWFLOW_5, Routes);
  for (const VelaImplRoute* route = workflow.m_routes ? workflow.m_routes->first() : nullptr; route;
       route = route->m_next, at += sizeof(PYLWROUTE_4))
    std::memcpy(out.data() + at, &route->m_record, sizeof(PYLWROUTE_4));
  return out;
}

std::vector<uint8_t> trailerRecord(const VelaImplTrailerList& trailers) {
  size_t size = 8;
  for (const VelaImplTrailer* t = trailers.first(); t; t = t->m_next)
    size += kTrailerHead + round4(t->m_data.size());
  std::vector<uint8_t> out(size);
  putWord(out, 0, 1);
  putWord(out, 4, trailers.count());
  size_t at = 8;
  for (const VelaImplTrailer* t = trailers.first(); t; t = t->m_next) {
    putWord(out, at, 1);
    putWord(out, at + 4, t->m_type);
    putWord(out, at + 8, t->m_method);
    putWord(out, at + 16, static_cast<uint32_t>(t->m_data.size()));
    if (!t->m_data.empty()) std::memcpy(out.data() + at + 20, t->m_data.data(), t->m_data.size());
    at += kTrailerHead + round4(t->m_data.size());
  }
  return out;
}

std::vector<uint8_t> confirmRecord(uint32_t flags) {
  std::vector<uint8_t> out(12);
  putWord(out, 0, 1);
  putWord(out, 4, (flags & Vela::ConfirmArrival) ? 1 : 0);
  putWord(out, 8, (flags & Vela::ConfirmDelivery) ? 1 : 0);
  return out;
}

VelaImplThemeInfo* VelaImplThemeInfo::copy() const {
  auto* copied = new (std::nothrow) VelaImplThemeInfo;
  if (!copied) return nullptr;
  copied->m_ete = m_ete;
  VelaImplShareable::lock(m_ete);
  copied->m_workflow = m_workflow ? m_workflow->copy() : nullptr;
  if (m_trailers && copied->trailers()) copied->m_trailers->copyFrom(*m_trailers);
  copied->m_themeId.set(static_cast<const void*>(m_themeId), VelaMsgId::kLength);
  copied->m_retryCount = m_retryCount;
  copied->m_confirmFlags = m_confirmFlags;
  return copied;
}
