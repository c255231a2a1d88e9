// The parts of a route definition (pylRouteDef): empty (no parts, not
// valid) or set (all three parts).
#pragma once

#include <optional>
#include <string>

#include "pylldc/pyl_route_def.h"
#include "pylldci_export.h"

class PYLLDCI_EXPORT pylRouteDefImpl {
 public:
  // The attribute names under which entries keep the parts.
  static constexpr const char* m_scszSubnet = "subnet";
  static constexpr const char* m_scszNetworknameHi = "networknamehi";
  static constexpr const char* m_scszNetworknameLo = "networknamelo";

  pylRouteDefImpl() = default;
  pylRouteDefImpl(const char* low, const char* high, const char* subnet) {
    setQueue(low, high, subnet);
  }
  pylRouteDefImpl(const pylRouteDefImpl& other) { *this = other; }
  // Copies the parts (never the queue text); a source lacking a part
  // leaves the target empty.
  pylRouteDefImpl& operator=(const pylRouteDefImpl& other);

  bool isValid() const { return valid_; }
  // "low@high@subnet"; the empty text unless all parts are present. Valid
  // until the parts change.
  const char* getQueue();
  // Replaces the parts; false (and empty) when any is null.
  bool setQueue(const char* low, const char* high, const char* subnet);
  // The parts, null when absent; valid until the parts change.
  const char* getLow() const { return low_ ? low_->c_str() : nullptr; }
  const char* getHi() const { return high_ ? high_->c_str() : nullptr; }
  const char* getSubnet() const { return subnet_ ? subnet_->c_str() : nullptr; }
  // The subnet equals subnet ignoring case; false when either is missing.
  bool matchesSubnet(const char* subnet) const;

 private:
  static constexpr char m_sccDelimiter = '@';
  void clear();

  bool valid_ = false;
  std::optional<std::string> low_;
  std::optional<std::string> high_;
  std::optional<std::string> subnet_;
  std::optional<std::string> queue_;
};
