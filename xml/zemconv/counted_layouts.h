// The laid-out documents of a map from a record whose counts decide its
// elements: one for each vector of counts met, made on first sight, up to
// a bound of layouts and of bytes. Threads that convert through the map
// find them without a lock; one is added under a lock and then neither
// changes nor goes while the set lives. Counts met when the set is full
// find nothing, and their records are written element by element.
#pragma once
#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

class VobFlatTemplate;

class ZemCountedLayouts {
 public:
  // The document of one vector of counts and the record item each of its
  // leaves shows; no document when the writer's target is not one a
  // layout writes, or the set's bytes would not hold it.
  struct Layout {
    std::vector<int64_t> counts;
    std::unique_ptr<const VobFlatTemplate> document;
    std::vector<uint32_t> leafItems;
  };
  static constexpr size_t kMostLayouts = 16;
  // What the layouts may hold together, their counts included.
  static constexpr size_t kMostBytes = 512 * 1024;

  ZemCountedLayouts();
  ~ZemCountedLayouts();
  ZemCountedLayouts(const ZemCountedLayouts&) = delete;
  ZemCountedLayouts& operator=(const ZemCountedLayouts&) = delete;

  // The layout of `counts`, or null when they were not met yet.
  const Layout* find(const std::vector<int64_t>& counts) const {
    return lookUp(counts, 0, used_.load(std::memory_order_acquire));
  }
  // The layout of `counts`, made by `make` (which sets the document and
  // its leaves' items) unless another thread added it first; null when
  // the set is full (of layouts, or of bytes for the counts).
  const Layout* add(const std::vector<int64_t>& counts, const std::function<void(Layout&)>& make);
  // How many layouts the set holds.
  size_t size() const { return used_.load(std::memory_order_acquire); }

 private:
  const Layout* lookUp(const std::vector<int64_t>& counts, size_t from, size_t to) const;

  // Slots below used_ are set and never change.
  std::array<std::unique_ptr<const Layout>, kMostLayouts> layouts_;
  std::atomic<size_t> used_{0};
  std::mutex adding_;
  // What the layouts hold, their counts included (under adding_).
  size_t bytes_ = 0;
  // No layout is added any more.
  std::atomic<bool> full_{false};
};
