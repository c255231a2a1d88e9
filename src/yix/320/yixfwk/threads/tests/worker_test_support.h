// Shared by the threads' tests: a bounded poll for a condition another
// thread makes true, and a fixture that collects the framework's reports.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "yixfw320/yix_fwk_report.h"

// Checks every 2 ms for at most a minute: generous, as a storm of syncs
// on a shared disk can hold a step for many seconds.
inline bool pollUntil(const std::function<bool()>& done) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (std::chrono::steady_clock::now() < end) {
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return done();
}

// The inserts a report was given, each after a blank; an unused one adds
// nothing, a blank one shows as "".
inline std::string insertsText(const yixfwk::ReportInsertTexts& inserts) {
  std::string text;
  size_t used = 0;
  for (size_t i = 0; i < inserts.size(); ++i)
    if (inserts[i]) used = i + 1;
  for (size_t i = 0; i < used; ++i) {
    if (i) text += ' ';
    text += inserts[i] ? inserts[i] : "";
  }
  return text;
}

// Reports as "<code in decimal> <inserts>", in the order they came.
class ReportingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    yixfwk::setReportSink([this](uint32_t code, const yixfwk::ReportInsertTexts& inserts) {
      std::lock_guard<std::mutex> lock(mutex_);
      reports_.push_back(std::to_string(code) + " " + insertsText(inserts));
    });
  }
  void TearDown() override { yixfwk::setReportSink(nullptr); }
  std::vector<std::string> taken() {
    std::lock_guard<std::mutex> lock(mutex_);
    return reports_;
  }

 private:
  std::mutex mutex_;
  std::vector<std::string> reports_;
};
