// The LDIF file store of the LDAP object API beside OpenLDAP, for one
// generated file (BENCH_LDIF_FILE, BENCH_LDIF_ENTRIES entries):
// - load: the store, in a child process per repetition so that each load
//   starts empty and its memory can be told apart; slapadd into an emptied
//   database (BENCH_SLAPADD_CONF, data in BENCH_SLAPADD_DATA);
// - read by DN: the loaded store; the test slapd over loopback, loaded with
//   the same file (SLAPD_ENV_FILE);
// - memory: the growth of the child's resident memory over the load; the
//   resident memory of slapd once every entry was read.
#include <benchmark/benchmark.h>
#include <ldap.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "comparison.h"
#include "run_env.h"
#include "tevcpp/dconnection.h"

namespace {

using Clock = std::chrono::steady_clock;

struct LdifRun {
  std::string file;
  std::string entries;
  std::string slapaddConf;
  std::string slapaddData;
  std::map<std::string, std::string> slapd;
};

const LdifRun& run() {
  static const LdifRun settings = [] {
    LdifRun s;
    s.file = bench::setting("BENCH_LDIF_FILE");
    s.entries = bench::setting("BENCH_LDIF_ENTRIES");
    s.slapaddConf = bench::setting("BENCH_SLAPADD_CONF");
    s.slapaddData = bench::setting("BENCH_SLAPADD_DATA");
    s.slapd = bench::readAssignments(bench::setting("SLAPD_ENV_FILE"));
    return s;
  }();
  return settings;
}

double secondsSince(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// The DNs of the file, in its order.
const std::vector<std::string>& fileDns() {
  static const std::vector<std::string> dns = [] {
    std::vector<std::string> found;
    std::ifstream in(run().file);
    for (std::string line; std::getline(in, line);)
      if (line.rfind("dn: ", 0) == 0) found.push_back(line.substr(4));
    return found;
  }();
  return dns;
}

// Spreads reads over the whole file, the same sequence for every reader.
class DnPicker {
 public:
  const std::string& next() {
    state_ = state_ * 6364136223846793005u + 1442695040888963407u;
    return fileDns()[(state_ >> 33) % fileDns().size()];
  }

 private:
  uint64_t state_ = 42;
};

std::string storeUrl() { return "FILE://" + std::filesystem::absolute(run().file).string(); }

struct LoadResult {
  double seconds = -1;
  double grownBytes = -1;
};

// Loads the store in a child process and reports its time and memory.
LoadResult loadInChild() {
  int channel[2];
  if (pipe(channel) != 0) return {};
  const pid_t child = fork();
  if (child == 0) {
    close(channel[0]);
    LoadResult result;
    const double before = bench::residentBytes("self");
    const Clock::time_point start = Clock::now();
    DConnection connection;
    DException* error = nullptr;
    connection.connect(storeUrl().c_str(), 0, &error);
    if (!error) {
      result.seconds = secondsSince(start);
      result.grownBytes = bench::residentBytes("self") - before;
    }
    ssize_t written = write(channel[1], &result, sizeof result);
    _exit(written == sizeof result ? 0 : 1);
  }
  close(channel[1]);
  LoadResult result;
  if (child < 0 || read(channel[0], &result, sizeof result) != sizeof result) result = {};
  close(channel[0]);
  if (child > 0) waitpid(child, nullptr, 0);
  return result;
}

void storeLoad(benchmark::State& state) {
  for (auto _ : state) {
    const LoadResult result = loadInChild();
    if (result.seconds < 0) {
      state.SkipWithError("the file store did not load");
      return;
    }
    state.SetIterationTime(result.seconds);
    state.counters["bytes"] = result.grownBytes;
  }
}

// Runs a program and waits for it; true when it ended with 0.
bool runProgram(const std::vector<std::string>& arguments) {
  const pid_t child = fork();
  if (child == 0) {
    std::vector<char*> argv;
    for (const std::string& argument : arguments)
      argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    freopen("/dev/null", "w", stdout);
    execv(argv[0], argv.data());
    _exit(127);
  }
  int status = 0;
  return child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status) &&
         WEXITSTATUS(status) == 0;
}

// Empties the database folder: only the files of an mdb database go.
void emptyDatabase(const std::filesystem::path& folder) {
  for (const char* file : {"data.mdb", "lock.mdb"}) std::filesystem::remove(folder / file);
}

void slapaddLoad(benchmark::State& state) {
  const std::filesystem::path data = run().slapaddData;
  for (auto _ : state) {
    emptyDatabase(data);
    const Clock::time_point start = Clock::now();
    if (!runProgram({"/usr/sbin/slapadd", "-q", "-f", run().slapaddConf, "-l", run().file})) {
      state.SkipWithError("slapadd failed");
      return;
    }
    state.SetIterationTime(secondsSince(start));
  }
}

void storeRead(benchmark::State& state) {
  static DConnection connection;
  static bool loaded = [] {
    DException* error = nullptr;
    connection.connect(storeUrl().c_str(), 0, &error);
    return error == nullptr;
  }();
  if (!loaded) {
    state.SkipWithError("the file store did not load");
    return;
  }
  DnPicker picker;
  for (auto _ : state) {
    DException* error = nullptr;
    DEntry* entry = connection.read(picker.next().c_str(), &error);
    if (!entry) {
      state.SkipWithError("an entry of the file was not found");
      return;
    }
    connection.deleteObject(entry);
  }
}

// A connection to the test slapd; anonymous, or bound as its root.
LDAP* slapdConnection(bool root) {
  LDAP* ld = nullptr;
  if (ldap_initialize(&ld, run().slapd.at("SLAPD_URL").c_str()) != LDAP_SUCCESS) return nullptr;
  int version = LDAP_VERSION3;
  ldap_set_option(ld, LDAP_OPT_PROTOCOL_VERSION, &version);
  std::string password = root ? run().slapd.at("SLAPD_ROOT_PW") : "";
  berval credentials{password.size(), password.data()};
  const char* dn = root ? run().slapd.at("SLAPD_ROOT_DN").c_str() : "";
  if (ldap_sasl_bind_s(ld, dn, LDAP_SASL_SIMPLE, &credentials, nullptr, nullptr, nullptr) !=
      LDAP_SUCCESS) {
    ldap_unbind_ext_s(ld, nullptr, nullptr);
    return nullptr;
  }
  return ld;
}

void slapdRead(benchmark::State& state) {
  LDAP* ld = slapdConnection(false);
  if (!ld) {
    state.SkipWithError("no test slapd");
    return;
  }
  DnPicker picker;
  for (auto _ : state) {
    LDAPMessage* answer = nullptr;
    const int rc = ldap_search_ext_s(ld, picker.next().c_str(), LDAP_SCOPE_BASE, "(objectClass=*)",
                                     nullptr, 0, nullptr, nullptr, nullptr, 0, &answer);
    const bool found = rc == LDAP_SUCCESS && ldap_count_entries(ld, answer) == 1;
    ldap_msgfree(answer);
    if (!found) {
      state.SkipWithError("an entry of the file was not found");
      break;
    }
  }
  ldap_unbind_ext_s(ld, nullptr, nullptr);
}

// Reads every entry once, one answer at a time, so that slapd holds what a
// served directory holds.
bool readEverything(LDAP* ld) {
  int id = 0;
  if (ldap_search_ext(ld, run().slapd.at("SLAPD_BASE_DN").c_str(), LDAP_SCOPE_SUBTREE,
                      "(objectClass=*)", nullptr, 0, nullptr, nullptr, nullptr, LDAP_NO_LIMIT,
                      &id) != LDAP_SUCCESS)
    return false;
  for (;;) {
    LDAPMessage* answer = nullptr;
    const int type = ldap_result(ld, id, LDAP_MSG_ONE, nullptr, &answer);
    if (type <= 0) return false;
    ldap_msgfree(answer);
    if (type == LDAP_RES_SEARCH_RESULT) return true;
  }
}

void slapdMemory(benchmark::State& state) {
  LDAP* ld = slapdConnection(true);
  const bool read = ld && readEverything(ld);
  if (ld) ldap_unbind_ext_s(ld, nullptr, nullptr);
  std::ifstream pidFile(run().slapd.at("SLAPD_DIR") + "/slapd.pid");
  std::string pid;
  pidFile >> pid;
  const double bytes = read && !pid.empty() ? bench::residentBytes(pid) : -1;
  if (bytes < 0) {
    state.SkipWithError("no test slapd");
    return;
  }
  for (auto _ : state) benchmark::DoNotOptimize(bytes);
  state.counters["bytes"] = bytes;
}

const bool registered = [] {
  if (run().file.empty()) return false;
  const std::string n = run().entries.empty() ? "?" : run().entries;
  // From 100,000 entries on one load of today's store takes minutes.
  const int repetitions = std::atol(n.c_str()) >= 50000 ? 1 : 3;
  std::error_code unknown;
  const double fileBytes = static_cast<double>(std::filesystem::file_size(run().file, unknown));
  char file[48] = "";
  if (!unknown)
    std::snprintf(file, sizeof file, " (%.*f-MB file)", fileBytes < 1e7 ? 1 : 0, fileBytes / 1e6);
  const std::string load = "ldif/load/" + n;
  benchmark::RegisterBenchmark((load + "/store").c_str(), storeLoad)
      ->UseManualTime()
      ->Iterations(1)
      ->Repetitions(repetitions)
      ->Unit(benchmark::kMillisecond);
  if (!run().slapaddConf.empty())
    benchmark::RegisterBenchmark((load + "/slapadd").c_str(), slapaddLoad)
        ->UseManualTime()
        ->Iterations(1)
        ->Repetitions(3)
        ->Unit(benchmark::kMillisecond);
  const std::string read = "ldif/read/" + n;
  benchmark::RegisterBenchmark((read + "/store").c_str(), storeRead)->Unit(benchmark::kMicrosecond);
  if (!run().slapd.empty()) {
    benchmark::RegisterBenchmark((read + "/slapd").c_str(), slapdRead)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark(("ldif/memory/" + n + "/slapd").c_str(), slapdMemory)
        ->Iterations(1);
  }
  bench::addComparison("LDIF file store: load " + n + " entries (peer: slapadd)", load + "/store",
                       load + "/slapadd", bench::Quantity::Time);
  bench::addComparison("LDIF file store: read by DN, " + n + " entries (peer: slapd over loopback)",
                       read + "/store", read + "/slapd", bench::Quantity::Time);
  bench::addComparison(
      "LDIF file store: memory for " + n + " entries" + std::string(file) + " (peer: slapd)",
      load + "/store", "ldif/memory/" + n + "/slapd", bench::Quantity::Bytes);
  return true;
}();

}  // namespace
