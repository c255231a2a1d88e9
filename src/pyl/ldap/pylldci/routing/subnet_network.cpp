// The subnet map and its breadth-first route search.

#include <deque>
#include <set>

#include "oslayer/ascii_text.h"
#include "pylldci/routing/pyl_subnet_network.h"

bool pylSubnetNode::is(const std::string& name, int32_t transport) const {
  return transport_ == transport && osl::asciiCaseCompare(name_.c_str(), name.c_str()) == 0;
}

bool pylSubnetNode::Connect(pylSubnetNode* target, const std::string& bridge) {
  for (const pylSubnetLink& link : links_) {
    if (link.target->is(target->name(), target->transport())) return true;
  }
  links_.push_back({bridge, target});
  return true;
}

pylSubnetNode* pylSubnetNetwork::AddNode(const std::string& name, int32_t transport) {
  empty_ = false;
  nodes_.push_back(std::make_unique<pylSubnetNode>(name, transport));
  return nodes_.back().get();
}

pylSubnetNode* pylSubnetNetwork::FindNode(const std::string& name, int32_t transport) {
  for (const auto& node : nodes_) {
    if (node->is(name, transport)) return node.get();
  }
  return nullptr;
}

std::unique_ptr<pylSubnetPath> pylSubnetNetwork::FindRoute(const std::string& source,
                                                           int32_t sourceTransport,
                                                           const std::string& target,
                                                           int32_t targetTransport) const {
  const pylSubnetNode* from = nullptr;
  const pylSubnetNode* to = nullptr;
  for (const auto& node : nodes_) {
    if (!from && node->is(source, sourceTransport)) from = node.get();
    if (!to && node->is(target, targetTransport)) to = node.get();
    if (from && to) break;
  }
  if (!from || !to || from == to) return nullptr;

  struct Path {
    std::vector<const pylSubnetLink*> links;
    const pylSubnetNode* end;
  };
  std::deque<Path> queue{{{}, from}};
  std::set<const pylSubnetNode*> expanded;
  while (!queue.empty()) {
    Path path = std::move(queue.front());
    queue.pop_front();
    expanded.insert(path.end);
    for (const pylSubnetLink& link : path.end->links()) {
      if (link.target == to) {
        auto route = std::make_unique<pylSubnetPath>();
        for (const pylSubnetLink* step : path.links) route->bridges.push_back(step->bridge);
        route->bridges.push_back(link.bridge);
        return route;
      }
      bool waiting = false;
      for (const Path& queued : queue) waiting = waiting || queued.end == link.target;
      if (expanded.count(link.target) || waiting) continue;
      Path longer = path;
      longer.links.push_back(&link);
      longer.end = link.target;
      queue.push_back(std::move(longer));
    }
  }
  return nullptr;
}

void pylSubnetNetwork::clear() {
  nodes_.clear();
  empty_ = true;
}

void pylSubnetNetwork::touch() { stamp_ = pylNow(); }

bool pylSubnetNetwork::isStale() const {
  return pylElapsed(stamp_, pylNow()).seconds >= refreshTime_;
}

int32_t pylSubnetNetwork::lock() {
  mutex_.lock();
  return 0;
}

int32_t pylSubnetNetwork::unlock() {
  mutex_.unlock();
  return 0;
}
