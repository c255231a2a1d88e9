#pragma once
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

namespace pyl {

// A set of addresses, read without a lock: every block check of every call
// asks it, while only allocation and release change it. Changes are made
// under a mutex into an open-addressed table. A table full of removed marks
// or outgrown is replaced; the old one is freed by a later change that sees
// no reader in the set (a reader counts itself before it takes the table).
class LiveAddresses {
 public:
  LiveAddresses();
  void add(const void* address);
  void remove(const void* address);
  bool contains(const void* address) const;

 private:
  struct Table {
    explicit Table(size_t slotCount);
    size_t mask;
    std::unique_ptr<std::atomic<uintptr_t>[]> slots;
  };

  void grow();

  std::mutex writers_;
  void freeRetired();

  std::unique_ptr<Table> table_;  // the live table, changed under writers_
  std::vector<std::unique_ptr<Table>> retired_;
  std::atomic<const Table*> live_;
  mutable std::atomic<uint32_t> readers_{0};
  size_t used_ = 0;  // live entries plus removed marks
  size_t count_ = 0;
};

}  // namespace pyl
