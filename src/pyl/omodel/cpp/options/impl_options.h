// The option implementations. VelaImplOptions is the base of the put and get
// settings (also the put settings inside outgoing messages); the report
// options stand apart. populate fills the records of a call, capture takes
// what the call handed back.
#pragma once

#include <cstdint>

#include "frame/impl_access.h"
#include "frame/impl_shareable.h"
#include "frame/text_field.h"
#include "pyl/pyl.h"
#include "pylo/vela_frame.h"
#include "pylo/vela_theme.h"
#include "pylo/vela_values.h"
#include "values/impl_ils_data.h"
#include "values/impl_small_values.h"

class VelaImplOptions {
 public:
  // The COM server's state arrays read and restore every field.
  friend class PylxStateAccess;
  explicit VelaImplOptions(uint32_t options) : m_options(options) {}
  virtual ~VelaImplOptions() = default;

  void setApiProfile(const char* name) { copyTextField(m_apiProfile, name); }
  void setErrorProfile(const char* name) { copyTextField(m_errorProfile, name); }
  void setTheme(unsigned long handle) { VelaImplAccess::setTheme(m_theme, handle); }
  const VelaTheme& getTheme() const { return m_theme; }
  void setSyncpoint(const VelaImplSyncpoint& syncpoint) { m_syncpoint = syncpoint; }
  // Held until the options go: the call hands its handle on.
  void setILSData(VelaImplILSData* data) {
    m_ilsHeld = VelaSharedRef<VelaImplILSData>(data);
    m_ilsOutgoing = data ? data->handle() : 0;
    m_ilsOfHeld = data != nullptr;
  }
  uint32_t options() const { return m_options; }
  uint32_t status() const { return m_status; }
  void trace(VelaTraceStream& stream) const;

 protected:
  // One bit of a pair on, the other off.
  void setPair(bool first, uint32_t firstBit, uint32_t secondBit) {
    m_options = (m_options & ~(firstBit | secondBit)) | (first ? firstBit : secondBit);
  }
  void setBit(uint32_t bit, bool on) { m_options = on ? (m_options | bit) : (m_options & ~bit); }
  void replaceBits(uint32_t mask, uint32_t value) { m_options = (m_options & ~mask) | value; }
  void fillSync(PYLSYNC& sync) const { m_syncpoint.populate(sync); }
  // The inline-service data handle of a call: that of the data given (made
  // again when the layer let their block go), or the one restored.
  uint32_t outgoingIls() const {
    VelaImplILSData* held = m_ilsHeld.get();
    return m_ilsOfHeld && held ? held->handleForCall() : m_ilsOutgoing;
  }

  char m_apiProfile[PYL_TEXT_FIELD + 1] = {};
  char m_errorProfile[PYL_TEXT_FIELD + 1] = {};
  uint32_t m_options;
  uint32_t m_status = 0;
  VelaTheme m_theme;
  VelaImplSyncpoint m_syncpoint{PYL_FROM_PROFILE};
  uint32_t m_ilsOutgoing = 0;
  VelaSharedRef<VelaImplILSData> m_ilsHeld;
  // m_ilsOutgoing is the held data's, not one a state restore gave.
  bool m_ilsOfHeld = false;
};

// Put settings: of store and exception options, and of outgoing messages.
class VelaImplCommonPutOptions : public VelaImplOptions {
 public:
  VelaImplCommonPutOptions() : VelaImplOptions(0) {}

  void setDatagram(bool on) { setBit(PYLPOPT_DATAGRAM, on); }
  void setNoSyncAllowed(bool on) { setBit(PYLPOPT_NOSYNC, on); }
  void setNotification(bool on) { setBit(PYLPOPT_NOTIFY, on); }
  void setFreeBuffer(bool on) { setBit(PYLPOPT_FREEBUFFER, on); }
  void setIncrementRetryCount(bool on) { setBit(PYLPOPT_INCRETRYCOUNT, on); }
  void setNoEms(bool on) { setBit(PYLPOPT_NOEMS, on); }
  void setNoNotification(bool on) { setBit(PYLPOPT_NONOTIFY, on); }
  void setNoTransformation(bool on) { setBit(PYLPOPT_NOXFORM, on); }
  void setTermSupported(bool on) { setBit(PYLPOPT_ALLOWTERMINATE, on); }
  void setCOA(bool on) { setBit(PYLPOPT_COA, on); }
  void setCOD(bool on) { setBit(PYLPOPT_COD, on); }
  void setSuppressErrorProfile(bool on) { setBit(PYLPOPT_NOERRORPROF, on); }
  // Only the two low bits of the value count.
  void setSelector(uint32_t selector) { replaceBits(0x3, selector & 0x3); }
  void setNewTheme(bool on) { setPair(on, PYLPOPT_NEWTHEME, PYLPOPT_USETHEME); }
  void setUseTheme(bool on) { setNewTheme(!on); }
  void setCloseTheme(bool on) { setPair(on, PYLPOPT_CLOSETHEME, PYLPOPT_RETAINTHEME); }
  void setRetainTheme(bool on) { setCloseTheme(!on); }
  bool isThemeRetained() const { return !(m_options & PYLPOPT_CLOSETHEME); }

  // Profiles, options word, status, inline-service data, the sync record
  // and the theme handle.
  void populate(PYLPUTOPT& options, PYLSYNC& sync, uint32_t& theme) const;
  // The status (TermRequested) and the theme the call returned.
  void capture(const PYLPUTOPT& options, uint32_t theme);
};

class VelaImplStoreOptions : public VelaImplCommonPutOptions {};

class VelaImplExceptionOptions : public VelaImplCommonPutOptions {
 public:
  // The COM server's state arrays read and restore every field.
  friend class PylxStateAccess;
  void setServiceName(const char* name) { copyTextField(m_service, name); }
  // Null when empty: the configuration names the service.
  const char* getServiceName() const { return m_service[0] ? m_service : nullptr; }
  void trace(VelaTraceStream& stream) const;

 private:
  char m_service[PYL_TEXT_FIELD + 1] = {};
};

// Get settings: of get and retrieve options.
class VelaImplCommonGetOptions : public VelaImplOptions {
 public:
  // The COM server's state arrays read and restore every field.
  friend class PylxStateAccess;
  explicit VelaImplCommonGetOptions(uint32_t options) : VelaImplOptions(options) {}

  void setAutoAlloc(bool on) { setBit(PYLGOPT_AUTOALLOC, on); }
  void setAllowNative(bool on) { setBit(PYLGOPT_ALLOWNATIVE, on); }
  void useSignal(bool on) { setBit(PYLGOPT_USESIGNAL, on); }
  void setNoEms(bool on) { setBit(PYLGOPT_NOEMS, on); }
  void setNoNotification(bool on) { setBit(PYLGOPT_NONOTIFY, on); }
  void setTermSupported(bool on) { setBit(PYLGOPT_ALLOWTERMINATE, on); }
  void setSuppressErrorProfile(bool on) { setBit(PYLGOPT_NOERRORPROF, on); }
  void setUseTheme(bool on) { setPair(on, PYLGOPT_USETHEME, PYLGOPT_ANYTHEME); }
  void setAnyTheme(bool on) { setUseTheme(!on); }
  void setCloseTheme(bool on) { setPair(on, PYLGOPT_CLOSETHEME, PYLGOPT_RETAINTHEME); }
  void setRetainTheme(bool on) { setCloseTheme(!on); }
  void setOperation(uint32_t operation) { replaceBits(0x1E00, operation); }
  void setSelector(uint32_t selector) { replaceBits(0x13, selector); }
  void setThemeControl(uint32_t control) { replaceBits(0xC0, control); }
  void setWaitInterval(int32_t wait) { m_waitTimeout = wait; }
  void setWaitIndefinite(bool on) { m_waitTimeout = on ? -1 : 0; }
  void setSubjectStyle(uint32_t style) { m_subjectStyle = style; }
  void setMsgId(const VelaMsgId& id) { m_msgId = id; }
  void setCorrelId(const VelaMsgId& id) { m_correlId = id; }

  virtual void populate(PYLGETOPT& options, PYLSYNC& sync, uint32_t& theme) const;
  virtual void capture(const PYLGETOPT& options, uint32_t theme);
  void trace(VelaTraceStream& stream) const;

 protected:
  int32_t m_waitTimeout = PYL_FROM_PROFILE;
  uint32_t m_subjectStyle = 0;
  VelaMsgId m_msgId;
  VelaMsgId m_correlId;
};

class VelaImplGetOptions : public VelaImplCommonGetOptions {
 public:
  // The COM server's state arrays read and restore every field.
  friend class PylxStateAccess;
  VelaImplGetOptions() : VelaImplCommonGetOptions(PYLGOPT_AUTOALLOC) {}
  VelaImplGetOptions(const VelaImplGetOptions& other);
  VelaImplGetOptions& operator=(const VelaImplGetOptions& other);

  void setSignal(unsigned long value);
  void setSecurityDef(const VelaSecurityDef& definition);
  void populate(PYLGETOPT& options, PYLSYNC& sync, uint32_t& theme) const override;
  void trace(VelaTraceStream& stream) const;

 private:
  uint32_t m_signal = 0;
  VelaSecurityDef m_security;
};

class VelaImplRetrieveOptions : public VelaImplCommonGetOptions {
 public:
  VelaImplRetrieveOptions() : VelaImplCommonGetOptions(0x160) {}
};

class VelaImplReportOptions {
 public:
  // The COM server's state arrays read and restore every field.
  friend class PylxStateAccess;
  void setNoEms(bool on) { setDisabled(PYLEPOPT_NO_EMS, on); }
  void setNoNotification(bool on) { setDisabled(PYLEPOPT_NO_NOTIFY, on); }
  void setNoAlert(bool on) { setDisabled(PYLEPOPT_NO_ALERT, on); }
  void setNoTransformation(bool on) { setDisabled(PYLEPOPT_NO_XFORM, on); }
  void setDefaultActions(uint32_t actions) { m_default = actions; }
  void setErrorProfile(const char* name) { copyTextField(m_errorProfile, name); }
  void setTheme(unsigned long handle) { VelaImplAccess::setTheme(m_theme, handle); }
  void setSyncpoint(const VelaImplSyncpoint& syncpoint) { m_syncpoint = syncpoint; }
  uint32_t getDefaultActions() const { return m_default; }
  const char* getErrorProfile() const { return m_errorProfile; }
  const VelaTheme& getTheme() const { return m_theme; }

  // The error options word (the suppressed actions, 0x02 with default
  // actions, 0x01 with a profile name), the default actions, the sync
  // record and the theme handle.
  void populate(PYLEPOPT_1& options, PYLSYNC& sync, uint32_t& theme) const;
  void trace(VelaTraceStream& stream) const;

 private:
  void setDisabled(uint32_t bit, bool on) {
    m_disabled = on ? (m_disabled | bit) : (m_disabled & ~bit);
  }

  char m_errorProfile[PYL_TEXT_FIELD + 1] = {};
  uint32_t m_default = 0;
  uint32_t m_disabled = 0;
  VelaTheme m_theme;
  VelaImplSyncpoint m_syncpoint{PYL_FROM_PROFILE};
};
