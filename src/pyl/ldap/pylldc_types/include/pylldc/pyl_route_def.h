// pylRouteDef: the queue at which a program of the messaging system
// receives (low network name, high network name and subnet, written as the
// queue text "low@high@subnet"). A value: each object owns its parts.
#pragma once

#include <memory>

#include "pylldc/pyl_dir_export.h"

class pylRouteDefImpl;

class PYLDIR_EXPORT pylRouteDef {
 public:
  pylRouteDef();
  pylRouteDef(const char* low, const char* high, const char* subnet);
  pylRouteDef(const pylRouteDef& other);
  // Copies the parts; a source lacking a part leaves this one empty.
  pylRouteDef& operator=(const pylRouteDef& other);
  ~pylRouteDef();

  // All three parts are set.
  bool isValid() const;
  // "low@high@subnet", or the empty text unless all parts are set; valid
  // until the parts change.
  const char* getQueue();
  // Replaces the parts; false (and empty) when any is null.
  bool setQueue(const char* low, const char* high, const char* subnet);
  // The parts, null when absent; valid until the parts change.
  const char* getLow() const;
  const char* getHi() const;
  const char* getSubnet() const;
  // The subnet equals subnet ignoring case; false when either is missing.
  bool matchesSubnet(const char* subnet) const;

 private:
  std::unique_ptr<pylRouteDefImpl> impl_;
};
