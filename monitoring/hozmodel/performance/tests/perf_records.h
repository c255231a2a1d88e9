// Performance records as the core builds them for a level-6 exit and the
// exit writes them: one sample, the spare slot behind it zeroed.
#pragma once

#include <cstdio>
#include <cstring>
#include <vector>

#include "hozbase/anchor_layout.h"
#include "hozbase/record_types.h"
#include "pyl/pyl_ete_exit.h"

namespace hoz::testing {

struct PerfSample {
  unsigned char theme = 1;
  uint32_t callType = 0;
  uint32_t msgKind = 0;
  uint32_t seconds = 1000;
  uint32_t millis = 0;
  uint32_t msgLen = 10;
  uint32_t msgSize = 20;
  const char* service = "SVC";
  const char* businessService = "";
  const char* businessFlow = "";
};

inline std::vector<unsigned char> PerfBytes(const PerfSample& s) {
  PYLETEPERF record{};
  record.Header.Version = 4;
  record.Header.ThemeId[0] = s.theme;
  record.Header.NumSamples = 1;
  std::snprintf(record.Header.ServiceName, sizeof record.Header.ServiceName, "%s", s.service);
  PYLETEPERFSAMPLE& e = record.Samples[0];
  e.CallType = s.callType;
  e.MsgKind = s.msgKind;
  e.EventSeconds = static_cast<int32_t>(s.seconds);
  e.EventMillis = s.millis;
  e.MsgLength = s.msgLen;
  e.TotalLength = s.msgSize;
  std::snprintf(e.BusinessService, sizeof e.BusinessService, "%s", s.businessService);
  std::snprintf(e.BusinessFlow, sizeof e.BusinessFlow, "%s", s.businessFlow);
  std::vector<unsigned char> bytes(PerformanceLength(1), 0);
  std::memcpy(bytes.data(), &record, kPerfHeaderBytes + kPerfEntryBytes);
  return bytes;
}

// A service whose process started at initTime; detail adds the service
// and flow items.
inline InlineServiceInfo PerfService(uint32_t initTime, bool detail, uint32_t elementType = 1) {
  InlineServiceInfo service{};
  std::snprintf(service.NodeName, sizeof service.NodeName, "%s", "hostA");
  std::snprintf(service.ObjName, sizeof service.ObjName, "%s", "PAYROLL");
  service.ElementType = elementType;
  service.InitDtl.SMCtrl.PerfType = detail ? 0x81 : 0x01;
  ProcInfo identity;
  identity.InitTime = TimeValue{initTime, 250};
  StoreProcInfo(service.Process, identity);
  return service;
}

}  // namespace hoz::testing
