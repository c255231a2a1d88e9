// One watched directory server (hozDirectory) with its connection, its
// "Performance" timer and its record pair, and the process's list of them
// (DirGlobalInfo).
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "agentfw/avo_timer.h"
#include "hozbase/thread_table.h"
#include "record/dir_record.h"

class DConnection;

namespace nyf {

inline constexpr int32_t kDefaultLdapPort = 389;
inline constexpr uint32_t kPerformanceInterval = 300;
inline constexpr size_t kHostRoom = 254;
inline constexpr size_t kUrlRoom = 132;

class hozDirectory {
 public:
  hozDirectory(int32_t port, const char* host);
  explicit hozDirectory(const char* host);
  ~hozDirectory();
  hozDirectory(const hozDirectory&) = delete;
  hozDirectory& operator=(const hozDirectory&) = delete;

  // Connects, starts the timer and takes the baseline. The caller holds
  // `lock` once the monitor is shared.
  void EstablishConnection();
  // Disconnects; takes `lock` (re-entrant: a broken search calls it under it).
  void hoz_dirdisc();
  // 0 with the record filled, -1 without connection or monitor entry, else
  // the failed search's result code (609 disconnects).
  int get_performance_record(DirRecord& record);
  void process_record(RecordPair& pair);
  // Probes a held connection and disconnects when the server no longer
  // answers, so that a stopped server is not shown up; the caller holds
  // `lock`. Whether it is still connected.
  bool ConfirmConnection();
  void Print();

  bool connected() const { return DConn != nullptr; }
  // Whether it is connected, read without the lock (while another sample
  // holds it).
  bool lastKnownConnected() const { return linked; }
  const char* Url() const { return url; }
  int32_t Port() const { return port; }

  // Guards DConn, sverinit, perfTimer and records.
  std::recursive_mutex lock;
  DConnection* DConn = nullptr;
  char sverinit[kStampWidth] = {};
  RecordPair records;

 private:
  char host[kHostRoom + 1] = {};
  char url[kUrlRoom + 1] = {};
  int32_t port = kDefaultLdapPort;
  TAVRA_TIMER* perfTimer = nullptr;
  std::atomic<bool> linked{false};
};

// Body of the "Performance" timer's thread: one sample into the monitor's
// own pair.
int PerfHandler(void* monitor);

// Where DirGlobalInfo finds its servers; replaced by tests.
struct ServerSources {
  std::string (*pyldir)() = nullptr;   // PYLDIR, empty when unset
  std::string (*dnsList)() = nullptr;  // the DNS server list, empty when none
  bool (*isLocal)(const std::string&) = nullptr;
  std::string (*localHost)() = nullptr;  // AVO_GetHostname
};
ServerSources DefaultServerSources();

class DirGlobalInfo {
 public:
  explicit DirGlobalInfo(const ServerSources& sources = DefaultServerSources());
  ~DirGlobalInfo();
  void hoz_dirconn(const ServerSources& sources);
  void Print();

  const std::vector<std::unique_ptr<hozDirectory>>& Monitors() const { return monitors_; }
  bool Holds(const hozDirectory* monitor) const;
  hoz::hozThreadHandle InitHandle;

 private:
  std::vector<std::unique_ptr<hozDirectory>> monitors_;
};

// The process's list, null before MyLoadAgents and after Terminate.
DirGlobalInfo* Directories();
// Waits for the timer samples that run on the old list.
void SetDirectories(DirGlobalInfo* info);
// Runs a timer sample of the monitor while it is on the process's list;
// false when it is not (the list is being ended).
bool SampleListedMonitor(hozDirectory* monitor, int (*work)(hozDirectory&));

}  // namespace nyf
