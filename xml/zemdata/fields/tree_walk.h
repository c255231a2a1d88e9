// A walk over the fields of one field tree that costs no stack
// per level: a call made for the same tree while a walk runs on the thread
// queues its item for that walk instead of recursing, so a deep chain of
// child fields is marked or destroyed in a loop.
#pragma once
#include <utility>
#include <vector>

#include "zemdata/xml_field.h"

template <typename Item>
class ZemDcTreeWalk {
 public:
  ZemDcTreeWalk(const ZemDcTreeWalk&) = delete;
  ZemDcTreeWalk& operator=(const ZemDcTreeWalk&) = delete;

  // Runs step on the item and on every item that the steps queue for the
  // same tree; a walk of another tree started meanwhile runs on its own.
  template <typename Step>
  static void run(const ZemDcXmlField* root, Item item, Step step) {
    if (current_ && current_->root_ == root) {
      current_->pending_.push_back(item);
      return;
    }
    ZemDcTreeWalk walk(root);
    // The first item runs straight away: most walks queue nothing, and then
    // the queue allocates nothing.
    step(item);
    while (!walk.pending_.empty()) {
      Item next = walk.pending_.back();
      walk.pending_.pop_back();
      step(next);
    }
  }

 private:
  explicit ZemDcTreeWalk(const ZemDcXmlField* root)
      : root_(root), outer_(std::exchange(current_, this)) {}
  ~ZemDcTreeWalk() { current_ = outer_; }

  static inline thread_local ZemDcTreeWalk* current_ = nullptr;
  const ZemDcXmlField* root_;
  ZemDcTreeWalk* outer_;
  std::vector<Item> pending_;
};
