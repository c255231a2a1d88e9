/*
 * Builds the monitoring model that the table tests work on. SetUp binds the fixture's services and
 * report agent process-wide, creates the model and registers the tables; TearDown takes this apart
 * again. In between, tests add elements, open requests and look through the table object at the
 * sample and the elements it covers.
 */
#include "model_fixture.h"

#include "hozbase/text_fields.h"
#include "hozmodel/model_hooks.h"
#include "juqtables/model_agent.h"
#include "juqtables/report_tables.h"
#include "juqtables/table_frame.h"

namespace juqtables_test {

void TestReportAgent::ListBFNames(juqtables::TableFrame& table, char* row) {
  constexpr size_t kResponseOffset = 319;
  constexpr size_t kResponseWidth = 255;
  // Held for the whole walk, so one answer cannot mix names from before and after a setFlows call.
  std::lock_guard<std::mutex> hold(flowsMutex);
  for (const std::string& name : flows) {
    hoz::CopyBlankPadded(row + kResponseOffset, name.c_str(), kResponseWidth, name.size());
    table.AddData(row, 1);
  }
}

void TestReportAgent::setFlows(std::vector<std::string> names) {
  std::lock_guard<std::mutex> hold(flowsMutex);
  flows = std::move(names);
}

int BindingServices::ReadStart(const char* name, int kind, hoz::StartSettings& settings) {
  // A name with no limits set falls through to the base class.
  const auto found = limits.find(name);
  if (found == limits.end()) return AgentServices::ReadStart(name, kind, settings);
  settings.cached = 1;
  settings.minInstances = found->second.minimum;
  settings.maxInstances = found->second.maximum;
  settings.fileInformation = "server.exe";
  return 1;
}

void ModelFixture::SetUp() {
  agentfw::resetFramework();
  hoz::SetAgentServices(&services_);
  juqtables::SetReportAgent(&agent_);
  model_ = std::make_unique<hoz::StatBEList>("");
  for (juqtables::RegisterFunction registerTable : juqtables::kStartupOrder)
    ASSERT_EQ(registerTable(), 0u);
}

void ModelFixture::TearDown() {
  // The framework is reset while the model its requests refer to still exists, and the services
  // are unbound after the model is gone.
  agentfw::resetFramework();
  model_.reset();
  // A test that bound the model's row builders leaves none behind.
  hoz::SetModelHooks(hoz::ModelHooks{});
  juqtables::SetReportAgent(nullptr);
  hoz::SetAgentServices(nullptr);
}

hoz::StatBEItem* ModelFixture::addElement(const std::string& name, int kind) {
  return model_->AddSubnode(name.c_str(), kind);
}

// Asks a throwaway element numbered 1, so the model itself is not changed.
std::string ModelFixture::subnodeOf(const std::string& name) {
  hoz::StatBEItem probe(name.c_str(), hoz::kKindBusiness, 1);
  return probe.SubnodeName();
}

// A failed open is recorded but still returns null, so callers must check before using the result.
std::unique_ptr<agentfw::TestRequest> ModelFixture::open(const agentfw::RequestSpec& spec) {
  auto request = agentfw::TestRequest::open(spec);
  EXPECT_TRUE(request) << spec.table;
  return request;
}

juqtables::hoz_Sample& ModelFixture::sampleOf(agentfw::TestRequest& request) {
  // The sample is a separate member of each table class, so the classes are tried in turn. For
  // another table the test fails, and a shared empty sample gives the reference something to refer
  // to.
  tavo& table = request.table();
  if (auto* status = dynamic_cast<juq_svrstatus_agent*>(&table)) return status->sample;
  if (auto* alerts = dynamic_cast<juq_alerts_agent*>(&table)) return alerts->sample;
  if (auto* detail = dynamic_cast<juq_etecompd_agent*>(&table)) return detail->sample;
  if (auto* instances = dynamic_cast<juq_instances_agent*>(&table)) return instances->sample;
  if (auto* rate = dynamic_cast<juq_msgrate_agent*>(&table)) return rate->sample;
  ADD_FAILURE() << "no report request in " << table.TableName();
  static juqtables::hoz_Sample none;
  return none;
}

// The lock covers the walk alone. The pointers returned are borrowed and must not be used after
// the model drops the elements.
std::vector<hoz::StatBEItem*> ModelFixture::covered(agentfw::TestRequest& request) {
  std::vector<hoz::StatBEItem*> elements;
  juqtables::hoz_Sample& sample = sampleOf(request);
  if (sample.SubnodeList == nullptr) return elements;
  sample.SubnodeList->Lock();
  for (auto* reference = static_cast<hoz::StatRef*>(sample.SubnodeList->FirstObject()); reference;
       reference = static_cast<hoz::StatRef*>(reference->requestItem.NextObject()))
    elements.push_back(reference->Element());
  sample.SubnodeList->Unlock();
  return elements;
}

}  // namespace juqtables_test
