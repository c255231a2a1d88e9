// The records of the state arrays that several classes share, the one
// class that reaches the implementations' fields for them, and the write
// and read steps every class's functions take.
#pragma once

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include "frame/impl_access.h"
#include "options/impl_options.h"
#include "pylx/state_stream.h"
#include "values/impl_ils_data.h"
#include "values/impl_security.h"
#include "values/impl_small_values.h"

namespace pylx {

inline constexpr size_t kProfileBytes = 132;
inline constexpr size_t kSubjectBytes = 500;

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

inline std::string textOf(const char* text) { return text ? text : ""; }

inline std::vector<uint8_t> idBytes(const VelaMsgId& id) {
  const auto* bytes = static_cast<const uint8_t*>(static_cast<const void*>(id));
  return {bytes, bytes + VelaMsgId::kLength};
}

inline VelaMsgId idOf(const std::vector<uint8_t>& bytes) {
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

}  // namespace pylx

// Reaches the fields of the implementations the records stand for.
class PylxStateAccess {
 public:
  static pylx::SyncFields take(const VelaImplSyncpoint& sync) {
    return {static_cast<uint32_t>(sync.m_type), reinterpret_cast<uintptr_t>(sync.m_context)};
  }
  static void give(VelaImplSyncpoint& sync, const pylx::SyncFields& f) {
    sync.m_type = static_cast<int32_t>(f.type);
    sync.m_context = reinterpret_cast<void*>(static_cast<uintptr_t>(f.context));
  }

  static void take(const VelaImplOptions& o, pylx::OptionsFields& f) {
    f.theme = static_cast<uint32_t>(static_cast<unsigned long>(o.m_theme));
    f.api = o.m_apiProfile;
    f.error = o.m_errorProfile;
    f.options = o.m_options;
    f.ils = o.m_ilsOutgoing;
    f.status = o.m_status;
    f.sync = take(o.m_syncpoint);
  }
  static void give(VelaImplOptions& o, const pylx::OptionsFields& f, bool full) {
    o.setTheme(f.theme);
    if (!full) return;
    o.setApiProfile(f.api.c_str());
    o.setErrorProfile(f.error.c_str());
    o.m_options = f.options;
    if (f.ils != o.m_ilsOutgoing) {
      // Data that came in the block behind it go to the call from their
      // copy; other handles go as they are.
      VelaSharedRef<VelaImplILSData> named = namedData(f.ils);
      if (named.get()) o.m_ilsHeld = named;
      o.m_ilsOfHeld = named.get() != nullptr;
    }
    o.m_ilsOutgoing = f.ils;
    o.m_status = f.status;
    give(o.m_syncpoint, f.sync);
  }

  static void take(const VelaImplCommonGetOptions& o, pylx::GetOptionsFields& f) {
    take(static_cast<const VelaImplOptions&>(o), f.common);
    f.wait = static_cast<uint32_t>(o.m_waitTimeout);
    f.style = o.m_subjectStyle;
    f.msgId = pylx::idBytes(o.m_msgId);
    f.correlId = pylx::idBytes(o.m_correlId);
  }
  static void give(VelaImplCommonGetOptions& o, const pylx::GetOptionsFields& f, bool full) {
    give(static_cast<VelaImplOptions&>(o), f.common, full);
    o.m_waitTimeout = static_cast<int32_t>(f.wait);
    o.m_subjectStyle = f.style;
    o.m_msgId = pylx::idOf(f.msgId);
    o.m_correlId = pylx::idOf(f.correlId);
  }

  static uint32_t signal(const VelaImplGetOptions& o) { return o.m_signal; }
  static void setSignal(VelaImplGetOptions& o, uint32_t value) { o.m_signal = value; }
  static VelaSecurityDef& security(VelaImplGetOptions& o) { return o.m_security; }

  static std::string service(const VelaImplExceptionOptions& o) { return o.m_service; }

  struct ReportFields {
    std::string error;
    uint32_t defaults = 0, disabled = 0, theme = 0;
    pylx::SyncFields sync;
    void visit(pylx::StateStream& s) {
      if (!s.full()) return;
      s.text(error, pylx::kProfileBytes);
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

  static void take(const VelaImplSecurity& d, pylx::SecurityFields& f) {
    f.whole = d.m_cloned;
    if (f.whole) {
      if (d.m_pSecDef) f.joined.assign(d.m_pSecDef, d.m_pSecDef + d.m_total);
      return;
    }
    for (const auto& item : d.m_items) f.items.emplace_back(item.type, item.data);
  }
  // A whole definition comes back cloned with its joined record.
  static bool give(VelaImplSecurity& d, const pylx::SecurityFields& f) {
    d.clear();
    if (!f.whole) {
      for (const auto& item : f.items)
        if (!d.setBuffer(item.first, item.second.data(), static_cast<int>(item.second.size())))
          return false;
      return true;
    }
    d.m_cloned = true;
    if (f.joined.empty()) return true;
    // The definition frees its record with free().
    d.m_pSecDef = static_cast<uint8_t*>(std::malloc(f.joined.size()));
    if (!d.m_pSecDef) return false;
    std::memcpy(d.m_pSecDef, f.joined.data(), f.joined.size());
    d.m_total = static_cast<uint32_t>(f.joined.size());
    return true;
  }

  // A restored handle is not the object's to close; the copy kept of data
  // that came in its block is shared, named under it by the writer.
  static void setHandle(VelaImplILSData& data, uint32_t handle) {
    data.m_handle = handle;
    data.m_owned = false;
    data.m_kept = VelaKeptILSData::named(handle);
    data.m_remade.forget();
  }
  // An array carries the handle alone: the block behind it may go before
  // the reader's call, so the kept copy is named under it.
  static void nameKept(const VelaImplILSData& data) {
    if (!data.m_owned && data.m_handle != 0 && data.m_kept.get())
      VelaKeptILSData::name(data.m_handle, *data.m_kept.get());
  }
  // Data objects reading the copy named under handle; none without one.
  static VelaSharedRef<VelaImplILSData> namedData(uint32_t handle) {
    VelaSharedRef<VelaKeptILSData> kept = VelaKeptILSData::named(handle);
    if (!kept.get()) return {};
    auto* made = new (std::nothrow) VelaImplILSData(handle, nullptr, 0, kept.get());
    VelaSharedRef<VelaImplILSData> data(made);
    VelaImplShareable::release(made);
    return data;
  }
};

namespace pylx {

// Writes the record's content in the given version.
template <class Fields>
long writeFields(Fields& fields, unsigned int version, VARIANT& out) {
  if (version > 2) return E_INVALIDARG;
  return pylx::writeState(version, out, [&](StateStream& s) { fields.visit(s); });
}

// Reads into fields, then gives them to apply(fields, full) on success.
template <class Fields, class Apply>
long readFields(const VARIANT& in, Fields& fields, Apply&& apply) {
  bool full = true;
  HRESULT hr = pylx::readState(in, [&](StateStream& s) {
    full = s.full();
    fields.visit(s);
  });
  if (FAILED(hr)) return hr;
  return apply(full) ? S_OK : E_OUTOFMEMORY;
}

// The state of from read into into as if through an array, then given to
// apply(full) on success.
template <class Fields, class Apply>
long copyFields(Fields& from, unsigned int version, Fields& into, Apply&& apply) {
  if (version > 2) return E_INVALIDARG;
  bool full = true;
  HRESULT hr = pylx::copyState(
      version, [&](StateStream& s) { from.visit(s); },
      [&](StateStream& s) {
        full = s.full();
        into.visit(s);
      });
  if (FAILED(hr)) return hr;
  return apply(full) ? S_OK : E_OUTOFMEMORY;
}

}  // namespace pylx
