// The frame every public class of the messaging object API stands on: the
// enumerations (Vela), library-side allocation (VelaAllocator), the type
// scheme (VelaTypeBase) and the one-line trace (VelaTraceable,
// VelaTraceStream).
//
// The object API throws nothing: failures are a false, 0 or null result and,
// for an operation of a session, the session's error (vela_error.h).
#pragma once

#include <cstddef>
#include <cstdint>

#include "pylo_export.h"

// Scope of the API's enumerations; the numbers are those of the type library.
// Each has a fixed 32-bit type: callers may pass any number, unchecked.
class PYLO_EXPORT Vela {
 public:
  enum ErrorSubclass : int32_t { Primary = 0, Secondary = 1 };
  enum ErrorStatus : int32_t { StatusNone = 0, StatusPrimary = 1, StatusBoth = 3 };
  enum CompCode : int32_t { CompOk = 0, CompWarning = 1, CompFailed = 2 };
  enum ErrorType : int32_t {
    ErrorTypeCritical = 1,
    ErrorTypeError = 2,
    ErrorTypeTransient = 4,
    ErrorTypeApi = 8
  };
  enum ErrorFormat : int32_t { Compact = 0, Full = 1 };
  enum SyncType : int32_t { SyncNone = 0, SyncLocal = 1, SyncGlobal = 2, SyncFromProfile = -2 };
  enum MsgType : int32_t {
    MsgDatagram = 0,
    MsgRequest = 1,
    MsgResponse = 2,
    MsgNotifyResponse = 6,
    MsgNegativeCod = 32,
    MsgPositiveCod = 40,
    MsgNegativeCoa = 48,
    MsgPositiveCoa = 56,
    MsgPublication = 64,
    MsgPositivePubSubReply = 128,
    MsgNegativePubSubReply = 256,
    MsgAdvisory = 512
  };
  enum Persistence : int32_t { NotPersistent = 0, Persistent = 1, PersistenceFromProfile = -2 };
  enum PutSelector : int32_t {
    PutSelectNone = 0,
    PutSelectMsgId = 1,
    PutSelectCorrelId = 2,
    PutSelectBoth = 3
  };
  enum GetSelector : int32_t {
    GetSelectNone = 0,
    GetSelectMsgId = 1,
    GetSelectCorrelId = 2,
    GetSelectMsgIdCorrelId = 3,
    GetSelectTheme = 16,
    GetSelectMsgIdTheme = 17
  };
  enum Operation : int32_t {
    GetFirst = 0,
    PeekFirst = 512,
    PeekNext = 1024,
    PeekSame = 2048,
    GetPeeked = 4096
  };
  enum Style : int32_t { StyleNone = 0, StyleTib = 1, StyleMQSeries = 2, StyleVela = 3 };
  enum ILSType : int32_t {
    IlsCore = 0,
    IlsTransport = 1,
    IlsUser = 2,
    IlsRouter = 3,
    IlsSystemManagement = 4,
    IlsError = 5,
    IlsTransportData = 6,
    IlsWeb = 7
  };
  enum Severity : int32_t {
    SeverityInformation = 0,
    SeverityWarning = 1,
    SeverityError = 2,
    SeveritySevere = 3
  };
  enum AppType : int32_t {
    AppNone = 0,
    AppServer = 1,
    AppBridge = 2,
    AppClient = 3,
    AppNativeServer = 4,
    AppNativeClient = 5,
    AppUnknown = 6
  };
  // Operating systems of an exception's system configuration; the family
  // (EnvType) is the top byte. Scoped: both lists name OS400.
  enum class EnvType : unsigned int {
    INTEL = 0x01000000,
    UNIX = 0x02000000,
    MVS = 0x04000000,
    OS400 = 0x08000000,
    VMS = 0x10000000
  };
  enum class EnvOS : unsigned int {
    WINNT = 0x01010000,
    WIN95 = 0x01020000,
    AIX = 0x02010000,
    HPUX11 = 0x02020000,
    SUN = 0x02040000,
    HPUX102 = 0x02080000,
    DUX = 0x02100000,
    MVSCICS = 0x04010000,
    MVSBATCH = 0x04020000,
    OS400 = 0x08100000
  };
  enum ConfirmFlags : int32_t {
    ConfirmNone = 0,
    ConfirmArrival = 0x400000,
    ConfirmDelivery = 0x800000,
    ConfirmBoth = 0xC00000
  };
  // Directory searches and updates.
  enum SearchType : int32_t { SearchExact = 0, SearchOneLevel = 1, SearchSubtree = 2 };
  enum SearchOption : int32_t { SearchFromOrigin = 0, SearchFromVelaBase = 1 };
  enum StoreOption : int32_t { StoreAnyway = 0, StoreMustExist = 1, StoreMustNotExist = 2 };
  // Element bits of an exception message.
  enum ExceptionElement : int32_t {
    ElementTimestamp = 1,
    ElementConfig = 2,
    ElementSystemConfig = 4,
    ElementError = 8,
    ElementUserData = 16,
    ElementMessage = 32,
    ElementAll = 63
  };
  // The call types of the function API (0 to 41) and of the object API
  // (500 to 533); the names below are those the object API records.
  enum CallType : int32_t {
    CallApplication = 0,
    CallInterpretMessage = 14,
    CallQueryTheme = 22,
    CallBuildTheme = 23,
    CallBeConnect = 500,
    CallBeGet = 501,
    CallBePut = 502,
    CallClientConnect = 503,
    CallClientGet = 504,
    CallClientPut = 505,
    CallCloseTheme = 506,
    CallCommit = 507,
    CallDeleteStorageQueue = 508,
    CallDisconnect = 509,
    CallPutException = 511,
    CallReportError = 512,
    CallRollback = 513,
    CallSendAlert = 514,
    CallCloseStorageQueue = 515,
    CallOpenStorageQueue = 516,
    CallRetrieve = 517,
    CallStore = 518,
    CallPublish = 519,
    CallSubscribe = 520,
    CallRequestUpdates = 521,
    CallDeletePublication = 522,
    CallUnsubscribe = 523,
    CallUnsubscribeAll = 524,
    CallDirLookup = 525,
    CallDirGetItem = 526,
    CallDirDeleteItem = 527,
    CallDirStoreItem = 528,
    CallReplaceWorkflow = 529,
    CallInsertWorkflow = 530,
    CallSetBusinessFlow = 531,
    CallCopyTheme = 532,
    CallMergeEteInfo = 533
  };
};

// Objects the library creates for its caller (requests a business element
// gets, responses a client gets, storables) are allocated and freed here,
// by the library that made them.
class PYLO_EXPORT VelaAllocator {
 public:
  static void* operator new(std::size_t size);
  static void operator delete(void* block);
};

// The API's own run-time type scheme: a class names itself with a text id.
// castTo answers only the exact class name and "VelaTypeBase".
class PYLO_EXPORT VelaTypeBase {
 public:
  static const char* classTypeId();
  // Character-by-character equality up to and including the NUL.
  static bool compareTypeId(const char* a, const char* b);

  virtual const char* typeId() const = 0;
  virtual void* castTo(const char* typeId);
  virtual ~VelaTypeBase() = default;

  const void* constCastTo(const char* typeId) const;

 protected:
  VelaTypeBase() = default;
  VelaTypeBase(const VelaTypeBase&) = default;
  VelaTypeBase& operator=(const VelaTypeBase&) = default;
};

// The number base a trace stream writes integers in.
class PYLO_EXPORT VelaTraceRadix {
 public:
  static const VelaTraceRadix dec;
  static const VelaTraceRadix hex;
  VelaTraceRadix(int base = 10) : m_base(base) {}
  int base() const { return m_base; }

 private:
  int m_base;
};

// A bounded trace text built on the caller's stack: at most 350 characters,
// then '+' when more was written, then the NUL. It never allocates.
class PYLO_EXPORT VelaTraceStream {
 public:
  static constexpr uint32_t kTextMax = 350;

  VelaTraceStream() = default;
  VelaTraceStream(const VelaTraceStream&) = delete;
  VelaTraceStream& operator=(const VelaTraceStream&) = delete;

  // Length 0; the radix stays.
  VelaTraceStream& reset();
  // The text, terminated.
  const char* str();
  uint32_t length() const { return m_length; }
  void setRadix(VelaTraceRadix radix) { m_radix = radix; }
  VelaTraceRadix radix() const { return m_radix; }

  void write(char c);
  void write(int value);
  void write(unsigned int value);
  // long and unsigned long are the API's 32-bit words: -1 in hex is ffffffff.
  void write(long value);
  void write(unsigned long value);
  void write(const char* text);  // null: "(null)"
  void write(const void* address);

  template <class T>
  VelaTraceStream& operator<<(const T& value) {
    write(value);
    return *this;
  }

 private:
  VelaTraceRadix m_radix = VelaTraceRadix(10);
  uint32_t m_length = 0;
  char m_text[kTextMax + 2] = {};
};

// An object that writes a one-line description of itself.
class PYLO_EXPORT VelaTraceable {
 public:
  virtual void trace(VelaTraceStream& stream) const = 0;

 protected:
  VelaTraceable() = default;
  VelaTraceable(const VelaTraceable&) = default;
  VelaTraceable& operator=(const VelaTraceable&) = default;
  ~VelaTraceable() = default;
};
