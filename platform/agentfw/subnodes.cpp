/*
 * Collects subnode registrations and withdrawals in a queue and applies them to a sorted list when
 * the agent asks for the send. The C functions at the end reach the one registry of the process
 * and turn its true into 0 and its false into 1. One mutex guards both lists, so a reader on
 * another thread sees a batch of changes whole or not at all.
 */
#include "subnodes.h"

#include <algorithm>
#include <cstring>
#include <optional>

#include "agentfw/avo.h"

namespace agentfw {
namespace {

std::optional<std::string> bounded(const char* text, size_t limit) {
  if (text == nullptr) return std::nullopt;
  // Looks at no more than limit + 1 bytes, so a text without a zero in that range is refused
  // instead of run through. With a limit of 16, a text of 16 bytes passes and one of 17 does not.
  const size_t length = strnlen(text, limit + 1);
  if (length > limit) return std::nullopt;
  return std::string(text, length);
}

}  // namespace

SubnodeRegistry& SubnodeRegistry::get() {
  static SubnodeRegistry* registry = new SubnodeRegistry;  // used by exit-time threads
  return *registry;
}

bool SubnodeRegistry::queueRegister(const char* name, const char* affinity, const char* product,
                                    const char* version) {
  auto n = bounded(name, kMaxSubnodeName);
  auto a = bounded(affinity, kMaxSubnodeAffinity);
  auto p = bounded(product, kMaxSubnodeProduct);
  auto v = bounded(version, kMaxSubnodeVersion);
  // A null text is refused in each place, an empty one only as the name.
  if (!n || n->empty() || !a || !p || !v) return false;
  std::lock_guard lock(mutex_);
  if (pending_.size() >= kMaxPendingSubnodes) return false;
  pending_.push_back({false, {std::move(*n), std::move(*a), std::move(*p), std::move(*v)}});
  return true;
}

bool SubnodeRegistry::queueDeregister(const char* name) {
  auto n = bounded(name, kMaxSubnodeName);
  if (!n || n->empty()) return false;
  std::lock_guard lock(mutex_);
  if (pending_.size() >= kMaxPendingSubnodes) return false;
  pending_.push_back({true, {std::move(*n), {}, {}, {}}});
  return true;
}

bool SubnodeRegistry::send() {
  std::lock_guard lock(mutex_);
  bool all = true;
  for (Change& change : pending_) {
    // The search needs the list sorted by name, and the place it finds is also where an insert
    // keeps that order.
    auto at = std::lower_bound(
        published_.begin(), published_.end(), change.subnode.name,
        [](const Subnode& subnode, const std::string& name) { return subnode.name < name; });
    const bool found = at != published_.end() && at->name == change.subnode.name;
    if (change.withdraw) {
      if (found) published_.erase(at);
    } else if (found) {
      *at = std::move(change.subnode);  // a second registration renews the first
    } else if (published_.size() < kMaxSubnodes) {
      published_.insert(at, std::move(change.subnode));
    } else {
      // A full list turns away new names only. Later changes still run, so a withdrawal further on
      // can make room for a registration after it.
      all = false;
    }
  }
  pending_.clear();
  return all;
}

std::vector<Subnode> SubnodeRegistry::list() {
  std::lock_guard lock(mutex_);
  return published_;
}

void SubnodeRegistry::resetForTesting() {
  std::lock_guard lock(mutex_);
  pending_.clear();
  published_.clear();
}

}  // namespace agentfw

extern "C" {

int AVO_Subnode_Register(const char* name, const char* affinity, const char* product,
                         const char* version) {
  return agentfw::SubnodeRegistry::get().queueRegister(name, affinity, product, version) ? 0 : 1;
}

int AVO_Subnode_Deregister(const char* name) {
  return agentfw::SubnodeRegistry::get().queueDeregister(name) ? 0 : 1;
}

int AVO_Subnode_SendRequest() { return agentfw::SubnodeRegistry::get().send() ? 0 : 1; }
}
