// The add-on's binding against the stub libraries: what a missing, a wrong
// or an incomplete add-on leaves (traces, reports, nothing loaded), and how
// the open answers set the request's state.
#include "addon/lumetra_binding.h"

#include <dlfcn.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "hozbase/hoz_error.h"
#include "reported_codes.h"
#include "settings/global_info.h"
#include "trace_capture.h"

namespace {

const std::string kStubs = std::string(VELA_PLUGIN_DIR) + "/lumetra-stub";
const std::string kNoLog = std::string(VELA_PLUGIN_DIR) + "/lumetra-nolog";

bool isLoaded(const std::string& folder, const char* name) {
  const std::string path = folder + "/lib" + name + ".so";
  void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD);
  if (handle) dlclose(handle);
  return handle != nullptr;
}

class LumetraBinding : public ::testing::Test {
 protected:
  void SetUp() override {
    lock_.Init("Lumetra");
    juq::GlobalInfo& info = juq::Global();
    info.lumetraLock = &lock_;
    info.LumetraOK = 0;
    info.LumetraOpen = 0;
    calls_ = ::testing::TempDir() + "lumetra-calls-" + std::to_string(getpid());
    std::remove(calls_.c_str());
    setenv("LUMSTUB_CALLS", calls_.c_str(), 1);
    hoz::ClearRecordedLog();
  }
  void TearDown() override {
    juq::LumetraTermination();
    for (const char* name :
         {"HOZLUMTLIB", "LUMSTUB_CALLS", "LUMSTUB_OPEN", "LUMSTUB_VERSION", "LUMSTUB_LOGVERSION"})
      unsetenv(name);
    juq::Global().lumetraLock = nullptr;
    std::remove(calls_.c_str());
  }
  std::vector<std::string> calls() const {
    std::ifstream in(calls_);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }

  hoz::HozMutex lock_;
  std::string calls_;
};

TEST_F(LumetraBinding, WithoutTheAddOnOneTraceLineAndTheAgentGoesOn) {
  for (const char* folder : {static_cast<const char*>(nullptr), "tests/plugins", "/nonexistent"}) {
    hoz::testing::TraceCapture trace;
    if (folder)
      setenv("HOZLUMTLIB", folder, 1);
    else
      unsetenv("HOZLUMTLIB");
    juq::LumetraInitialization();
    EXPECT_EQ(juq::Global().LumetraOK, 0);
    EXPECT_EQ(juq::Global().LumetraOpen, 0);
    const std::vector<std::string> notes = trace.notes("bindRequests");
    ASSERT_EQ(notes.size(), 1u) << (folder ? folder : "unset");
    EXPECT_EQ(notes[0].rfind("Failed to load EZNER DLL - 2. Lumetra may not be installed.", 0), 0u)
        << notes[0];
    EXPECT_TRUE(hoz::testing::ReportedCodes().empty());
  }
}

struct OpenCase {
  const char* answer;
  int open;
  bool failureTraced;
};

TEST_F(LumetraBinding, TheOpenAnswerDecidesTheRequestState) {
  setenv("HOZLUMTLIB", kStubs.c_str(), 1);
  const OpenCase cases[] = {{"0", 1, false}, {"-1", 1, false}, {"2", 0, false}, {"7", 0, true}};
  for (const OpenCase& c : cases) {
    hoz::testing::TraceCapture trace;
    setenv("LUMSTUB_OPEN", c.answer, 1);
    juq::LumetraInitialization();
    juq::GlobalInfo& info = juq::Global();
    EXPECT_EQ(info.LumetraOK, 1) << c.answer;
    EXPECT_EQ(info.LumetraOpen, c.open) << c.answer;
    EXPECT_EQ(trace.saw(std::string("Failed to open request with EZNER DLL, RC = ") + c.answer),
              c.failureTraced)
        << c.answer;
    EXPECT_TRUE(isLoaded(kStubs, "EZNER"));
    EXPECT_TRUE(isLoaded(kStubs, "EZNLOGVELA"));
    juq::LumetraTermination();
    EXPECT_EQ(info.LumetraOK, 0);
    EXPECT_FALSE(isLoaded(kStubs, "EZNER")) << c.answer;
    EXPECT_FALSE(isLoaded(kStubs, "EZNLOGVELA")) << c.answer;
    EXPECT_TRUE(hoz::testing::ReportedCodes().empty()) << c.answer;
  }
  // Settings in their order; the request is closed at the end only when
  // it was open.
  const std::vector<std::string> seen = calls();
  const std::vector<std::string> want = {
      "GetAPIVersion",    "GetLogAPIVersion",      "OpenRequest 200 60 300", "CloseRequest",
      "GetAPIVersion",    "GetLogAPIVersion",      "OpenRequest 200 60 300", "CloseRequest",
      "GetAPIVersion",    "GetLogAPIVersion",      "OpenRequest 200 60 300", "GetAPIVersion",
      "GetLogAPIVersion", "OpenRequest 200 60 300"};
  EXPECT_EQ(seen, want);
}

struct BadCase {
  const char* folder;
  const char* variable;  // the stub's answer to change, or null
  const char* value;
  int code;
  std::vector<std::string> traced;
  bool logAsked;
};

TEST_F(LumetraBinding, AWrongOrIncompleteAddOnIsReportedAndUnloaded) {
  const BadCase cases[] = {
      {kStubs.c_str(),
       "LUMSTUB_VERSION",
       "V1.2.0",
       10072,
       {"Invalid Version of Lumetra EZNER DLL V1.2.0 <> V1.1.0"},
       false},
      {kStubs.c_str(),
       "LUMSTUB_LOGVERSION",
       "V1.0.1",
       10072,
       {"Invalid Version of Lumetra EZNLOGVELA DLL V1.0.1 <> V1.0.0"},
       true},
      {kNoLog.c_str(),
       nullptr,
       nullptr,
       10073,
       {"GetProcAddress(logVelaETE) Failed - ", "All required EZNLOGVELA DLL routines not found"},
       false},
  };
  for (const BadCase& c : cases) {
    hoz::testing::TraceCapture trace;
    hoz::ClearRecordedLog();
    std::remove(calls_.c_str());
    setenv("HOZLUMTLIB", c.folder, 1);
    if (c.variable) setenv(c.variable, c.value, 1);
    juq::LumetraInitialization();
    if (c.variable) unsetenv(c.variable);
    EXPECT_EQ(juq::Global().LumetraOK, 0) << c.code;
    EXPECT_EQ(hoz::testing::ReportedCodes(), std::vector<int>{c.code});
    for (const std::string& text : c.traced) EXPECT_TRUE(trace.saw(text)) << text;
    EXPECT_FALSE(isLoaded(c.folder, "EZNER"));
    EXPECT_FALSE(isLoaded(c.folder, "EZNLOGVELA"));
    const std::vector<std::string> seen = calls();
    EXPECT_EQ(std::find(seen.begin(), seen.end(), "GetLogAPIVersion") != seen.end(), c.logAsked);
    for (const std::string& line : seen) EXPECT_EQ(line.rfind("OpenRequest", 0), std::string::npos);
  }
}

}  // namespace
