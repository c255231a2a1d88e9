// pylSubnetNetwork: the subnet map, a directed graph of the subnets the
// directory's bridges join. One node per subnet name (compared without
// case) and transport; one link per bridge and connected subnet, the first
// bridge between two subnets kept. FindRoute gives the route with the
// fewest bridges. The map carries the mutex, stamp and refresh time by
// which its owner decides when to rebuild it, and a reader/writer lock:
// searches run as readers, rebuilds as the writer.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "pylldci/routing/pyl_read_write_lock.h"
#include "pylldci/routing/pyl_time_stamp.h"
#include "pylldci_export.h"

class pylSubnetNode;

struct PYLLDCI_EXPORT pylSubnetLink {
  std::string bridge;
  pylSubnetNode* target = nullptr;  // belongs to the map
};

class PYLLDCI_EXPORT pylSubnetNode {
 public:
  pylSubnetNode(std::string name, int32_t transport)
      : name_(std::move(name)), transport_(transport) {}
  const std::string& name() const { return name_; }
  int32_t transport() const { return transport_; }
  bool is(const std::string& name, int32_t transport) const;
  // Adds a link through the bridge unless one to the target's subnet and
  // transport exists already. Always true.
  bool Connect(pylSubnetNode* target, const std::string& bridge);
  const std::vector<pylSubnetLink>& links() const { return links_; }

 private:
  std::string name_;
  int32_t transport_;
  std::vector<pylSubnetLink> links_;
};

// A route: the bridges in the order a message passes them. The names are
// the route's own copies, so a rebuild of the map cannot reach them.
struct PYLLDCI_EXPORT pylSubnetPath {
  std::vector<std::string> bridges;
};

class PYLLDCI_EXPORT pylSubnetNetwork {
 public:
  using Stamp = pylTimeStamp;

  pylSubnetNetwork() = default;
  pylSubnetNetwork(const pylSubnetNetwork&) = delete;
  pylSubnetNetwork& operator=(const pylSubnetNetwork&) = delete;

  pylSubnetNode* AddNode(const std::string& name, int32_t transport);
  pylSubnetNode* FindNode(const std::string& name, int32_t transport);
  // The route with the fewest bridges; null when a subnet is unknown, both
  // are the same node or no route exists.
  std::unique_ptr<pylSubnetPath> FindRoute(const std::string& source, int32_t sourceTransport,
                                           const std::string& target,
                                           int32_t targetTransport) const;
  void clear();
  bool isEmpty() const { return empty_; }
  // Stamps the map with the process clock.
  void touch();
  bool isStale() const;
  uint32_t getRefreshTime() const { return refreshTime_; }
  void setRefreshTime(uint32_t seconds) { refreshTime_ = seconds; }
  Stamp stamp() const { return stamp_; }
  int32_t lock();
  int32_t unlock();
  pylReadWriteLock& readWriteLock() { return rwLock_; }
  size_t nodeCount() const { return nodes_.size(); }

 private:
  std::recursive_mutex mutex_;
  Stamp stamp_;
  uint32_t refreshTime_ = 900;
  pylReadWriteLock rwLock_;
  bool empty_ = true;
  std::vector<std::unique_ptr<pylSubnetNode>> nodes_;
};
