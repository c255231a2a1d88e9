/*
 * Turns byte records into theme implementation objects and back again. The theme_buffers functions
 * check and lay out the bytes, while the code here allocates the objects, moves the values across
 * and links routes and trailers into their lists. A reader returns a finished object or null,
 * releasing a partly filled one first; the list writers gather pointers into the objects and hand
 * them on.
 */
#include "themes/theme_records.h"

#include <algorithm>
#include <cstring>
#include <optional>

#include "buffers/theme_buffers.h"

using theme_buffers::Bytes;

VelaImplWorkflow* readWorkflowRecord(const uint8_t* data, size_t length) {
  theme_buffers::WorkflowView view;
  if (!theme_buffers::readWorkflow(Bytes{data, length}, view)) return nullptr;
  auto* workflow = new (std::nothrow) VelaImplWorkflow;
  // The workflow can exist while its service or route list could not be allocated, so all three
  // are tested before the record is copied in.
  if (!workflow || !workflow->m_service || !workflow->m_routes) {
    VelaImplShareable::release(workflow);
    return nullptr;
  }
  workflow->m_service->m_record = theme_buffers::serviceOf(view);
  for (uint32_t i = 0; i < view.routes; ++i) {
    auto* route = new (std::nothrow) VelaImplRoute(theme_buffers::routeOf(view, i));
    if (!route) {
      workflow->releaseInstance();
      return nullptr;
    }
    // append takes over the new route itself, so it is not released here.
    workflow->m_routes->append(route);
  }
  return workflow;
}

namespace {

// Trailers read before a failure stay in list; the caller then gives up the whole info.
bool readTrailerList(const Bytes& item, VelaImplTrailerList& list) {
  std::vector<theme_buffers::Trailer> trailers;
  if (!theme_buffers::readTrailers(item, trailers)) return false;
  for (const theme_buffers::Trailer& t : trailers) {
    auto* trailer =
        new (std::nothrow) VelaImplTrailer(t.type, t.method, t.data.data, t.data.length);
    if (!trailer) return false;
    list.append(trailer);
  }
  return true;
}

bool readParts(const theme_buffers::QueryItems& items, bool client, VelaImplThemeInfo& info) {
  if (items.themeId)
    info.m_themeId.set(items.themeId->data,
                       static_cast<int>(std::min<size_t>(items.themeId->length, 24)));
  // A retry item shorter than one 4-byte word is skipped and the default stays; it does not fail
  // the query.
  if (items.retry && items.retry->length >= 4)
    info.m_retryCount = theme_buffers::wordAt(items.retry->data);
  // Only the item for the chosen side is looked at, with no fallback to the other.
  if (const auto& workflow = client ? items.clientWorkflow : items.workflow) {
    info.m_workflow = readWorkflowRecord(workflow->data, workflow->length);
    if (!info.m_workflow) return false;
  }
  if (items.ete) {
    info.m_ete = new (std::nothrow) VelaImplEteInfo;
    if (!info.m_ete) return false;
    try {
      info.m_ete->m_bytes.assign(items.ete->data, items.ete->data + items.ete->length);
    } catch (const std::bad_alloc&) {
      return false;
    }
  }
  // The word at offset 4 is the count. With a count of 0 no list is made; otherwise trailers() has
  // to come first, as it makes the m_trailers that is dereferenced next.
  if (items.trailers && items.trailers->length >= 8 &&
      theme_buffers::wordAt(items.trailers->data + 4) > 0 &&
      !(info.trailers() && readTrailerList(*items.trailers, *info.m_trailers)))
    return false;
  if (items.confirm) {
    const std::optional<uint32_t> flags = theme_buffers::readConfirm(*items.confirm);
    if (!flags) return false;
    info.m_confirmFlags = *flags;
  }
  return true;
}

}  // namespace

VelaImplThemeInfo* readThemeQuery(const uint8_t* data, size_t length, bool client) {
  theme_buffers::QueryItems items;
  if (!theme_buffers::readQueryItems(Bytes{data, length}, items)) return nullptr;
  auto* info = new (std::nothrow) VelaImplThemeInfo;
  if (!info) return nullptr;
  if (readParts(items, client, *info)) return info;
  info->releaseInstance();
  return nullptr;
}

std::vector<uint8_t> workflowRecord(const VelaImplWorkflow& workflow) {
  std::vector<const PYLWROUTE_4*> routes;
  for (const VelaImplRoute* route = workflow.m_routes ? workflow.m_routes->first() : nullptr; route;
       route = route->m_next)
    routes.push_back(&route->m_record);
  return theme_buffers::workflowRecord(workflow.m_service ? &workflow.m_service->m_record : nullptr,
                                       routes);
}

std::vector<uint8_t> trailerRecord(const VelaImplTrailerList& trailers) {
  std::vector<theme_buffers::Trailer> entries;
  for (const VelaImplTrailer* t = trailers.first(); t; t = t->m_next)
    entries.push_back({t->m_type, t->m_method, Bytes{t->m_data.data(), t->m_data.size()}});
  return theme_buffers::trailerRecord(entries);
}

std::vector<uint8_t> confirmRecord(uint32_t flags) { return theme_buffers::confirmRecord(flags); }

VelaImplThemeInfo* VelaImplThemeInfo::copy() const {
  auto* copied = new (std::nothrow) VelaImplThemeInfo;
  if (!copied) return nullptr;
  // copied gets the same m_ete and needs a reference of its own to it, while the workflow and the
  // trailers are copied.
  copied->m_ete = m_ete;
  VelaImplShareable::lock(m_ete);
  copied->m_workflow = m_workflow ? m_workflow->copy() : nullptr;
  if (m_trailers && copied->trailers()) copied->m_trailers->copyFrom(*m_trailers);
  copied->m_themeId.set(static_cast<const void*>(m_themeId), VelaMsgId::kLength);
  copied->m_retryCount = m_retryCount;
  copied->m_confirmFlags = m_confirmFlags;
  return copied;
}
