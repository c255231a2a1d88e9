// The records of the common anchor as they lie in shared memory: the agent
// entry, the application and subsystem entries and the service record they
// hold. Separately built programs share these bytes, so every field has a
// fixed offset (32-bit little-endian words, NUL-terminated texts within
// their width) and the process identities are kept as raw bytes.
#pragma once

#include <cstddef>
#include <cstdint>

#include "hozbase/kernel_names.h"
#include "hozbase/proc_info.h"
#include "hozbase/time_value.h"

namespace hoz {

inline constexpr uint32_t kAgentEntryBytes = 2324;
inline constexpr uint32_t kApplicationEntryBytes = 2668;
inline constexpr uint32_t kSubsystemEntryBytes = 11616;
inline constexpr uint32_t kCommandBytes = 516;
inline constexpr uint32_t kMaxCommands = 20;
inline constexpr uint32_t kProcInfoBytes = 340;
inline constexpr uint32_t kInterfacesBytes = 136;
inline constexpr int32_t kNoEntry = -1;

// Entry flags.
inline constexpr uint32_t kEntryNew = 1;
inline constexpr uint32_t kEntryAttached = 2;

// A time value as two stored words.
struct StoredTime {
  uint32_t seconds;
  uint32_t millis;
};

struct AgentEntry {
  uint32_t AnchorSize;
  uint32_t ApplicationTableSize;
  uint32_t SubsystemTableSize;
  uint32_t SubsystemDqSize;
  uint32_t MaxWait;
  uint32_t Ready;
  uint32_t ApplicationsPending;
  uint32_t noroom;
  int32_t free_index;
  int32_t active_index;
  uint32_t max_bc;
  ShmInfo ApplicationTable;
  uint32_t SubsystemsPending;
  uint32_t noroom_subsystem;
  int32_t free_subsystem_index;
  int32_t active_subsystem_index;
  uint32_t max_subsystems;
  ShmInfo SubsystemTable;
  unsigned char AgentProcess[kProcInfoBytes];
  EventInfo NewApplicationEvent;
  EventInfo NewSubsystemEvent;
  EventInfo ApplicationsExpandedEvent;
  EventInfo SubsystemsExpandedEvent;
  LockInfo AnchorLock;
  LockInfo ApplicationExpandLock;
  LockInfo SubsystemExpandLock;
  char Interfaces[kInterfacesBytes];
};
static_assert(sizeof(AgentEntry) == kAgentEntryBytes);
static_assert(offsetof(AgentEntry, free_index) == 32);
static_assert(offsetof(AgentEntry, ApplicationTable) == 44);
static_assert(offsetof(AgentEntry, SubsystemsPending) == 148);
static_assert(offsetof(AgentEntry, SubsystemTable) == 168);
static_assert(offsetof(AgentEntry, AgentProcess) == 272);
static_assert(offsetof(AgentEntry, NewApplicationEvent) == 612);
static_assert(offsetof(AgentEntry, ApplicationsExpandedEvent) == 1244);
static_assert(offsetof(AgentEntry, AnchorLock) == 1876);
static_assert(offsetof(AgentEntry, Interfaces) == 2188);

// The system-management control part of the initialisation details.
inline constexpr uint32_t kSmCtrlBytes = 312;
inline constexpr uint32_t kInitDtlBytes = 1148;
inline constexpr uint32_t kInitDtlText = 132;

struct SmCtrlImage {
  uint32_t Version;
  char Catcher[kInitDtlText];
  char Tag[kInitDtlText];
  uint32_t EteStyle;
  uint32_t InFlight;
  uint32_t PerfType;
  uint32_t PerfInterval;
  uint32_t ExpireTime;
  unsigned char ThemeId[24];
};
static_assert(sizeof(SmCtrlImage) == kSmCtrlBytes);

// The initialisation details as published: the core's record field by
// field, with its two pointer words (directory user and password) zeroed.
struct InitDtlImage {
  uint32_t Version;
  char InputQueueName[kInitDtlText];
  char DefServiceName[kInitDtlText];
  SmCtrlImage SMCtrl;
  uint32_t ExitWords[2];
  uint32_t ConnectType;
  char Text1[kInitDtlText];
  char Text2[kInitDtlText];
  uint32_t ReplyRouteFlags;
  char ReplyCodePage[kInitDtlText];
  uint32_t ReplyRouteNumber;
  uint32_t Marker;
  char UserId[kInitDtlText];
  uint32_t Confirmation;
  unsigned char Unused[4];
  uint32_t DirectoryUserWord;      // always 0
  uint32_t DirectoryPasswordWord;  // always 0
};
static_assert(sizeof(InitDtlImage) == kInitDtlBytes);
static_assert(offsetof(InitDtlImage, SMCtrl) == 268);
static_assert(offsetof(InitDtlImage, ConnectType) == 588);
static_assert(offsetof(InitDtlImage, Marker) == 996);

inline constexpr uint32_t kInlineServiceBytes = 1736;
inline constexpr uint32_t kNodeNameBytes = 64;
inline constexpr uint32_t kVersionBytes = 48;
inline constexpr uint32_t kObjNameBytes = 132;

// Element types of a registered service.
inline constexpr uint32_t kElementBusiness = 1;
inline constexpr uint32_t kElementClient = 3;

struct InlineServiceInfo {
  char NodeName[kNodeNameBytes];
  char Version[kVersionBytes];
  char ObjName[kObjNameBytes];
  uint32_t ElementType;
  InitDtlImage InitDtl;
  unsigned char Process[kProcInfoBytes];
};
static_assert(sizeof(InlineServiceInfo) == kInlineServiceBytes);
static_assert(offsetof(InlineServiceInfo, InitDtl) == 248);
static_assert(offsetof(InlineServiceInfo, Process) == 1396);

struct ApplicationEntry {
  int32_t next;
  int32_t prev;
  InlineServiceInfo InlineService;
  uint32_t etemessages;
  uint32_t alertsmax;
  uint32_t inflightmessages;
  uint32_t retaininterval;
  uint32_t EteControl;
  int32_t EteComponentRequests;
  int32_t EteSummaryRequests;
  StoredTime EteExpireTime;
  uint32_t EteNumber;
  uint32_t InflightControl;
  int32_t InflightRequests;
  StoredTime InflightExpireTime;
  uint32_t InflightNumber;
  StoredTime RegistrationTime;
  uint32_t TerminateRequest;
  uint32_t flags;
  uint32_t DqSize;
  uint32_t DqFlags;
  EventInfo AgentEvent;
  EventInfo ClientEvent;
  LockInfo DqLock;
  ShmInfo DqMemory;
};
static_assert(sizeof(ApplicationEntry) == kApplicationEntryBytes);
static_assert(offsetof(ApplicationEntry, etemessages) == 1744);
static_assert(offsetof(ApplicationEntry, EteExpireTime) == 1772);
static_assert(offsetof(ApplicationEntry, RegistrationTime) == 1804);
static_assert(offsetof(ApplicationEntry, DqFlags) == 1824);
static_assert(offsetof(ApplicationEntry, AgentEvent) == 1828);
static_assert(offsetof(ApplicationEntry, DqMemory) == 2564);

struct SubsystemData {
  char Version[kVersionBytes];
  char Subsystem[kObjNameBytes];
  char SubsystemId[kObjNameBytes];
  uint32_t SubsystemType;
  unsigned char Reserved[8];
};
static_assert(sizeof(SubsystemData) == 324);

struct SubsystemEntry {
  int32_t next;
  int32_t prev;
  SubsystemData Data;
  uint32_t flags;
  StoredTime RegistrationTime;
  uint32_t DqSize;
  EventInfo AgentEvent;
  EventInfo SubsystemEvent;
  LockInfo DqLock;
  LockInfo CommandLock;
  ShmInfo DqMemory;
  uint32_t NumCommands;
  SubsystemCommand Commands[kMaxCommands];
};
static_assert(sizeof(SubsystemEntry) == kSubsystemEntryBytes);
static_assert(offsetof(SubsystemEntry, flags) == 332);
static_assert(offsetof(SubsystemEntry, CommandLock) == 1084);
static_assert(offsetof(SubsystemEntry, NumCommands) == 1292);

// Process identities in and out of their stored bytes.
void StoreProcInfo(unsigned char* stored, const ProcInfo& info);
ProcInfo LoadProcInfo(const unsigned char* stored);
// The stored identity's start time alone, which every record of the
// process is stamped with.
TimeValue LoadProcInitTime(const unsigned char* stored);

inline StoredTime Store(TimeValue time) { return StoredTime{time.seconds, time.millis}; }
inline TimeValue Load(StoredTime time) { return TimeValue{time.seconds, time.millis}; }

}  // namespace hoz
