// The request classes of the twelve model tables: a table class with one
// report request (hoz_Sample) whose references have the model build the
// rows, and the sample functions that set it up, sample it and reset it.
// The end-to-end detail and in-flight tables also read the LEVEL filter.
#pragma once

#include <cstdint>
#include <cstring>

#include "juqtables/hoz_sample.h"
#include "juqtables/report_tables.h"

namespace juqtables {

// Sample types: what the model gives a table's references.
enum SampleKind : int {
  kMsgSizeSample = 0,
  kApMsgSzSample = 1,
  kMsgRateSample = 2,
  kSvcTimeSample = 3,
  kTfcCntsSample = 4,
  kEteStatusSample = 5,
  kEteCompsSample = 6,
  kEteCompdSample = 7,
  kSvrStatusSample = 8,
  kAlertsSample = 9,
  kInflightSample = 10,
  kInstancesSample = 11,
};

template <class Base, int kSampleType, bool kReadsLevel = false>
class ModelAgent final : public Base, public hoz::ReportTable {
 public:
  ModelAgent(RequestDetail* detail, ContextInfo* context, TableManager* manager)
      : Base(detail, context, manager) {
    TakeSampleConstructor();
  }
  ~ModelAgent() override { TakeSampleDestructor(); }

  // Sets the request up, or again when an earlier setup did not succeed.
  void TakeSampleConstructor() {
    if constexpr (kReadsLevel) readLevelFilter();
    sample.setSubnodes(this, this, kSampleType);
  }
  // One sample: the model's rows come in through AddData.
  void TakeSample() override {
    if (sample.SubnodeCount() == -1) {
      TakeSampleConstructor();
      if (sample.SubnodeCount() == -1) return;
    }
    sample.getSubnodeData();
  }
  void TakeSampleDestructor() { sample.resetSubnodes(); }

  // The table as the model's row builders see it.
  unsigned FilterRow(const void* row) override {
    return Base::FilterRow(static_cast<const char*>(row));
  }
  unsigned AddRows(const void* rows, int count) override {
    return this->AddData(static_cast<const char*>(rows), count);
  }
  int Level() const override { return LevelValue; }
  int ZoomDirection() const override { return LevelOperator; }
  uint32_t Interval() const override { return tavo::Interval(); }

  // The LEVEL filter's value and operator code; 1 and 1 without one (and
  // always in the tables that do not read it).
  int32_t LevelValue = 1;
  int32_t LevelOperator = 1;
  hoz_Sample sample;

 private:
  void readLevelFilter() {
    LevelValue = 1;
    LevelOperator = 1;
    FLT1_FILTERINFO* filter = nullptr;
    while (this->GetFilterInfo(&filter) == 0) {
      if (filter == nullptr || filter->column == nullptr ||
          std::strcmp(filter->column, "LEVEL") != 0)
        continue;
      LevelOperator = filter->oper;
      LevelValue = filter->value ? readInt32(filter->value) : 0;
    }
    this->ResetFilterIndex();
  }
};

}  // namespace juqtables

using juq_msgsize_agent = juqtables::ModelAgent<juq_msgsize_base, juqtables::kMsgSizeSample>;
using juq_apmsgsz_agent = juqtables::ModelAgent<juq_apmsgsz_base, juqtables::kApMsgSzSample>;
using juq_msgrate_agent = juqtables::ModelAgent<juq_msgrate_base, juqtables::kMsgRateSample>;
using juq_svctime_agent = juqtables::ModelAgent<juq_svctime_base, juqtables::kSvcTimeSample>;
using juq_tfccnts_agent = juqtables::ModelAgent<juq_tfccnts_base, juqtables::kTfcCntsSample>;
using juq_etestatus_agent = juqtables::ModelAgent<juq_etestatus_base, juqtables::kEteStatusSample>;
using juq_etecomps_agent = juqtables::ModelAgent<juq_etecomps_base, juqtables::kEteCompsSample>;
using juq_etecompd_agent =
    juqtables::ModelAgent<juq_etecompd_base, juqtables::kEteCompdSample, true>;
using juq_svrstatus_agent = juqtables::ModelAgent<juq_svrstatus_base, juqtables::kSvrStatusSample>;
using juq_alerts_agent = juqtables::ModelAgent<juq_alerts_base, juqtables::kAlertsSample>;
using juq_inflight_agent =
    juqtables::ModelAgent<juq_inflight_base, juqtables::kInflightSample, true>;
using juq_instances_agent = juqtables::ModelAgent<juq_instances_base, juqtables::kInstancesSample>;
