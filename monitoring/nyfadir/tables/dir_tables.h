// The two report tables of the directory-server agent, NYF.DIRPERF and
// NYF.DIRSTATUS, on the report table frame, and their register functions.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "juqtables/table_frame.h"
#include "record/dir_columns.h"
#include "record/dir_record.h"

REPORT_TABLE_BASE(nyf, dirperf, DIRPERF, 312, NYF_DIRPERF_COLUMNS)
REPORT_TABLE_BASE(nyf, dirstatus, DIRSTATUS, 200, NYF_DIRSTATUS_COLUMNS)
static_assert(nyf::kRecordSize == 312, "the monitor record is a DIRPERF row");

// A request keeps one record pair per server (by its url) from sample to
// sample.
class nyf_dirperf_agent final : public nyf_dirperf_base {
 public:
  nyf_dirperf_agent(RequestDetail* detail, ContextInfo* context, TableManager* manager);
  ~nyf_dirperf_agent() override;
  void TakeSampleConstructor();
  void TakeSample() override;
  void TakeSampleDestructor() {}

  const std::map<std::string, nyf::RecordPair>& Pairs() const { return pairs_; }

 private:
  std::map<std::string, nyf::RecordPair> pairs_;
};

class nyf_dirstatus_agent final : public nyf_dirstatus_base {
 public:
  using nyf_dirstatus_base::nyf_dirstatus_base;
  void TakeSample() override;
};

// The framework's status, or 0x21060002 when the manager could not be made.
uint32_t nyf_dirperf_register();
uint32_t nyf_dirstatus_register();
