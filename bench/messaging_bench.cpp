// A 1-KB request sent and received (and the receive committed) through the
// messaging core over the loopback transport, with no, one, two and four
// service exits on each side;
// beside it the loopback exit's own put plus get of the same bytes, called
// directly. Client and server are connections of one thread, so the time
// is the core's and the exits', with no thread switch.
#include <benchmark/benchmark.h>

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "comparison.h"
#include "core/connection.h"
#include "core/handle_table.h"
#include "core/record_error.h"
#include "core/theme_block.h"
#include "core/thread_context.h"
#include "oslayer/shared_library.h"
#include "pyl/pyl_appdef.h"
#include "pyl/pyl_exit.h"
#include "pyl/pyl_message.h"
#include "pyl/pyl_options.h"
#include "pyl/pyl_transport.h"
#include "road/connection_setup.h"
#include "road/message_road.h"
#include "routes/queue_layer.h"
#include "run_env.h"
#include "trailers/service_trailers.h"

namespace {

constexpr size_t kMessageBytes = 1024;
constexpr uint32_t kBufferBytes = 8192;

void useSetting(const char* name, const std::string& value) { setenv(name, value.c_str(), 0); }

// The fixture directory and the test exits; a setting already made wins.
void setUpEnvironment() {
  useSetting("PYLDIREXITS", "pyltestfixdir");
  useSetting("PYL_FIXTURE_DIRECTORY", std::string(BENCH_DATA_DIR) + "/messaging_directory.txt");
  useSetting("NLS1_LOCALEDIR", "/usr/share/locale");
  useSetting("PYLNODENAME", "BENCHNODE");
  useSetting("ORVANE_QUVO_LIBPATH", BENCH_PLUGIN_PATH);
}

// The code counts only when the status flags say that the main error is filled in; a 0 in a skip
// message therefore means that nothing was recorded on this thread.
uint32_t lastError() {
  const pyl::PylThreadContext* context = pylContextAccess();
  return (context->errorInfo.Status & PYLERRSTAT_MAIN) ? context->errorInfo.Main.LastReturnCode : 0;
}

// Opens a client or server connection, or gives 0 on failure. The name field is padded with spaces
// and gets no terminating zero. The copy does not check the length, so name must fit the field.
HPYL openElement(uint32_t type, const std::string& name) {
  PYLAPPDEF definition{};
  definition.Signature = PYLAPPDEF_SIGNATURE;
  definition.Version = PYLAPPDEF_VERSION_3;
  std::memset(definition.Name, ' ', sizeof definition.Name);
  std::memcpy(definition.Name, name.data(), name.size());
  HPYL handle = 0;
  return pyl::connectionInitialize(type, &definition, &handle) == 1 ? handle : 0;
}

// Allocates a block under the connection, turns it into a handle, registers that handle and only
// then has an ID created for it. A failure of the allocation or of the ID gives 0.
HTHEME newTheme(HPYL handle) {
  pyl::PylTheme* block = nullptr;
  if (pylThemeAccess(handle, PYLTHEME_ALLOCATE, 0, &block) != 1) return 0;
  const HTHEME theme = handleOf(block);
  pylThemeRegister(theme);
  return pylThemeIdCreate(handle, theme) == 1 ? theme : 0;
}

// One client and one server whose chains hold the same service exits.
class Road {
 public:
  // The initialisers run in the order the members are declared, so each connection must stay
  // declared before its theme. A connection that did not open gives a theme of 0 without a further
  // call, which is why ready() needs to test only the themes.
  explicit Road(int exits)
      : service_("BENCH" + std::to_string(exits)),
        client_(openElement(pyl::PYL_ELEMENT_CLIENT, "BENCHCLIENT" + std::to_string(exits))),
        server_(openElement(pyl::PYL_ELEMENT_SERVER, "BENCHSERVER" + std::to_string(exits))),
        clientTheme_(client_ ? newTheme(client_) : 0),
        serverTheme_(server_ ? newTheme(server_) : 0),
        data_(kMessageBytes, 'd'),
        buffer_(kBufferBytes, '\0') {}
  // A handle of 0 is skipped, so a Road with just one side open still closes that side.
  ~Road() {
    if (client_) pyl::connectionTerminate(client_);
    if (server_) pyl::connectionTerminate(server_);
  }
  // A copy would hold the same handles, and its destructor would terminate them a second time.
  Road(const Road&) = delete;
  Road& operator=(const Road&) = delete;

  bool ready() const { return clientTheme_ && serverTheme_; }

  // Describes the message, options and service in local structures, has the core build a send
  // control from them and sends with it. The structures point at each other and at data_, so they
  // must all live until the send returns.
  bool send() {
    PYLMSG message{};
    message.Signature = PYLMSG_SIGNATURE;
    message.Version = PYLMSG_VERSION_3;
    message.Format = PYLFMT_BY_NAME;
    std::strcpy(message.FormatName, "ORDER");
    message.MsgLen = static_cast<int32_t>(data_.size());
    message.MsgBuffer = PYLBUFFER{0, static_cast<uint32_t>(data_.size()), data_.data()};
    PYLPUTOPT options{};
    options.Signature = PYLPUTOPT_SIGNATURE;
    options.Version = 3;
    options.Options = PYLPOPT_NOSYNC;
    PYLPUTCTL control{};
    control.pMessage = &message;
    control.pPutOptions = &options;
    control.hTheme = clientTheme_;
    PYLSERVICE definition{PYLSERVICE_SIGNATURE, 1, "", 0};
    // The name field starts as an empty string filled with zeros and its last byte is never
    // written, so the copy stays terminated even when the name is cut.
    std::strncpy(definition.ServiceName, service_.c_str(), sizeof definition.ServiceName - 1);
    PylSendControl send{};
    pylBuildSendCtl(client_, &definition, &control, clientTheme_, PYLSEND_REQUEST, &send);
    const int32_t sent = pylSendMessage(client_, &send, &message);
    // The trailer is freed before the result is looked at, so a failed send releases it too.
    pylServiceFreeTrailer(client_);
    return sent == 1;
  }

  // Takes one message into buffer_, which at 8192 bytes leaves room for the 1024 expected. The
  // checks run in order: a failed get or a wrong length returns false without reaching the commit.
  bool receive() {
    PYLMSG message{};
    message.Signature = PYLMSG_SIGNATURE;
    message.Version = PYLMSG_VERSION_3;
    message.MsgBuffer = PYLBUFFER{0, kBufferBytes, buffer_.data()};
    PYLGETOPT options{};
    options.Signature = PYLGETOPT_SIGNATURE;
    options.Version = 3;
    PYLGETCTL control{};
    control.pMessage = &message;
    control.pGetOptions = &options;
    control.hTheme = serverTheme_;
    PylReceiveControl receive{};
    pylBuildReceiveCtl(server_, &control, serverTheme_, 0, &receive);
    // A get takes the message inside the server's unit of work; the commit
    // ends it, as a server does, so that taken messages do not pile up.
    return pylReceiveMessage(0, &receive, &message) == 1 &&
           message.MsgLen == static_cast<int32_t>(kMessageBytes) &&
           pylQueueSyncpoint(server_, 0, nullptr) == 1;
  }

 private:
  std::string service_;
  HPYL client_;
  HPYL server_;
  HTHEME clientTheme_;
  HTHEME serverTheme_;
  std::string data_;
  std::string buffer_;
};

// Opening the connections stays outside the timed loop, and each call by the benchmark library
// opens and closes its own pair.
void sendAndReceive(benchmark::State& state, int exits) {
  setUpEnvironment();
  Road road(exits);
  if (!road.ready()) {
    state.SkipWithError(("the elements did not open, rc " + std::to_string(lastError())).c_str());
    return;
  }
  for (auto _ : state) {
    // A failed send skips the receive, which would have no message to take. The loop is left with
    // break rather than return so that the recorded errors are still cleared below.
    if (!road.send() || !road.receive()) {
      state.SkipWithError(
          ("the request did not travel, rc " + std::to_string(lastError())).c_str());
      break;
    }
  }
  // The error record belongs to the thread and outlives the Road; without this, lastError() in a
  // later row could report a code from this one.
  clearRecordedErrors(*pylContextAccess());
}

// Fills the exit's error-recording slot when the exit runs without the core, so that a call
// through it has somewhere to land; whatever is reported is dropped.
void ignoreError(uint32_t, uint32_t, uint32_t, int32_t, uint32_t, int32_t, const char*, const char*,
                 const char*, const char*) {}

// The table holds untyped entries, so the caller must name the signature that belongs to the
// index; neither the type nor the index is checked.
template <class Fn>
Fn slot(const PYLXIT& descriptor, uint32_t index) {
  return reinterpret_cast<Fn>(descriptor.FunctionTable[index]);
}

// The loopback exit alone: open a non-transactional route, then put and
// get without a unit of work.
void loopbackPutGet(benchmark::State& state) {
  setUpEnvironment();
  osl::SharedLibrary library;
  const PYLXENTRY entry = library.load("pylloopback")
                              ? reinterpret_cast<PYLXENTRY>(library.symbol(PYLXENTRY_NAME))
                              : nullptr;
  const PYLXIT* descriptor = nullptr;
  if (!entry || entry(&descriptor) != 1) {
    state.SkipWithError("the loopback exit did not load");
    return;
  }
  // Only the error-recording slot is set and the others stay null. The array must live as long as
  // ctl, which points to it and is passed to every call from open to close.
  PYLCORESERVICE services[PYLCS_COUNT] = {};
  services[PYLCS_RECORD_ERROR] = reinterpret_cast<PYLCORESERVICE>(ignoreError);
  PYLXCTL ctl{PYLXCTL_VERSION, 1, descriptor->InterfaceLevel, 0, 0, 0, descriptor->FunctionTable,
              services,        0};
  using Open = int32_t (*)(PYLXCTL*, HSTOREQ, PYLROUTEDEF*);
  using Put = int32_t (*)(PYLXCTL*, PYLPUTOPT*, PYLSECDEF*, PYLXPUTREC*);
  using Get = int32_t (*)(PYLXCTL*, PYLGETOPT*, PYLSECDEF*, PYLXGETREC*);
  PYLROUTEDEF route{};
  route.Version = 2;
  route.Options = 0x20;  // outside units of work
  std::strcpy(route.QueueName, "BENCHLOOP@QMB");
  // The caller picks this value, and close must get the same one as open. Put and get are not
  // given it; they share only ctl with the opened route.
  const HSTOREQ routeHandle = 0x424E4348;
  if (slot<Open>(*descriptor, PYLXPORT_OPEN)(&ctl, routeHandle, &route) != 1) {
    state.SkipWithError("the loopback route did not open");
    return;
  }
  std::string data(kMessageBytes, 'd');
  std::string buffer(kBufferBytes, '\0');
  PYLPUTOPT putOptions{};
  putOptions.Signature = PYLPUTOPT_SIGNATURE;
  putOptions.Version = 3;
  putOptions.Options = PYLPOPT_NOSYNC;
  PYLGETOPT getOptions{};
  getOptions.Signature = PYLGETOPT_SIGNATURE;
  getOptions.Version = 3;
  for (auto _ : state) {
    // Both records are built anew in each round, so that nothing the exit wrote into them carries
    // over. The length check then compares what this get reported with the 1024 bytes just put.
    PYLXPUTREC put{};
    put.Version = 2;
    put.Data = data.data();
    put.DataLength = static_cast<uint32_t>(data.size());
    PYLXGETREC get{};
    get.Version = 2;
    get.BufferSize = kBufferBytes;
    get.Buffer = buffer.data();
    if (slot<Put>(*descriptor, PYLXPORT_PUT)(&ctl, &putOptions, nullptr, &put) != 1 ||
        slot<Get>(*descriptor, PYLXPORT_GET)(&ctl, &getOptions, nullptr, &get) != 1 ||
        get.DataLength != kMessageBytes) {
      state.SkipWithError("the loopback put or get failed");
      break;
    }
  }
  using Close = int32_t (*)(PYLXCTL*, HSTOREQ);
  // Reached after a failed round trip as well, because the loop breaks instead of returning.
  slot<Close>(*descriptor, PYLXPORT_CLOSE)(&ctl, routeHandle);
  library.release();  // the core's connections may use the same library
}

// BENCH_MESSAGING_ROUND_TRIPS: a fixed number of round trips per row instead
// of a minimum time, so that a count under callgrind does not depend on how
// busy the machine is; 0 when not set.
benchmark::IterationCount fixedRoundTrips() {
  const std::string text = bench::setting("BENCH_MESSAGING_ROUND_TRIPS");
  if (text.empty()) return 0;
  benchmark::IterationCount count = 0;
  // The whole text must be one number: "500" passes, while "1e6" stops at the e and is refused. A
  // value too large for the type sets error, and 0 or a negative number fails the range test.
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), count);
  if (error != std::errc() || end != text.data() + text.size() || count <= 0 ||
      count > 100'000'000) {
    std::fprintf(stderr, "BENCH_MESSAGING_ROUND_TRIPS takes a number from 1 to 100000000\n");
    std::exit(2);
  }
  return count;
}

// A count of 0 leaves the number of iterations to the benchmark library; any other value fixes it.
benchmark::internal::Benchmark* withRoundTrips(benchmark::internal::Benchmark* row,
                                               benchmark::IterationCount roundTrips) {
  row->Unit(benchmark::kMicrosecond);
  return roundTrips ? row->Iterations(roundTrips) : row;
}

// Runs while statics are initialised, so the rows exist before main starts, and a bad round-trip
// setting ends the program just as early.
const bool registered = [] {
  const benchmark::IterationCount roundTrips = fixedRoundTrips();
  for (int exits : {0, 1, 2, 4})
    withRoundTrips(benchmark::RegisterBenchmark(
                       ("messaging/send+receive/" + std::to_string(exits) + "-exits").c_str(),
                       sendAndReceive, exits),
                   roundTrips);
  withRoundTrips(benchmark::RegisterBenchmark("messaging/loopback-put+get", loopbackPutGet),
                 roundTrips);
  // Rows are found by name, so these strings must match the registered ones exactly, including the
  // exit count put together in the loop above.
  bench::addComparison(
      "messaging core: 1-KB request send plus receive, 2 service exits, loopback (peer: the "
      "loopback exit's put plus get)",
      "messaging/send+receive/2-exits", "messaging/loopback-put+get", bench::Quantity::Time);
  bench::addComparison("messaging core: the same with no service exit",
                       "messaging/send+receive/0-exits", "messaging/loopback-put+get",
                       bench::Quantity::Time);
  // The last argument is the number of exits by which the two rows differ, 4 - 0; choosing other
  // rows means changing it too.
  bench::addDifference("messaging core: each further service exit (from 0 to 4)",
                       "messaging/send+receive/4-exits", "messaging/send+receive/0-exits", 4);
  return true;
}();

}  // namespace
