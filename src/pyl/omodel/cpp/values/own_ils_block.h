// What an inline-service data object stored in the block it made itself.
// The messaging layer lets that block go with the thread's last
// connection, after which the object's handle names nothing; the object
// makes the block again from what it remembers, so its data do not go
// behind its back.
#pragma once

#include <cstdint>
#include <vector>

#include "values/kept_ils_data.h"

class VelaOwnILSBlock {
 public:
  // After a store the layer took: remembered under its key, replacing
  // what was there; no bytes (a clear) forget the key.
  void stored(uint32_t type, uint32_t method, const void* bytes, uint32_t size, uint32_t length);
  // The layer no longer holds the calling thread's block behind handle;
  // asked by a read of a key stored there, which records no error while
  // it does. False when nothing was stored.
  bool dropped(uint32_t handle) const;
  // A new block holding every entry remembered, its handle in handle (0
  // when none was). False, handle untouched, when the layer refused one
  // or something stored could not be remembered.
  bool remake(uint32_t& handle) const;
  // Remembers what kept holds instead; false when it holds nothing yet or
  // memory ran out.
  bool adopt(const VelaKeptILSData& kept);

 private:
  std::vector<VelaKeptILSData::Entry> m_entries;
  bool m_whole = true;
};
