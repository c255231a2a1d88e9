// A block of the messaging layer's holding the entries of a kept copy of
// inline-service data, for the calls given the data once the block they
// came in went (closed when the copy was taken, or with the message that
// brought them). The layer takes a call's data from a block of the calling
// thread only, and lets that go with the thread's last connection: the
// block is made again then, or on another thread.
#pragma once

#include <cstdint>
#include <thread>

#include "values/kept_ils_data.h"
#include "values/own_ils_block.h"

class VelaRemadeILSBlock {
 public:
  VelaRemadeILSBlock() = default;
  VelaRemadeILSBlock(const VelaRemadeILSBlock&) = delete;
  VelaRemadeILSBlock& operator=(const VelaRemadeILSBlock&) = delete;
  // Closed on the thread that made it; elsewhere the layer refuses, and
  // keeps it until that thread's end.
  ~VelaRemadeILSBlock();

  // The handle of a block of the calling thread's holding what kept holds
  // (0 when that is nothing). False when the block could not be made.
  bool handleFor(const VelaKeptILSData& kept, uint32_t& handle);
  // For another copy: the block goes (on its thread) and is made again.
  void forget();

 private:
  VelaOwnILSBlock m_entries;
  bool m_filled = false;
  uint32_t m_handle = 0;
  std::thread::id m_maker;
};
