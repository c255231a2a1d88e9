// Inline-service data that came with a message, copied out of the
// messaging layer's block before the message's connection ends: the layer
// frees its blocks with the thread's last connection. The message, its
// copies and every data object made from them share one; until it is
// filled they read the layer's block. A block the layer made for the one
// message is closed when the copy is taken or the last of them goes, so a
// long-lived connection does not gather one per message.
#pragma once

#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

#include "frame/impl_shareable.h"

class VelaKeptILSData : public VelaImplShareable {
 public:
  struct Entry {
    uint32_t type = 0;
    uint32_t method = 0;
    std::vector<uint8_t> bytes;  // what the layer held
    uint32_t length = 0;         // the data length stored with them
  };

  // A new one, or none without memory; one given an owned handle closes
  // that block of the calling thread's (on that thread only: elsewhere the
  // layer refuses, and would overwrite that thread's last error).
  static VelaSharedRef<VelaKeptILSData> make(uint32_t owned = 0);
  ~VelaKeptILSData() override;
  // The owned block is not to be closed after all.
  void disown();

  // Copies every entry of the block behind handle, which must be the
  // calling thread's. False only when memory ran out (nothing is kept
  // then); once kept, later calls do nothing.
  bool keep(uint32_t handle);
  bool kept() const;
  // A copy of what was kept; false before it was, or when memory ran out.
  bool entries(std::vector<Entry>& out) const;
  // keep into `kept`, made first when it has none (memory ran out when it
  // was to be made); false only when memory ran out.
  static bool keepInto(VelaSharedRef<VelaKeptILSData>& kept, uint32_t handle);

  // A message's short state carries the handle of its block as a number:
  // named under it, the message's copy is found by a reader of that state
  // in this process while something still holds the copy (the latest
  // named under a handle wins).
  static void name(uint32_t handle, VelaKeptILSData& kept);
  // The copy named under handle, or none.
  static VelaSharedRef<VelaKeptILSData> named(uint32_t handle);

  // As the layer reads its block: the entry of the key, or with next the
  // one after the last read (the first after a failed or keyed read),
  // copied into entry; false when there is none.
  bool read(bool next, uint32_t type, uint32_t method, Entry& entry);

 private:
  void closeOwned();

  mutable std::mutex m_lock;
  uint32_t m_owned = 0;
  std::thread::id m_maker;
  bool m_kept = false;
  std::vector<Entry> m_entries;
  size_t m_cursor = 0;  // entries a next read walked past
  uint32_t m_name = 0;  // the handle it is named under; the table's lock
};
