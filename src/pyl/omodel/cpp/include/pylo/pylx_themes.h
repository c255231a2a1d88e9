// The theme values as VARIANTs, for the COM server: each Pylx class is its
// Vela class plus save (its state into an empty VARIANT the caller then
// owns) and load (the state back from a VARIANT that stays the caller's).
// Records and containers are vectors of VARIANTs (lower bound 0 when
// saved), a container nesting its parts' VARIANTs; lists are VT_EMPTY when
// empty; the end-to-end information is its bytes. Both return an HRESULT.
//
// load checks the whole VARIANT (element count and every element's type)
// before it changes anything: a refused state leaves the object as it was.
//
// getHandle gives a route's or trailer's 32-bit id in the process-wide
// handle table: the same for every object sharing that route, never an
// address; removeHandle of a list removes the node with that id.
#pragma once

#include <cstddef>
#include <string>

#include "com/variant.h"
#include "pylo/vela_theme.h"
#include "pylo/vela_themes.h"

#define PYLX_THEME_VALUE(Class, Base)             \
  Class() = default;                              \
  Class(const Class& other) = default;            \
  Class(const Base& other) : Base(other) {}       \
  Class& operator=(const Class& other) = default; \
  Class& operator=(const Base& other) {           \
    Base::operator=(other);                       \
    return *this;                                 \
  }                                               \
  ~Class() override;                              \
  long save(VARIANT& v) const;                    \
  long load(VARIANT& v);

class PYLO_EXPORT PylxRoute : public VelaRoute {
 public:
  PYLX_THEME_VALUE(PylxRoute, VelaRoute)
  long getHandle() const;
};

class PYLO_EXPORT PylxTrailer : public VelaTrailer {
 public:
  PYLX_THEME_VALUE(PylxTrailer, VelaTrailer)
  long getHandle() const;
};

class PYLO_EXPORT PylxWorkflowService : public VelaWorkflowService {
 public:
  PYLX_THEME_VALUE(PylxWorkflowService, VelaWorkflowService)
};

class PYLO_EXPORT PylxRouteList : public VelaRouteList {
 public:
  PYLX_THEME_VALUE(PylxRouteList, VelaRouteList)
  // False for 0 and when no node has that id.
  bool removeHandle(long handle);
};

class PYLO_EXPORT PylxTrailerList : public VelaTrailerList {
 public:
  PYLX_THEME_VALUE(PylxTrailerList, VelaTrailerList)
  bool removeHandle(long handle);
};

class PYLO_EXPORT PylxWorkflow : public VelaWorkflow {
 public:
  PYLX_THEME_VALUE(PylxWorkflow, VelaWorkflow)
};

class PYLO_EXPORT PylxEteInfo : public VelaEteInfo {
 public:
  PYLX_THEME_VALUE(PylxEteInfo, VelaEteInfo)
  // The bytes, null and 0 when there are none.
  const void* getData(unsigned long& length) const;
};

class PYLO_EXPORT PylxThemeInfo : public VelaThemeInfo {
 public:
  PYLX_THEME_VALUE(PylxThemeInfo, VelaThemeInfo)
};

#undef PYLX_THEME_VALUE

// A theme made from the handle value a COM client holds as a 32-bit number.
class PYLO_EXPORT PylxTheme : public VelaTheme {
 public:
  explicit PylxTheme(long handle) : VelaTheme(static_cast<uint32_t>(handle)) {}
  PylxTheme(const PylxTheme& other) = default;
  PylxTheme& operator=(const PylxTheme& other) = default;
  ~PylxTheme() override;
};

// A BSTR as UTF-8 cut to at most maxBytes bytes on a character boundary (the
// theme fields' rule); a null BSTR is the empty text and NULs that end it
// are dropped. False when the BSTR holds a lone surrogate or a NUL before
// other characters.
PYLO_EXPORT bool pylxTextFromBstr(BSTR text, size_t maxBytes, std::string& out);

// Whether array really holds elements of type vt, each elementSize bytes
// (a VARIANT's type may claim another element type than its array has).
PYLO_EXPORT bool pylxArrayHolds(SAFEARRAY* array, VARTYPE vt, size_t elementSize);
