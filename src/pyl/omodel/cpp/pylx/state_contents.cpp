// The content of each state array: a plain record per class, taken from
// the object, visited by the stream, and put back into the object.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "frame/impl_access.h"
#include "options/impl_options.h"
#include "pylo/pylx_state.h"
#include "pylx/state_stream.h"
#include "values/impl_dir_access.h"
#include "values/impl_ils_data.h"
#include "values/impl_log_info.h"
#include "values/impl_security.h"
#include "values/impl_small_values.h"

namespace {

using pylx::StateStream;

constexpr size_t kProfileBytes = 132;
constexpr size_t kSubjectBytes = 500;

// Texts that may be secrets are wiped when the record goes.
struct SecretText {
  std::string text;
  SecretText() = default;
  SecretText(const SecretText&) = delete;
  SecretText& operator=(const SecretText&) = delete;
  ~SecretText() {
    volatile char* p = text.data();
    for (size_t i = 0; i < text.size(); ++i) p[i] = 0;
  }
};

std::string textOf(const char* text) { return text ? text : ""; }

std::vector<uint8_t> idBytes(const VelaMsgId& id) {
  const auto* bytes = static_cast<const uint8_t*>(static_cast<const void*>(id));
  return {bytes, bytes + VelaMsgId::kLength};
}

VelaMsgId idOf(const std::vector<uint8_t>& bytes) {
  return VelaMsgId(bytes.data(),
                   static_cast<int>(std::min<size_t>(bytes.size(), VelaMsgId::kLength)));
}

struct SyncFields {
  uint32_t type = 0;
  uint64_t context = 0;
  template <class S>
  void visit(S& s) {
    s.ui4(type);
    s.word(context);
  }
};

struct SecurityFields {
  bool whole = false;
  std::vector<uint8_t> joined;
  std::vector<std::pair<int32_t, std::vector<uint8_t>>> items;
  ~SecurityFields() {
    std::fill(joined.begin(), joined.end(), 0);
    for (auto& item : items) std::fill(item.second.begin(), item.second.end(), 0);
  }
  void visit(StateStream& s) {
    s.boolean(whole);
    if (whole) return s.bytes(joined);
    int32_t count = static_cast<int32_t>(items.size());
    s.integer(count);
    if (!s.storing()) {
      // Each item takes two elements: a count beyond what is there is refused.
      if (count < 0 || static_cast<size_t>(count) > pylx::kMaxStateBytes) count = 0;
      items.clear();
    }
    for (int32_t i = 0; i < count && SUCCEEDED(s.status()); ++i) {
      if (!s.storing()) items.emplace_back();
      s.integer(items[i].first);
      s.bytes(items[i].second);
    }
  }
};

struct OptionsFields {
  uint32_t theme = 0;
  std::string api, error;
  uint32_t options = 0, ils = 0, status = 0;
  SyncFields sync;
  void visit(StateStream& s) {
    s.ui4(theme);
    if (!s.full()) return;
    s.text(api, kProfileBytes);
    s.text(error, kProfileBytes);
    s.ui4(options);
    s.ui4(ils);
    s.ui4(status);
    sync.visit(s);
  }
};

struct GetOptionsFields {
  OptionsFields common;
  uint32_t wait = 0, style = 0;
  std::vector<uint8_t> msgId, correlId;
  void visit(StateStream& s) {
    common.visit(s);
    s.ui4(wait);
    s.ui4(style);
    s.bytes(msgId);
    s.bytes(correlId);
  }
};

}  // namespace

// Reaches the fields of the implementations the records stand for.
class PylxStateAccess {
 public:
  static SyncFields take(const VelaImplSyncpoint& sync) {
    return {static_cast<uint32_t>(sync.m_type), reinterpret_cast<uintptr_t>(sync.m_context)};
  }
  static void give(VelaImplSyncpoint& sync, const SyncFields& f) {
    sync.m_type = static_cast<int32_t>(f.type);
    sync.m_context = reinterpret_cast<void*>(static_cast<uintptr_t>(f.context));
  }

  static void take(const VelaImplOptions& o, OptionsFields& f) {
    f.theme = static_cast<uint32_t>(static_cast<unsigned long>(o.m_theme));
    f.api = o.m_apiProfile;
    f.error = o.m_errorProfile;
    f.options = o.m_options;
    f.ils = o.m_ilsOutgoing;
    f.status = o.m_status;
    f.sync = take(o.m_syncpoint);
  }
  static void give(VelaImplOptions& o, const OptionsFields& f, bool full) {
    o.setTheme(f.theme);
    if (!full) return;
    o.setApiProfile(f.api.c_str());
    o.setErrorProfile(f.error.c_str());
    o.m_options = f.options;
    o.m_ilsOutgoing = f.ils;
    o.m_status = f.status;
    give(o.m_syncpoint, f.sync);
  }

  static void take(const VelaImplCommonGetOptions& o, GetOptionsFields& f) {
    take(static_cast<const VelaImplOptions&>(o), f.common);
    f.wait = static_cast<uint32_t>(o.m_waitTimeout);
    f.style = o.m_subjectStyle;
    f.msgId = idBytes(o.m_msgId);
    f.correlId = idBytes(o.m_correlId);
  }
  static void give(VelaImplCommonGetOptions& o, const GetOptionsFields& f, bool full) {
    give(static_cast<VelaImplOptions&>(o), f.common, full);
    o.m_waitTimeout = static_cast<int32_t>(f.wait);
    o.m_subjectStyle = f.style;
    o.m_msgId = idOf(f.msgId);
    o.m_correlId = idOf(f.correlId);
  }

  static uint32_t signal(const VelaImplGetOptions& o) { return o.m_signal; }
  static void setSignal(VelaImplGetOptions& o, uint32_t value) { o.m_signal = value; }
  static VelaSecurityDef& security(VelaImplGetOptions& o) { return o.m_security; }

  static std::string service(const VelaImplExceptionOptions& o) { return o.m_service; }

  struct ReportFields {
    std::string error;
    uint32_t defaults = 0, disabled = 0, theme = 0;
    SyncFields sync;
    void visit(StateStream& s) {
      if (!s.full()) return;
      s.text(error, kProfileBytes);
      s.ui4(defaults);
      s.ui4(disabled);
      sync.visit(s);
      s.ui4(theme);
    }
  };
  static void take(const VelaImplReportOptions& o, ReportFields& f) {
    f.error = o.m_errorProfile;
    f.defaults = o.m_default;
    f.disabled = o.m_disabled;
    f.sync = take(o.m_syncpoint);
    f.theme = static_cast<uint32_t>(static_cast<unsigned long>(o.m_theme));
  }
  static void give(VelaImplReportOptions& o, const ReportFields& f, bool full) {
    if (!full) return;
    o.setErrorProfile(f.error.c_str());
    o.m_default = f.defaults;
    o.m_disabled = f.disabled;
    give(o.m_syncpoint, f.sync);
    o.setTheme(f.theme);
  }

  static void take(const VelaImplSecurity& d, SecurityFields& f) {
    f.whole = d.m_cloned;
    if (f.whole) {
      if (d.m_pSecDef) f.joined.assign(d.m_pSecDef, d.m_pSecDef + d.m_total);
      return;
    }
    for (const auto& item : d.m_items) f.items.emplace_back(item.type, item.data);
  }
  // A whole definition comes back cloned with its joined record.
  static bool give(VelaImplSecurity& d, const SecurityFields& f) {
    d.clear();
    if (!f.whole) {
      for (const auto& item : f.items)
        if (!d.setBuffer(item.first, item.second.data(), static_cast<int>(item.second.size())))
          return false;
      return true;
    }
    d.m_cloned = true;
    if (f.joined.empty()) return true;
    d.m_pSecDef = new (std::nothrow) uint8_t[f.joined.size()];
    if (!d.m_pSecDef) return false;
    std::memcpy(d.m_pSecDef, f.joined.data(), f.joined.size());
    d.m_total = static_cast<uint32_t>(f.joined.size());
    return true;
  }

  static void setHandle(VelaImplILSData& data, uint32_t handle) { data.m_handle = handle; }
};

namespace {

// Writes the record's content in the given version.
template <class Fields>
long write(Fields& fields, unsigned int version, VARIANT& out) {
  if (version > 2) return E_INVALIDARG;
  return pylx::writeState(version, out, [&](StateStream& s) { fields.visit(s); });
}

// Reads into fields, then gives them to apply(fields, full) on success.
template <class Fields, class Apply>
long read(const VARIANT& in, Fields& fields, Apply&& apply) {
  bool full = true;
  HRESULT hr = pylx::readState(in, [&](StateStream& s) {
    full = s.full();
    fields.visit(s);
  });
  if (FAILED(hr)) return hr;
  return apply(full) ? S_OK : E_OUTOFMEMORY;
}

struct TimestampFields {
  uint32_t seconds = 0, milliseconds = 0;
  void visit(StateStream& s) {
    s.ui4(seconds);
    s.ui4(milliseconds);
  }
};

struct SubjectFields {
  std::string name;
  int32_t style = 0;
  void visit(StateStream& s) {
    s.text(name, kSubjectBytes);
    s.integer(style);
  }
};

struct SyncOnly {
  SyncFields sync;
  void visit(StateStream& s) { sync.visit(s); }
};

struct AccessFields {
  SecretText userId, password;
  void visit(StateStream& s) {
    s.text(userId.text, kMaxText);
    s.text(password.text, kMaxText);
  }
  static constexpr size_t kMaxText = 4096;
};

struct HandleFields {
  uint32_t handle = 0;
  void visit(StateStream& s) { s.ui4(handle); }
};

struct LogFields {
  uint32_t severity = 0, format = 0;
  std::string text;
  std::vector<uint8_t> data;
  void visit(StateStream& s) {
    if (!s.full()) return;
    s.ui4(severity);
    s.ui4(format);
    s.text(text, pylx::kMaxStateBytes);
    s.bytes(data);
  }
};

struct ExceptionOptionsFields {
  OptionsFields common;
  std::string service;
  void visit(StateStream& s) {
    common.visit(s);
    s.text(service, kProfileBytes);
  }
};

struct GetOnlyFields {
  GetOptionsFields get;
  uint32_t signal = 0;
  SecurityFields security;
  void visit(StateStream& s) {
    get.visit(s);
    if (!s.full()) return;
    s.ui4(signal);
    security.visit(s);
  }
};

}  // namespace

// ---- small values

long pylxWriteState(const VelaTimestamp& object, unsigned int version, VARIANT& out) {
  TimestampFields f{static_cast<uint32_t>(object.seconds()),
                    static_cast<uint32_t>(object.milliseconds())};
  return write(f, version, out);
}
long pylxReadState(VelaTimestamp& object, const VARIANT& in) {
  TimestampFields f;
  return read(in, f, [&](bool) {
    object.setSeconds(f.seconds);
    object.setMilliseconds(f.milliseconds);
    return true;
  });
}

long pylxWriteState(const VelaSubject& object, unsigned int version, VARIANT& out) {
  const VelaImplSubject* impl = VelaImplAccess::impl(object);
  SubjectFields f{impl ? impl->name() : "", impl ? static_cast<int32_t>(impl->style()) : 0};
  return write(f, version, out);
}
long pylxReadState(VelaSubject& object, const VARIANT& in) {
  SubjectFields f;
  return read(in, f, [&](bool) {
    object.setSubject(f.name.c_str());
    object.setSubjectStyle(static_cast<Vela::Style>(f.style));
    return true;
  });
}

long pylxWriteState(const VelaSyncpointDef& object, unsigned int version, VARIANT& out) {
  SyncOnly f{PylxStateAccess::take(*VelaImplAccess::impl(object))};
  return write(f, version, out);
}
long pylxReadState(VelaSyncpointDef& object, const VARIANT& in) {
  SyncOnly f;
  return read(in, f, [&](bool) {
    PylxStateAccess::give(*VelaImplAccess::impl(object), f.sync);
    return true;
  });
}

long pylxWriteState(const VelaSecurityDef& object, unsigned int version, VARIANT& out) {
  SecurityFields f;
  PylxStateAccess::take(*VelaImplAccess::impl(object), f);
  return write(f, version, out);
}
long pylxReadState(VelaSecurityDef& object, const VARIANT& in) {
  SecurityFields f;
  return read(in, f, [&](bool) { return PylxStateAccess::give(*VelaImplAccess::impl(object), f); });
}

long pylxWriteState(const VelaDirectoryAccess& object, unsigned int version, VARIANT& out) {
  AccessFields f;
  f.userId.text = textOf(object.getUserId());
  f.password.text = textOf(object.getPassword());
  return write(f, version, out);
}
long pylxReadState(VelaDirectoryAccess& object, const VARIANT& in) {
  AccessFields f;
  return read(in, f, [&](bool) {
    return object.setUserId(f.userId.text.c_str()) && object.setPassword(f.password.text.c_str());
  });
}

long pylxWriteState(const VelaILSData& object, unsigned int version, VARIANT& out) {
  const VelaImplILSData* impl = VelaImplAccess::impl(object);
  HandleFields f{impl ? impl->handle() : 0};
  return write(f, version, out);
}
long pylxReadState(VelaILSData& object, const VARIANT& in) {
  HandleFields f;
  return read(in, f, [&](bool) {
    VelaImplILSData* impl = VelaImplAccess::impl(object);
    if (impl) PylxStateAccess::setHandle(*impl, f.handle);
    return impl != nullptr;
  });
}

long pylxWriteState(const VelaLogInformation& object, unsigned int version, VARIANT& out) {
  const PYLLOGDATA* record = VelaImplAccess::impl(object)->record();
  LogFields f;
  f.severity = record->Severity;
  f.format = record->Format;
  f.text = textOf(record->pUserText);
  if (record->DataBuf.pBuffer && record->DataLen)
    f.data.assign(static_cast<const uint8_t*>(record->DataBuf.pBuffer),
                  static_cast<const uint8_t*>(record->DataBuf.pBuffer) + record->DataLen);
  return write(f, version, out);
}
long pylxReadState(VelaLogInformation& object, const VARIANT& in) {
  LogFields f;
  return read(in, f, [&](bool full) {
    if (!full) return true;
    object.setSeverity(static_cast<Vela::Severity>(f.severity));
    object.setFormat(f.format);
    bool ok = object.setUserText(f.text.empty() ? nullptr : f.text.c_str());
    if (!f.data.empty())
      ok = object.setUserData(f.data.data(), static_cast<int>(f.data.size())) && ok;
    return ok;
  });
}

// ---- options

long pylxWriteState(const VelaStoreOptions& object, unsigned int version, VARIANT& out) {
  OptionsFields f;
  PylxStateAccess::take(*VelaImplAccess::impl(object), f);
  return write(f, version, out);
}
long pylxReadState(VelaStoreOptions& object, const VARIANT& in) {
  OptionsFields f;
  return read(in, f, [&](bool full) {
    PylxStateAccess::give(*VelaImplAccess::impl(object), f, full);
    return true;
  });
}

long pylxWriteState(const VelaRetrieveOptions& object, unsigned int version, VARIANT& out) {
  GetOptionsFields f;
  PylxStateAccess::take(*VelaImplAccess::impl(object), f);
  return write(f, version, out);
}
long pylxReadState(VelaRetrieveOptions& object, const VARIANT& in) {
  GetOptionsFields f;
  return read(in, f, [&](bool full) {
    PylxStateAccess::give(*VelaImplAccess::impl(object), f, full);
    return true;
  });
}

long pylxWriteState(const VelaGetOptions& object, unsigned int version, VARIANT& out) {
  GetOnlyFields f;
  VelaImplGetOptions& impl = *VelaImplAccess::impl(object);
  PylxStateAccess::take(impl, f.get);
  f.signal = PylxStateAccess::signal(impl);
  PylxStateAccess::take(*VelaImplAccess::impl(PylxStateAccess::security(impl)), f.security);
  return write(f, version, out);
}
long pylxReadState(VelaGetOptions& object, const VARIANT& in) {
  GetOnlyFields f;
  return read(in, f, [&](bool full) {
    VelaImplGetOptions& impl = *VelaImplAccess::impl(object);
    PylxStateAccess::give(impl, f.get, full);
    if (!full) return true;
    PylxStateAccess::setSignal(impl, f.signal);
    return PylxStateAccess::give(*VelaImplAccess::impl(PylxStateAccess::security(impl)),
                                 f.security);
  });
}

long pylxWriteState(const VelaExceptionOptions& object, unsigned int version, VARIANT& out) {
  ExceptionOptionsFields f;
  const VelaImplExceptionOptions& impl = *VelaImplAccess::impl(object);
  PylxStateAccess::take(impl, f.common);
  f.service = PylxStateAccess::service(impl);
  return write(f, version, out);
}
long pylxReadState(VelaExceptionOptions& object, const VARIANT& in) {
  ExceptionOptionsFields f;
  return read(in, f, [&](bool full) {
    VelaImplExceptionOptions& impl = *VelaImplAccess::impl(object);
    PylxStateAccess::give(impl, f.common, full);
    impl.setServiceName(f.service.c_str());
    return true;
  });
}

long pylxWriteState(const VelaReportOptions& object, unsigned int version, VARIANT& out) {
  PylxStateAccess::ReportFields f;
  PylxStateAccess::take(*VelaImplAccess::impl(object), f);
  return write(f, version, out);
}
long pylxReadState(VelaReportOptions& object, const VARIANT& in) {
  PylxStateAccess::ReportFields f;
  return read(in, f, [&](bool full) {
    PylxStateAccess::give(*VelaImplAccess::impl(object), f, full);
    return true;
  });
}

PylxSubject::~PylxSubject() = default;
