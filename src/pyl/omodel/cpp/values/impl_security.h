// A security definition: typed buffers in order and the joined record the
// messaging layer reads ("OZSD" header, then per buffer an "OZSH" header and
// its bytes padded to 4). A definition another one was copied into is
// cloned: it holds that joined record and refuses new buffers. The bytes
// may be secrets: they are never traced and are cleared when dropped.
#pragma once

#include <cstdint>
#include <vector>

#include "frame/impl_shareable.h"
#include "pyl/pyl_records.h"
#include "pylo/vela_frame.h"

class VelaImplSecurity : public VelaImplShareable {
 public:
  // The COM server's state arrays read and restore every field.
  friend class PylxStateAccess;
  VelaImplSecurity() = default;
  VelaImplSecurity(const VelaImplSecurity&) = delete;
  VelaImplSecurity& operator=(const VelaImplSecurity&) = delete;
  ~VelaImplSecurity() override;

  // False when cloned, for a negative length or null data with a length,
  // or when memory runs out.
  bool setBuffer(int type, const void* data, int length);
  void clear();
  // The joined record, built afresh when not cloned; null without buffers.
  operator PYLSECDEF*();
  // Makes target cloned with its own copy of this definition's record.
  bool populate(VelaImplSecurity& target);
  uint32_t total() const { return m_total; }
  void trace(VelaTraceStream& stream) const;

 private:
  struct Item {
    int32_t type;
    std::vector<uint8_t> data;
  };
  bool build();
  void dropRecord();

  std::vector<Item> m_items;
  uint8_t* m_pSecDef = nullptr;
  uint32_t m_total = 0;
  bool m_cloned = false;
};
