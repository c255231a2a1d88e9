/*
 * Remembers the objects fetched during a pin, so that an identifier asked for again gives the same
 * object without another repository request. Other requests pass straight to the repository.
 */
#include "vobcore/impl/pin_context.h"

#include "core_check.h"
#include "vobcore/object.h"
#include "vobutil/trace_stream.h"

RAS1_DEFINE_UNIT("VOBCORE");

namespace {
// The first prime of the bucket sequence not below 100.
constexpr size_t kInitialBuckets = 193;
}  // namespace

VobPinContext::VobPinContext(VobRepInterface& repository)
    : m_repository(repository), m_objects(kInitialBuckets) {}

VobPinContext::~VobPinContext() = default;

VobCountRef<VobObject> VobPinContext::get(const VobId& id) {
  const auto found = m_objects.find(id);
  if (found != m_objects.end()) return found->second;
  VOB_TRACE_ENTRY(<< "id(" << id.print() << ") ");
  if (trc.on(VOB_TRACE_FLOW))
    trc.os(__LINE__) << "Flow - Not found, request from repository" << std::flush;
  VobCountRef<VobObject> object = m_repository.get(id);
  // Reached only when the repository call did not raise, so a failed request is not remembered.
  // The check below fails if the identifier was entered while that call ran.
  const auto res = m_objects.emplace(id, object);
  VOBCORE_CHECK(res.second, "Internal error: res.second");
  return object;
}

VobId VobPinContext::defaultNamespace() const { return m_repository.defaultNamespace(); }

int VobPinContext::modsCount() { return m_repository.modsCount(); }
