// A model for the agent's tests that records what it is asked and answers
// with results a test sets.
#pragma once

#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "threads/agent_model.h"

namespace juq_test {

class RecordingModel : public juq::AgentModel {
 public:
  ~RecordingModel() override {
    for (hoz::CacheItem* item : kept) hoz::DecrementUsers(&item);
  }

  void UpdateData(uint32_t dataType, hoz::AnchorRef*, hoz::CacheItem** item) override {
    std::lock_guard<std::mutex> hold(mutex);
    updates.push_back(dataType);
    if (keep) {
      hoz::IncrementUsers(item);
      kept.push_back(*item);
    }
  }
  void Active(hoz::AvoAnchor*) override { record("Active"); }
  void Ended(hoz::AvoAnchor* anchor) override {
    record("Ended");
    delete anchor->pRef;
    anchor->pRef = nullptr;
  }
  void FindProcessByHandle(const unsigned char*, size_t, const char* s, const char* id) override {
    subsystem("handle", s, id);
  }
  void FindProcessById(const unsigned char*, size_t, const char* s, const char* id) override {
    subsystem("id", s, id);
  }
  void CleanProcessByTime(const unsigned char*, size_t, const char* s, const char* id) override {
    subsystem("time", s, id);
  }
  int StartSubnodeProcess(const char* group, const char* element, int kind) override {
    record("register " + std::string(group) + " " + element + " " + std::to_string(kind));
    return 1;
  }
  int StartSubnode(int force, int match, const char* s, const char* id) override {
    record("autostart " + std::to_string(force) + " " + std::to_string(match) + " " + s + " " + id);
    return 1;
  }
  int StartSubnodebyName(const char* n) override { return command("start", n); }
  int StartSubnodebyQueue(const char* n) override { return command("start queue", n); }
  int StopSubnodebyName(const char* n) override { return command("stop", n); }
  int StopSubnodebyQueue(const char* n) override { return command("stop queue", n); }
  int UpdateCostbyName(const char* n, int op, int v) override {
    return command("cost " + std::to_string(op) + " " + std::to_string(v), n);
  }
  int UpdateCostbyQueue(const char* n, int op, int v) override {
    return command("cost queue " + std::to_string(op) + " " + std::to_string(v), n);
  }
  int UpdateAvailabilitybyName(const char* n, int op) override {
    return command("avail " + std::to_string(op), n);
  }
  int UpdateAvailabilitybyQueue(const char* n, int op) override {
    return command("avail queue " + std::to_string(op), n);
  }
  int EteTrace(const char* n, const hoz::TraceControl& c) override { return trace("ete", n, c); }
  int InflightTrace(const char* n, const hoz::TraceControl& c) override {
    return trace("inflight", n, c);
  }
  void AgeAnchorRef() override { record("age"); }
  void TestInlineServices() override { record("test services"); }
  void Terminate() override { record("terminate"); }

  std::vector<std::string> snapshot() {
    std::lock_guard<std::mutex> hold(mutex);
    return calls;
  }

  std::mutex mutex;
  bool keep = false;
  std::vector<uint32_t> updates;
  std::vector<hoz::CacheItem*> kept;
  std::vector<std::string> subsystemCalls;
  std::vector<std::string> calls;
  std::map<std::string, int> results;  // by element name; 0 when absent
  hoz::TraceControl lastTrace{};

 private:
  void record(const std::string& call) {
    std::lock_guard<std::mutex> hold(mutex);
    calls.push_back(call);
  }
  void subsystem(const char* kind, const char* s, const char* id) {
    std::lock_guard<std::mutex> hold(mutex);
    subsystemCalls.push_back(std::string(kind) + " " + s + " " + id);
  }
  int command(const std::string& what, const char* name) {
    record(what + " " + name);
    auto found = results.find(name);
    return found == results.end() ? 0 : found->second;
  }
  int trace(const char* kind, const char* name, const hoz::TraceControl& c) {
    lastTrace = c;
    record(std::string(kind) + " " + name + " style=" + std::to_string(c.Style) +
           " number=" + std::to_string(c.Number) + " period=" + std::to_string(c.Period));
    auto found = results.find(name);
    return found == results.end() ? 0 : found->second;
  }
};

}  // namespace juq_test
