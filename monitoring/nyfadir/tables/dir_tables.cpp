#include "tables/dir_tables.h"

#include <cstring>
#include <mutex>

#include "agentfw/avo.h"
#include "juqtables/table_manager_of.h"
#include "monitors/hoz_directory.h"

namespace {

constexpr const char* kApplication = "NYF";

class nyf_dirperf_manager : public juqtables::ManagerOf<nyf_dirperf_agent> {
 public:
  using ManagerOf::ManagerOf;
};
class nyf_dirstatus_manager : public juqtables::ManagerOf<nyf_dirstatus_agent> {
 public:
  using ManagerOf::ManagerOf;
};
nyf_dirperf_manager* dirperfManager = nullptr;
nyf_dirstatus_manager* dirstatusManager = nullptr;

// One read of the monitor into the pair's current record; true when it
// gave a row.
bool sample(nyf::hozDirectory& monitor, nyf::RecordPair& pair) {
  if (!monitor.connected()) return false;
  if (monitor.get_performance_record(pair.current) != 0) return false;
  monitor.process_record(pair);
  return true;
}

}  // namespace

nyf_dirperf_agent::nyf_dirperf_agent(RequestDetail* detail, ContextInfo* context,
                                     TableManager* manager)
    : nyf_dirperf_base(detail, context, manager) {
  TakeSampleConstructor();
}

nyf_dirperf_agent::~nyf_dirperf_agent() { TakeSampleDestructor(); }

void nyf_dirperf_agent::TakeSampleConstructor() { pairs_.clear(); }

void nyf_dirperf_agent::TakeSample() {
  nyf::DirGlobalInfo* info = nyf::Directories();
  if (!info) return;
  for (const auto& owned : info->Monitors()) {
    nyf::hozDirectory& monitor = *owned;
    // Each server keeps its own pair: a request's rows never mix servers.
    nyf::RecordPair& mine = pairs_[monitor.Url()];
    std::lock_guard<std::recursive_mutex> hold(monitor.lock);
    if (!monitor.connected()) monitor.EstablishConnection();
    if (Interval() != 0) {
      if (mine.previous[nyf::kSverInit] == '\0' ||
          std::memcmp(mine.previous.data() + nyf::kSverInit, monitor.sverinit, nyf::kStampWidth) !=
              0)
        sample(monitor, mine);
      if (sample(monitor, mine)) AddData(mine.current.data(), 1);
    } else if (monitor.connected() && monitor.get_performance_record(mine.current) == 0) {
      mine.previous = monitor.records.previous;
      monitor.process_record(mine);
      AddData(mine.current.data(), 1);
    }
  }
}

void nyf_dirstatus_agent::TakeSample() {
  nyf::DirGlobalInfo* info = nyf::Directories();
  if (!info) return;
  const char* origin = AVO_GetOriginnode();
  for (const auto& owned : info->Monitors()) {
    nyf::hozDirectory& monitor = *owned;
    char row[200];
    std::memset(row, 0, sizeof row);
    nyf::copyBlankPadded(row, origin ? origin : "", nyf::kOriginNodeWidth);
    nyf::copyBlankPadded(row + 64, monitor.Url(), nyf::kServerWidth);
    int32_t state = 0;
    // A monitor busy with a slow server is reported as it stands, so that
    // one slow server holds neither this table nor its other rows.
    std::unique_lock<std::recursive_mutex> hold(monitor.lock, std::try_to_lock);
    if (hold.owns_lock()) {
      // A server stopped since the last operation is found out here, and
      // one that is back is connected again with its new start time.
      if (!monitor.ConfirmConnection()) monitor.EstablishConnection();
      state = monitor.connected() ? 1 : 0;
    } else {
      state = monitor.lastKnownConnected() ? 1 : 0;
    }
    if (hold.owns_lock()) hold.unlock();
    std::memcpy(row + 196, &state, sizeof state);
    AddData(row, 1);
  }
}

uint32_t nyf_dirperf_register() {
  return juqtables::registerManager(dirperfManager, "DIRPERF", kApplication);
}

uint32_t nyf_dirstatus_register() {
  return juqtables::registerManager(dirstatusManager, "DIRSTATUS", kApplication);
}
