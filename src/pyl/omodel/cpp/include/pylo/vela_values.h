// The small values that sessions, messages and options hand to the
// messaging layer: message ids, subjects, security definitions, inline
// service data, syncpoint control, log records, timestamps and directory
// credentials.
//
// Copy rules: VelaMsgId and VelaILSData share their implementation (a set
// through one copy is seen through all); VelaSecurityDef shares on copy
// construction and cannot be assigned; the others are values;
// VelaLogInformation cannot be copied.
#pragma once

#include "pylo/vela_frame.h"

class VelaImplAccess;
class VelaError;
class VelaImplMsgId;
class VelaImplSubject;
class VelaImplSecurity;
class VelaImplILSData;
class VelaImplSyncpoint;
class VelaImplLogInfo;
class VelaImplTimestamp;
class VelaImplDirAccess;
struct PYLTIMESTAMP;

// 24 bytes; a new id is all zeros.
class PYLO_EXPORT VelaMsgId : public VelaTraceable {
 public:
  static constexpr int kLength = 24;

  VelaMsgId();
  // set(id, length).
  VelaMsgId(const void* id, int length);
  VelaMsgId(const VelaMsgId& other);
  VelaMsgId& operator=(const VelaMsgId& other);
  virtual ~VelaMsgId();

  // Copies min(length, 24) bytes and zeroes the rest; a null id or a
  // negative length gives 24 zeros.
  void set(const void* id, int length);
  bool operator==(const VelaMsgId& other) const;
  bool operator!=(const VelaMsgId& other) const;
  // The 24 bytes, not terminated.
  operator const void*() const;
  const char* operator*() const;

  void trace(VelaTraceStream& stream) const override;

 protected:
  // Takes over the reference the library holds on impl.
  explicit VelaMsgId(VelaImplMsgId* impl);

 private:
  friend class VelaImplAccess;
  VelaImplMsgId* m_impl;
};

// A publish/subscribe subject: a style and up to 500 characters.
class PYLO_EXPORT VelaSubject : public VelaTraceable {
 public:
  VelaSubject(const char* name, Vela::Style style = Vela::StyleVela);
  VelaSubject(const VelaSubject& other);
  VelaSubject& operator=(const VelaSubject& other);
  virtual ~VelaSubject();

  // Null or empty empties the subject; longer names are cut to 500.
  void setSubject(const char* name);
  void setSubjectStyle(Vela::Style style);

  void trace(VelaTraceStream& stream) const override;

 protected:
  // Style 3, empty name.
  VelaSubject();

 private:
  friend class VelaImplAccess;
  VelaImplSubject* m_impl;
};

// A list of typed buffers the messaging layer passes to its exits. Once
// another definition has been copied into it (as the get options do) it is
// frozen and setBuffer refuses.
class PYLO_EXPORT VelaSecurityDef : public VelaTraceable {
 public:
  VelaSecurityDef();
  VelaSecurityDef(const VelaSecurityDef& other);
  VelaSecurityDef& operator=(const VelaSecurityDef&) = delete;
  virtual ~VelaSecurityDef();

  // Replaces the bytes of the buffer of that type or appends one; the bytes
  // are copied. False when frozen, for a negative length or null data with
  // a length, or when memory runs out.
  bool setBuffer(int type, const void* data, int length);

  void trace(VelaTraceStream& stream) const override;

 private:
  friend class VelaImplAccess;
  VelaImplSecurity* m_impl;
};

// Inline-service data: typed buffers exchanged with the exits of a
// connection, known to the messaging layer by a handle.
class PYLO_EXPORT VelaILSData : public VelaTraceable {
 public:
  VelaILSData();
  VelaILSData(const VelaILSData& other);
  VelaILSData& operator=(const VelaILSData& other);
  virtual ~VelaILSData();

  void setReplace(bool replace);
  // Stores the buffer with the messaging layer (pylSetILSData); the data
  // are the caller's until the call returns.
  bool setBuffer(void* buffer, int length, int method, Vela::ILSType type);
  // The same; a refusal other than running out of memory (a type the layer
  // does not take, a buffer already stored without replace) is described in
  // refusal, which is left as it was otherwise.
  bool setBuffer(void* buffer, int length, int method, Vela::ILSType type, VelaError& refusal);
  // The buffer of that type and method, owned by this object until the next
  // get or set; null and length 0 when there is none.
  const void* getBuffer(int& length, int method, Vela::ILSType type);
  const void* getNextBuffer(int& length, int& method, Vela::ILSType& type);

  void trace(VelaTraceStream& stream) const override;

 protected:
  // Wraps what a session returns; takes over the reference on impl.
  explicit VelaILSData(VelaImplILSData* impl);

 private:
  friend class VelaImplAccess;
  VelaImplILSData* m_impl;
};

// Unit-of-work control of a call: a type and, for a global unit, an opaque
// context handed through unchanged.
class PYLO_EXPORT VelaSyncpointDef : public VelaTraceable {
 public:
  VelaSyncpointDef(Vela::SyncType type = Vela::SyncFromProfile);
  explicit VelaSyncpointDef(void* context);
  VelaSyncpointDef(const VelaSyncpointDef& other);
  VelaSyncpointDef& operator=(const VelaSyncpointDef& other);
  virtual ~VelaSyncpointDef();

  void setType(Vela::SyncType type);
  void setContext(void* context);

  void trace(VelaTraceStream& stream) const override;

 private:
  friend class VelaImplAccess;
  VelaImplSyncpoint* m_impl;
};

// A user log, system log or alert record with its own copies of text and
// data.
class PYLO_EXPORT VelaLogInformation : public VelaTraceable {
 public:
  VelaLogInformation();
  VelaLogInformation(const VelaLogInformation&) = delete;
  VelaLogInformation& operator=(const VelaLogInformation&) = delete;
  virtual ~VelaLogInformation();

  void setSeverity(Vela::Severity severity);
  // Bits: 1 no time stamp, 2 no severity, 4 hex dump.
  void setFormat(unsigned long format);
  // Null keeps no text and still succeeds.
  bool setUserText(const char* text);
  // False without change for null data or a length below 1.
  bool setUserData(const void* data, int length);
  // The text without its NUL; false for null.
  bool setUserData(const char* text);

  void trace(VelaTraceStream& stream) const override;

 private:
  friend class VelaImplAccess;
  VelaImplLogInfo* m_impl;
};

// Seconds and milliseconds, ordered by seconds and then milliseconds.
class PYLO_EXPORT VelaTimestamp {
 public:
  VelaTimestamp(unsigned long seconds = 0, unsigned long milliseconds = 0);
  VelaTimestamp(const VelaTimestamp& other);
  VelaTimestamp& operator=(const VelaTimestamp& other);
  virtual ~VelaTimestamp();

  unsigned long seconds() const;
  unsigned long milliseconds() const;
  void setSeconds(unsigned long seconds);
  void setMilliseconds(unsigned long milliseconds);
  void set(const PYLTIMESTAMP& record);
  void get(PYLTIMESTAMP& record) const;

  bool operator==(const VelaTimestamp& other) const;
  bool operator!=(const VelaTimestamp& other) const;
  bool operator<(const VelaTimestamp& other) const;
  bool operator>(const VelaTimestamp& other) const;
  bool operator<=(const VelaTimestamp& other) const;
  bool operator>=(const VelaTimestamp& other) const;

 private:
  VelaImplTimestamp* m_impl;
};

// The user id and password a session hands to the directory on connect.
// The password is never traced and is wiped when it is dropped.
class PYLO_EXPORT VelaDirectoryAccess : public VelaTraceable {
 public:
  VelaDirectoryAccess();
  VelaDirectoryAccess(const char* userId, const char* password);
  VelaDirectoryAccess(const VelaDirectoryAccess& other);
  VelaDirectoryAccess& operator=(const VelaDirectoryAccess& other);
  virtual ~VelaDirectoryAccess();

  // Null keeps none; false when the copy cannot be made.
  bool setUserId(const char* userId);
  bool setPassword(const char* password);
  const char* getUserId() const;
  const char* getPassword() const;

  void trace(VelaTraceStream& stream) const override;

 private:
  friend class VelaImplAccess;
  VelaImplDirAccess* m_impl;
};
