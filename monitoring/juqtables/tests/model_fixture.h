// A real monitoring model with the report tables registered and the agent
// services bound so that new elements reach the open requests, for tests
// of the requests and sample functions.
#pragma once

#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "agentfw/test_driver.h"
#include "hozmodel/agent_services.h"
#include "hozmodel/stat_be_list.h"
#include "juqtables/hoz_sample.h"
#include "juqtables/report_agent.h"

namespace juqtables_test {

// The agent process as the requests see it; its termination flag and its
// flow names are the test's to set (the endpoint's thread reads them).
class TestReportAgent : public juqtables::ReportAgent {
 public:
  int TerminateInProgress() override { return terminating.load(); }
  int LumetraInitialized() override { return lumetra.load(); }
  void ListBFNames(juqtables::TableFrame& table, char* row) override;
  std::atomic<int> terminating{0};
  std::atomic<int> lumetra{0};
  void setFlows(std::vector<std::string> names);

 private:
  std::mutex flowsMutex;
  std::vector<std::string> flows;
};

// The agent's services: new elements go to the open requests, and the
// directory's start records give each element the instance limits a test
// sets (set them before requests sample).
class BindingServices : public hoz::AgentServices {
 public:
  std::string AVO_GetHostname() override { return "host1"; }
  void setSubnode(hoz::StatBEItem& element) override { juqtables::setSubnode(&element); }
  int ReadStart(const char* name, int kind, hoz::StartSettings& settings) override;

  struct Limits {
    int32_t minimum = 0;
    int32_t maximum = 0;
  };
  std::map<std::string, Limits> limits;
};

class ModelFixture : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  hoz::StatBEItem* addElement(const std::string& name, int kind = hoz::kKindBusiness);
  // The subnode name the model gives the first element of that name.
  static std::string subnodeOf(const std::string& name);
  std::unique_ptr<agentfw::TestRequest> open(const agentfw::RequestSpec& spec);
  // The report request of an open request's table object.
  static juqtables::hoz_Sample& sampleOf(agentfw::TestRequest& request);
  // The elements the request's references point at, newest reference first.
  static std::vector<hoz::StatBEItem*> covered(agentfw::TestRequest& request);

  BindingServices services_;
  TestReportAgent agent_;
  std::unique_ptr<hoz::StatBEList> model_;
};

using agentfw::numberFilter;
using agentfw::requestOn;
using agentfw::textFilter;

}  // namespace juqtables_test
