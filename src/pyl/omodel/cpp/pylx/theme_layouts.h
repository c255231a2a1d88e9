// The states of the theme values as plain values: read (and checked) whole
// from a VARIANT, then applied to an object in one go.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "com/variant.h"
#include "pylo/vela_themes.h"

namespace pylx {

// The widest text field of the theme records, in bytes.
inline constexpr size_t kNameBytes = 132;

inline constexpr size_t kRouteElements = 9;
inline constexpr size_t kTrailerElements = 3;
inline constexpr size_t kServiceElements = 6;
inline constexpr size_t kWorkflowElements = 2;
inline constexpr size_t kThemeInfoElements = 5;

struct RouteState {
  int32_t type = 0;
  int32_t flags = 0;
  std::array<std::string, 7> texts;
  long read(const VARIANT& v);
  void apply(VelaRoute& route) const;
};

struct TrailerState {
  int32_t type = 0;
  int32_t method = 0;
  std::vector<uint8_t> bytes;
  long read(const VARIANT& v);
  void apply(VelaTrailer& trailer) const;
};

struct ServiceState {
  std::array<std::string, 6> texts;
  long read(const VARIANT& v);
  void apply(VelaWorkflowService& service) const;
};

struct EteState {
  std::vector<uint8_t> bytes;
  long read(const VARIANT& v);
  void apply(VelaEteInfo& ete) const;
};

struct WorkflowState {
  ServiceState service;
  std::vector<RouteState> routes;
  long read(const VARIANT& v);
  void apply(VelaWorkflow& workflow) const;
};

struct ThemeInfoState {
  WorkflowState workflow;
  EteState ete;
  std::vector<TrailerState> trailers;
  int32_t retryCount = 0;
  int32_t confirmFlags = 0;
  long read(const VARIANT& v);
  void apply(VelaThemeInfo& info) const;
};

// A list's VARIANT: VT_EMPTY or VT_NULL for none, else one element per item.
long readRouteList(const VARIANT& v, std::vector<RouteState>& routes);
long readTrailerList(const VARIANT& v, std::vector<TrailerState>& trailers);
void applyRouteList(VelaRouteList& list, const std::vector<RouteState>& routes);
void applyTrailerList(VelaTrailerList& list, const std::vector<TrailerState>& trailers);

}  // namespace pylx
