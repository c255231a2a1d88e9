// The state vectors of the value classes: layout and the two directions.
// Elements are read as the types the layout names (the check is
// StateAccess's), never reinterpreted. A load is false when an element's
// value cannot be taken as it stands (a code page name the encoding cannot
// hold).
#pragma once

#include "frame/state_vector.h"
#include "zemphf/zem_date.h"
#include "zemphf/zem_duration.h"
#include "zemphf/zem_qname.h"
#include "zemutil/encoding.h"

namespace zemxhf {

struct DateState {
  using Value = ZemDateEx;
  static constexpr VARTYPE kTypes[] = {VT_INT, VT_INT, VT_INT, VT_INT,  VT_INT,  VT_INT,
                                       VT_INT, VT_INT, VT_INT, VT_UINT, VT_UINT, VT_INT};
  static const IID& iid();
  static void store(const Value& date, VARIANT* e);
  static bool load(Value& date, const VARIANT* e);
};

struct TimeZoneState {
  using Value = ZemTimeZone;
  static constexpr VARTYPE kTypes[] = {VT_UINT, VT_UINT, VT_INT};
  static const IID& iid();
  static void store(const Value& zone, VARIANT* e);
  static bool load(Value& zone, const VARIANT* e);
};

struct EncodingState {
  using Value = ZemEncoding;
  static constexpr VARTYPE kTypes[] = {VT_INT, VT_BSTR};
  static const IID& iid();
  static void store(const Value& encoding, VARIANT* e);
  static bool load(Value& encoding, const VARIANT* e);
};

struct QNameState {
  using Value = ZemQName;
  static constexpr VARTYPE kTypes[] = {VT_BSTR, VT_BSTR};
  static const IID& iid();
  static void store(const Value& name, VARIANT* e);
  static bool load(Value& name, const VARIANT* e);
};

struct DurationState {
  using Value = ZemDuration;
  static constexpr VARTYPE kTypes[] = {VT_UINT, VT_UINT, VT_UINT, VT_UINT, VT_UINT,
                                       VT_UINT, VT_UINT, VT_UINT, VT_BOOL};
  static const IID& iid();
  static void store(const Value& duration, VARIANT* e);
  static bool load(Value& duration, const VARIANT* e);
};

}  // namespace zemxhf
