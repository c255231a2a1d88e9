#include <algorithm>
#include <atomic>
#include <cctype>
#include <new>
#include <shared_mutex>
#include <vector>

#include "agentfw/avo.h"
#include "hozbase/trace_note.h"
#include "monitors/hoz_directory.h"
#include "monitors/server_list.h"
#include "oslayer/ascii_text.h"
#include "oslayer/setting_default.h"
#include "tevbkld/ldap_cext.h"

RAS1_DEFINE_UNIT("hozadpra");

namespace nyf {
namespace {

constexpr int kFirstDnsBuffer = 255;
// A DNS list longer than this is refused rather than allocated.
constexpr int kMaxDnsBuffer = static_cast<int>(kMaxServerListLength) + 1;

std::atomic<DirGlobalInfo*> directories{nullptr};
// Timer samples run on their own threads; the list is not deleted under them.
std::shared_mutex listGate;

std::string environmentList() {
  // The settings file too, as the directory interface reads it: a service
  // manager starts the agent with its home alone.
  std::string text = osl::environmentOrSettingDefault("PYLDIR").value_or(std::string());
  HOZ_NOTE("PYLDIR = %s\n", text.c_str());
  return text;
}

std::string dnsServerList() {
  std::vector<char> buffer(kFirstDnsBuffer);
  for (int attempt = 0; attempt < 4; ++attempt) {
    const int result = getDNSServerListEntry(buffer.data(), static_cast<int>(buffer.size()));
    if (result == 0) {
      buffer.back() = '\0';
      HOZ_NOTE("DNS = %s\n", buffer.data());
      return buffer.data();
    }
    if (result < 0) {
      HOZ_NOTE("getDNSServerListEntry failed\n");
      return {};
    }
    if (result > kMaxDnsBuffer) break;
    buffer.assign(static_cast<size_t>(result), '\0');
  }
  HOZ_NOTE("Unable to allocate space for DNS Server List\n");
  return {};
}

std::string localHostName() {
  const char* name = AVO_GetHostname();
  return name ? name : "";
}

}  // namespace

ServerSources DefaultServerSources() {
  return {environmentList, dnsServerList, IsLocalInterface, localHostName};
}

DirGlobalInfo* Directories() { return directories.load(); }
void SetDirectories(DirGlobalInfo* info) {
  std::unique_lock<std::shared_mutex> hold(listGate);
  directories.store(info);
}

bool SampleListedMonitor(hozDirectory* monitor, int (*work)(hozDirectory&)) {
  std::shared_lock<std::shared_mutex> hold(listGate);
  DirGlobalInfo* info = directories.load();
  if (!info || !info->Holds(monitor)) return false;
  work(*monitor);
  return true;
}

bool DirGlobalInfo::Holds(const hozDirectory* monitor) const {
  return std::any_of(monitors_.begin(), monitors_.end(),
                     [monitor](const auto& owned) { return owned.get() == monitor; });
}

DirGlobalInfo::DirGlobalInfo(const ServerSources& sources) { hoz_dirconn(sources); }

DirGlobalInfo::~DirGlobalInfo() {
  while (!monitors_.empty()) monitors_.pop_back();
}

void DirGlobalInfo::hoz_dirconn(const ServerSources& sources) {
  std::string local = sources.localHost();
  for (char& c : local) c = static_cast<char>(osl::asciiLower(static_cast<unsigned char>(c)));
  std::string list = sources.pyldir();
  if (list.empty()) list = sources.dnsList();
  if (list.empty()) return;
  HOZ_NOTE("PYLDIR or DNS = %s\n", list.c_str());
  for (int32_t port : LocalServerPorts(list, sources.isLocal)) {
    auto monitor =
        std::unique_ptr<hozDirectory>(new (std::nothrow) hozDirectory(port, local.c_str()));
    if (monitor) monitors_.push_back(std::move(monitor));
  }
}

void DirGlobalInfo::Print() {
  HOZ_NOTE("this = %p", static_cast<void*>(this));
  HOZ_NOTE("InitHandle = %p", static_cast<void*>(&InitHandle));
  for (const auto& monitor : monitors_) monitor->Print();
}

}  // namespace nyf
