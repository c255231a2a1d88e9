// A small stand-in for the monitoring agent: it sets up the common anchor,
// attaches every registration and writes one line per record it drains to
// its standard output, so that tests can count what each process sent.
// Stops on SIGTERM or SIGINT.
//   hoz_test_agent [max-wait-seconds]
#include <signal.h>

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <set>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "hozbase/agent_framework.h"
#include "hozbase/avo_anchor.h"
#include "hozbase/cache_item.h"
#include "hozbase/init_anchor.h"
#include "hozbase/kernel_names.h"
#include "hozbase/record_types.h"
#include "hozbase/text_fields.h"

namespace {

std::mutex outputMutex;
std::mutex attachedMutex;
std::set<hoz::AvoAnchor*> attached;

void line(const std::string& text) {
  std::lock_guard<std::mutex> hold(outputMutex);
  std::fputs(text.c_str(), stdout);
  std::fputc('\n', stdout);
  std::fflush(stdout);
}

// Appends to one text: a drain formats its records without a temporary
// string per field.
class Text {
 public:
  explicit Text(std::string& out) : out_(out) {}
  Text& operator<<(std::string_view text) {
    out_.append(text);
    return *this;
  }
  Text& operator<<(uint32_t number) {
    char digits[16];
    const auto end = std::to_chars(digits, digits + sizeof digits, number).ptr;
    out_.append(digits, end);
    return *this;
  }

 private:
  std::string& out_;
};

void hexTheme(Text& text, const unsigned char* record, uint32_t length) {
  if (length < 28) {
    text << "-";
    return;
  }
  char theme[49] = {};
  hoz::HexTheme(theme, record + 4);
  text << theme;
}

// What a test wants to see of each record, read within its length.
void describe(Text& text, const hoz::SingleUserItem& item, bool client) {
  const unsigned char* r = item.data;
  const uint32_t n = item.length;
  const hoz::RecordCheck check = hoz::CheckRecord(item.dataType, n, client, false);
  text << "type=" << item.dataType << " length=" << n
       << " check=" << static_cast<uint32_t>(static_cast<int>(check));
  if (check != hoz::RecordCheck::Accepted) {
    text << " note=" << hoz::CheckNote(check, item.dataType);
    return;
  }
  switch (item.dataType) {
    case hoz::kRecordEte: {
      const uint32_t events = hoz::EteEventsWithin(r, n);
      text << " events=" << events << " theme=";
      hexTheme(text, r, n);
      text << " tags=";
      for (uint32_t i = 0; i < events; ++i)
        text << (i ? "," : "")
             << hoz::RecordText(r, n, hoz::kEteHeaderBytes + i * hoz::kEteEventBytes + 488,
                                hoz::kRecordText);
      break;
    }
    case hoz::kRecordPerformance:
      text << " entries=" << hoz::PerformanceEntriesWithin(r, n)
           << " call=" << hoz::RecordWord(r, n, hoz::kPerfHeaderBytes)
           << " kind=" << hoz::RecordWord(r, n, hoz::kPerfHeaderBytes + 4);
      break;
    case hoz::kRecordInflight:
    case hoz::kRecordWorkflow:
      text << " theme=";
      hexTheme(text, r, n);
      text << " tag=" << hoz::RecordText(r, n, 584, hoz::kRecordText)
           << " branch=" << hoz::RecordWord(r, n, 1528);
      if (item.dataType == hoz::kRecordWorkflow)
        text << " routes=" << hoz::WorkflowRoutesWithin(r, n);
      break;
    case hoz::kRecordAlert:
      text << " data=" << hoz::AlertDataWithin(r, n) << " text=" << hoz::AlertUserText(r, n);
      break;
    default:
      break;
  }
}

struct Service {
  std::string name;
  int pid = 0;
  bool client = false;
  std::string lines;  // the drain's text, kept for its room
};

// One write for all the records of a hand-over.
void drain(hoz::AvoAnchor& avo, Service& service) {
  std::unique_ptr<hoz::ItemList> records;
  avo.dataQueue->read_cache(&records);
  if (!records) return;
  std::string& lines = service.lines;
  lines.clear();
  Text text(lines);
  while (hoz::SingleUserItem* taken = records->PopFront()) {
    auto* item = static_cast<hoz::CacheItem*>(taken);
    if (!lines.empty()) text << "\n";
    text << "record name=" << service.name << " pid=" << static_cast<uint32_t>(service.pid) << " ";
    describe(text, *item, service.client);
    hoz::BeginAddUsers(&item);
    hoz::EndAddUsers(&item);
  }
  line(lines);
}

int router(void* argument) {
  const int index = *static_cast<int*>(argument);
  delete static_cast<int*>(argument);
  auto* avo = new hoz::AvoAnchor(index);
  if (!avo->valid) {
    line("attach index=" + std::to_string(index) + " reason=" + std::to_string(avo->reason));
    avo->Clean();
    delete avo;
    return 0;
  }
  Service service;
  char name[hoz::kObjNameBytes + 1];
  hoz::AVO_CopyUnpad(name, avo->service.ObjName, hoz::kObjNameBytes);
  service.name = name;
  service.pid = hoz::LoadProcInfo(avo->service.Process).key.pid();
  service.client = avo->service.ElementType == hoz::kElementClient;
  {
    std::lock_guard<std::mutex> hold(attachedMutex);
    attached.insert(avo);
  }
  line("attached index=" + std::to_string(index) + " name=" + service.name +
       " pid=" + std::to_string(service.pid) +
       " perftype=" + std::to_string(avo->service.InitDtl.SMCtrl.PerfType) +
       " dqsize=" + std::to_string(avo->dataQueue->size));
  int result = 0;
  for (;;) {
    avo->dataQueue->read_dq(nullptr, 0);
    drain(*avo, service);
    result = avo->read_wait();
    if (result != 0) break;
  }
  avo->dataQueue->read_dq(nullptr, 1);
  drain(*avo, service);
  {
    std::lock_guard<std::mutex> hold(attachedMutex);
    attached.erase(avo);
  }
  avo->Clean();
  line("ended index=" + std::to_string(index) + " name=" + service.name +
       " pid=" + std::to_string(service.pid) + " result=" + std::to_string(result));
  delete avo;
  return 0;
}

int subsystemRouter(void* argument) {
  line("subsystem index=" + std::to_string(*static_cast<int*>(argument)));
  delete static_cast<int*>(argument);
  return 0;
}

int addBE(void*) { return 0; }
// There is no model to keep the service's reference: its end drops it.
int removeBE(void* argument) {
  auto* avo = static_cast<hoz::AvoAnchor*>(argument);
  delete avo->pRef;
  avo->pRef = nullptr;
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  sigset_t stops;
  sigemptyset(&stops);
  sigaddset(&stops, SIGTERM);
  sigaddset(&stops, SIGINT);
  pthread_sigmask(SIG_BLOCK, &stops, nullptr);
  if (!hoz::PlatformInitialize("juqapipe", 1)) return 2;
  const uint32_t maxWait = argc > 1 ? static_cast<uint32_t>(std::atoi(argv[1])) : 120;
  hoz::SetServiceRoutines({addBE, removeBE});
  hoz::InitAnchor anchor(hoz::kAgentEntryBytes, 10 * hoz::kApplicationEntryBytes,
                         2 * hoz::kSubsystemEntryBytes, 20 * 1024, 10, 2, maxWait,
                         "http://127.0.0.1:1920;");
  if (!anchor.valid) {
    line("failed reason=" + std::to_string(anchor.reason.load()));
    return 1;
  }
  anchor.SetRouters({router, subsystemRouter});
  std::thread services([&] {
    while (anchor.WaitForNewInlineService() == 0) {
    }
  });
  std::thread subsystems([&] {
    while (anchor.WaitForNewSubsystem() == 0) {
    }
  });
  line("ready");
  int signal = 0;
  sigwait(&stops, &signal);
  anchor.Terminate();
  services.join();
  subsystems.join();
  // A router erases its service under the same mutex before it ends, so
  // every one found here is still alive while it is told to stop.
  std::vector<hoz::hozThreadHandle> routers;
  {
    std::lock_guard<std::mutex> hold(attachedMutex);
    for (hoz::AvoAnchor* avo : attached) {
      routers.emplace_back();
      avo->Terminate(&routers.back());
    }
  }
  for (hoz::hozThreadHandle& routerThread : routers) hoz::WaitNamedThread(&routerThread);
  line("stopped");
  return 0;
}
