#include "monitors/hoz_directory.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <new>

#include "agentfw/avo.h"
#include "hozbase/hoz_error.h"
#include "hozbase/trace_note.h"
#include "monitors/monitor_search.h"
#include "record/monitor_reader.h"
#include "tevcpp/dconnection.h"
#include "tevcpp/dexception.h"
#include "timers/agent_timers.h"

RAS1_DEFINE_UNIT("hozadpra");

namespace nyf {
namespace {

// A server that accepts the connection but never answers must not hold the
// monitor's lock, its table or the agent's end for ever: the connect and
// each answer wait at most this long, and a search that runs out counts as
// a broken connection.
constexpr int32_t kSearchTimeoutSeconds = 10;

void copyText(char* field, size_t room, const char* text) {
  std::snprintf(field, room + 1, "%s", text ? text : "");
}

}  // namespace

hozDirectory::hozDirectory(int32_t givenPort, const char* givenHost) : port(givenPort) {
  std::snprintf(url, sizeof url, "ldap://%s:%d", givenHost ? givenHost : "", port);
  copyText(host, kHostRoom, givenHost);
  std::lock_guard<std::recursive_mutex> hold(lock);
  EstablishConnection();
}

hozDirectory::hozDirectory(const char* givenHost) : hozDirectory(kDefaultLdapPort, givenHost) {}

hozDirectory::~hozDirectory() { hoz_dirdisc(); }

void hozDirectory::EstablishConnection() {
  HOZ_NOTE("Attempting connection to %s:%d", host, port);
  auto* connection = new (std::nothrow) DConnection();
  if (!connection) {
    hoz::hozError(nullptr, hoz::HOZRC_FAILED_ALLOCATION, 100, 0, 0, 2, __LINE__,
                  "hozDirectory::EstablishConnection", "", "hozadpra", "HOZRC_FAILED_ALLOCATION");
    return;
  }
  connection->setOperationTimeout(kSearchTimeoutSeconds);
  DException* error = nullptr;
  connection->connect(host, port, &error);
  if (error) {
    HOZ_NOTE("Unable to connect to directory at port %d, reason: %d", port, error->getResultCode());
    connection->deleteObject(error);
    delete connection;
    return;
  }
  HOZ_NOTE("Directory connection to port %d successful", port);
  DConn = connection;
  linked = true;
  perfTimer = nullptr;
  juq::CreateTimer("Performance", &perfTimer, kPerformanceInterval, this);
  if (get_performance_record(records.current) != 0) return;
  records.previous[kSverInit] = '\0';
  process_record(records);
  if (DConn && get_performance_record(records.current) == 0) process_record(records);
}

void hozDirectory::hoz_dirdisc() {
  std::lock_guard<std::recursive_mutex> hold(lock);
  if (!DConn) return;
  DException* error = nullptr;
  DConn->disconnect(&error);
  if (error) {
    HOZ_NOTE("disconnect exception %d", error->getResultCode());
    DConn->deleteObject(error);
  }
  delete DConn;
  DConn = nullptr;
  linked = false;
  std::memset(sverinit, 0, sizeof sverinit);
  juq::DeleteTimer(&perfTimer);
}

int hozDirectory::get_performance_record(DirRecord& record) {
  record.fill(0);
  if (!DConn) return -1;
  HOZ_NOTE("Searching for monitor data record\n");
  MonitorData data;
  const int32_t code = SearchMonitor(*DConn, data);
  if (code == DEXC_SEARCH) {
    HOZ_NOTE("Connection broken\n");
    hoz_dirdisc();
  }
  if (code != 0) return code;
  const char* origin = AVO_GetOriginnode();
  copyBlankPadded(record.data() + kOriginNode, origin ? origin : "", kOriginNodeWidth);
  copyBlankPadded(record.data() + kServer, url, kServerWidth);
  convert_results(data, record);
  return 0;
}

bool hozDirectory::ConfirmConnection() {
  if (!DConn) return false;
  if (ServerAnswers(*DConn)) return true;
  HOZ_NOTE("Directory at port %d no longer answers", port);
  hoz_dirdisc();
  return false;
}

void hozDirectory::process_record(RecordPair& pair) { nyf::process_record(pair, sverinit); }

void hozDirectory::Print() {
  HOZ_NOTE("this = %p", static_cast<void*>(this));
  HOZ_NOTE("sverinit = %.16s", sverinit);
  HOZ_NOTE("DConn = %p", static_cast<void*>(DConn));
  HOZ_NOTE("Port = %d", port);
}

int PerfHandler(void* given) {
  // A tick that reaches a monitor already taken off the list does nothing.
  SampleListedMonitor(static_cast<hozDirectory*>(given), [](hozDirectory& monitor) {
    std::lock_guard<std::recursive_mutex> hold(monitor.lock);
    if (monitor.get_performance_record(monitor.records.current) == 0)
      monitor.process_record(monitor.records);
    return 0;
  });
  return 0;
}

}  // namespace nyf
