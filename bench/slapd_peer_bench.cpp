// OpenLDAP doing what the LDIF file store does, for the generated file:
// slapadd into an emptied database (BENCH_SLAPADD_CONF, its database folder
// BENCH_SLAPADD_DATA); base reads from the test slapd over loopback, loaded
// with the same file (SLAPD_ENV_FILE); and that slapd's resident memory
// once every entry was read.
#include <benchmark/benchmark.h>
#include <ldap.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "ldif_data.h"
#include "run_env.h"

namespace bench::ldif {
namespace {

// Runs a program with its output thrown away; true when it ended with 0.
bool runProgram(const std::vector<std::string>& arguments) {
  const pid_t child = fork();
  if (child == 0) {
    std::vector<char*> argv;
    for (const std::string& argument : arguments)
      argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    if (!std::freopen("/dev/null", "w", stdout)) _exit(127);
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
  const std::filesystem::path data = settings().slapaddData;
  for (auto _ : state) {
    emptyDatabase(data);
    const Clock::time_point start = Clock::now();
    if (!runProgram(
            {"/usr/sbin/slapadd", "-q", "-f", settings().slapaddConf, "-l", settings().file})) {
      state.SkipWithError("slapadd failed");
      return;
    }
    state.SetIterationTime(secondsSince(start));
  }
}

// A connection to the test slapd; anonymous, or bound as its root.
LDAP* slapdConnection(bool root) {
  const auto& slapd = settings().slapd;
  LDAP* ld = nullptr;
  if (ldap_initialize(&ld, slapd.at("SLAPD_URL").c_str()) != LDAP_SUCCESS) return nullptr;
  int version = LDAP_VERSION3;
  ldap_set_option(ld, LDAP_OPT_PROTOCOL_VERSION, &version);
  std::string password = root ? slapd.at("SLAPD_ROOT_PW") : "";
  berval credentials{password.size(), password.data()};
  const char* dn = root ? slapd.at("SLAPD_ROOT_DN").c_str() : "";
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
  if (ldap_search_ext(ld, settings().slapd.at("SLAPD_BASE_DN").c_str(), LDAP_SCOPE_SUBTREE,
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
  std::ifstream pidFile(settings().slapd.at("SLAPD_DIR") + "/slapd.pid");
  std::string pid;
  pidFile >> pid;
  const double bytes = read && !pid.empty() ? residentBytes(pid) : -1;
  if (bytes < 0) {
    state.SkipWithError("no test slapd");
    return;
  }
  for (auto _ : state) benchmark::DoNotOptimize(bytes);
  state.counters["bytes"] = bytes;
}

const bool registered = [] {
  if (settings().file.empty()) return false;
  if (!settings().slapaddConf.empty())
    benchmark::RegisterBenchmark(benchmarkName("load", "slapadd").c_str(), slapaddLoad)
        ->UseManualTime()
        ->Iterations(1)
        ->Repetitions(3)
        ->Unit(benchmark::kMillisecond);
  if (!settings().slapd.empty()) {
    benchmark::RegisterBenchmark(benchmarkName("read", "slapd").c_str(), slapdRead)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark(benchmarkName("memory", "slapd").c_str(), slapdMemory)
        ->Iterations(1);
  }
  return true;
}();

}  // namespace
}  // namespace bench::ldif
