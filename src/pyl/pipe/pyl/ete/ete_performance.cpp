// Performance reports: one sample of the message just put or got, in the
// form of each exit's level; level 3 exits also get the theme's first one.
#include <cstddef>
#include <cstring>
#include <optional>

#include "core/call_gate.h"
#include "core/connection.h"
#include "core/core_trace.h"
#include "core/name_field.h"
#include "core/text_fields.h"
#include "core/theme_block.h"
#include "core/thread_context.h"
#include "core/zero_fill.h"
#include "ete/ete_event.h"
#include "ete/ete_function_ids.h"
#include "ete/ete_reporting.h"
#include "ete/ete_workflows.h"
#include "ete/report_record.h"
#include "ete/sm_exit_walk.h"
#include "pyl/pyl_message.h"

PYL_TRACE_UNIT("PYLPIPE");

namespace pyl::ete {
namespace {

constexpr uint32_t kVersionCurrent = 4;
constexpr uint32_t kVersionLevel4 = 3;
constexpr uint32_t kVersionLevel3 = 2;

// Every byte of the sample, written in its place.
void makeSample(const PylConnection& connection, const PylTheme& theme, const PYLMSG& message,
                uint32_t totalLength, PYLETEPERFSAMPLE& sample) {
  // No gap lies between the fields.
  static_assert(sizeof sample == offsetof(PYLETEPERFSAMPLE, BusinessFlow) + PYL_NAME_FIELD);
  const PylThreadContext* context = pylContextAccess();
  sample.CallType = context ? context->callType : 0;
  sample.MsgKind = static_cast<uint32_t>(message.MsgType);
  if (sample.MsgKind == 1 && sample.CallType == PYLCALLTYPE_PUTRESPONSE) sample.MsgKind = 2;
  sample.EventSeconds = connection.timeSeconds;
  sample.EventMillis = connection.timeMillis;
  sample.MsgFormat = message.Format;
  sample.MsgLength = message.MsgLen > 0 ? static_cast<uint32_t>(message.MsgLen) : 0;
  sample.TotalLength = totalLength;
  copyNameCutFill(sample.MsgFormatName, message.FormatName);
  if (message.Version >= PYLMSG_VERSION_3)
    copyNameCutFill(sample.MsgText, message.MsgName);
  else
    std::memset(sample.MsgText, 0, sizeof sample.MsgText);
  const PYLWFLOW_5* workflow = newWorkflowOf(theme) ? newWorkflowOf(theme) : themeWorkflowOf(theme);
  const BusinessNames names = businessNamesOf(workflow);
  copyFieldOf(sample.BusinessService, *names.service);
  copyFieldOf(sample.BusinessFlow, *names.flow);
}

// The fields an older layout shares with the full sample.
template <class Sample>
Sample shortSample(const PYLETEPERFSAMPLE& full) {
  Sample sample{};
  sample.CallType = full.CallType;
  sample.MsgKind = full.MsgKind;
  sample.EventSeconds = full.EventSeconds;
  sample.EventMillis = full.EventMillis;
  sample.MsgFormat = full.MsgFormat;
  sample.MsgLength = full.MsgLength;
  sample.TotalLength = full.TotalLength;
  std::memcpy(sample.MsgFormatName, full.MsgFormatName, sizeof sample.MsgFormatName);
  if constexpr (requires { sample.MsgText; })
    std::memcpy(sample.MsgText, full.MsgText, sizeof sample.MsgText);
  return sample;
}

// Every byte of the header: each field, then its padding.
void fillHeader(PYLETEPERFHEADER& header, uint32_t version, uint32_t samples,
                const PylTheme& theme) {
  static_assert(offsetof(PYLETEPERFHEADER, NumSamples) ==
                offsetof(PYLETEPERFHEADER, ThemeId) + sizeof header.ThemeId);
  header.Version = version;
  std::memcpy(header.ThemeId, theme.themeId, sizeof header.ThemeId);
  header.NumSamples = samples;
  copyFieldOf(header.ServiceName, theme.ete.serviceName);
  zeroGap(header, offsetof(PYLETEPERFHEADER, ServiceName) + sizeof header.ServiceName,
          sizeof header);
}

// The records of the three layouts, each built when an exit first needs it.
class PerformanceRecords {
 public:
  PerformanceRecords(PylConnection& connection, const PylTheme& theme, bool withFirst)
      : connection_(connection),
        theme_(theme),
        withFirst_(withFirst),
        current_(connection, ReportKind::Performance) {}

  // The record of the current layout, its sample made in place; false when
  // it cannot be had.
  bool buildCurrent(const PYLMSG& message, uint32_t totalLength) {
    // The header and the sample are written whole; the spare sample is zeros.
    constexpr uint32_t kWritten = offsetof(PYLETEPERF, Samples) + sizeof(PYLETEPERFSAMPLE);
    if (!current_.allocate(sizeof(PYLETEPERF), kWritten)) return false;
    auto& record = *current_.as<PYLETEPERF>();
    fillHeader(record.Header, kVersionCurrent, 1, theme_);
    makeSample(connection_, theme_, message, totalLength, record.Samples[0]);
    return true;
  }
  const PYLETEPERF& current() const { return *current_.as<PYLETEPERF>(); }
  const PYLETEPERFSAMPLE& sample() const { return current().Samples[0]; }

  // The record of the exit's level; null when it cannot be had.
  void* forLevel(uint32_t level) {
    if (level >= 5) return current_.get();
    if (level == 4) return level4();
    return level3();
  }

 private:
  void* level4() {
    if (!level4_) level4_.emplace(connection_, ReportKind::PerformanceLevel4);
    if (level4_->get() || !level4_->allocate(sizeof(PYLETEPERF_3))) return level4_->get();
    auto& record = *level4_->as<PYLETEPERF_3>();
    fillHeader(record.Header, kVersionLevel4, 1, theme_);
    record.Samples[0] = shortSample<PYLETEPERFSAMPLE_3>(sample());
    return &record;
  }
  void* level3() {
    const uint32_t samples = withFirst_ ? 2 : 1;
    const uint32_t size = sizeof(PYLETEPERF_2) + sizeof(PYLETEPERFSAMPLE_2) * samples;
    if (!level3_) level3_.emplace(connection_, ReportKind::PerformanceLevel3);
    if (level3_->get() || !level3_->allocate(size)) return level3_->get();
    auto& record = *level3_->as<PYLETEPERF_2>();
    fillHeader(record.Header, kVersionLevel3, samples, theme_);
    PYLETEPERFSAMPLE_2* at = record.Samples;
    if (withFirst_) *at++ = shortSample<PYLETEPERFSAMPLE_2>(theme_.ete.firstSample);
    *at = shortSample<PYLETEPERFSAMPLE_2>(sample());
    return &record;
  }

  PylConnection& connection_;
  const PylTheme& theme_;
  bool withFirst_;
  ReportRecord current_;
  // Made when an exit of the level first needs one.
  std::optional<ReportRecord> level4_, level3_;
};

}  // namespace
}  // namespace pyl::ete

using namespace pyl;

void pylEteReportPerformance(HPYL handle, PylTheme* theme, const PYLMSG* message,
                             uint32_t totalLength) {
  PYL_CORE_FUNCTION(fid::EteReportPerformance, "hPyl=%X total=%u", handle, totalLength);
  PylConnection* connection = resolveConnection(handle);
  if (!connection || !theme || !message) return;
  PylEteInfo& ete = theme->ete;
  const bool hadFirst = ete.firstSampleSet;
  ete::PerformanceRecords records(*connection, *theme, hadFirst);
  const bool built = records.buildCurrent(*message, totalLength);
  // The theme's first sample is kept even when no record can be had.
  if (!hadFirst) {
    if (built)
      copyRecord(ete.firstSample, records.sample());
    else
      ete::makeSample(*connection, *theme, *message, totalLength, ete.firstSample);
    ete.firstSampleSet = 1;
  }
  if (!built) return;
  if (pylTrace.on())
    RAS1_Dump(&pylTraceBlock_, __LINE__, &records.current(), sizeof(PYLETEPERF), "PerformanceData");
  for (PylExitNode& node : ete::SmExits(*connection, PYLSMSLOT_PERFORMANCE)) {
    const uint32_t level = ete::levelOf(node);
    if (level <= 3 && connection->ete.peeked) continue;
    void* record = records.forLevel(level);
    if (!record) return;
    if (!ete::callSmSlot<PYLSMPERFFUNC>(fid::EteReportPerformance, node, PYLSMSLOT_PERFORMANCE,
                                        record))
      break;
  }
}
