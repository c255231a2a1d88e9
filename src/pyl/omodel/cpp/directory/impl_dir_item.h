// One directory entry: its DN, its pairs in order, the store condition and
// the item buffer of the messaging layer built from them last.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "frame/impl_shareable.h"
#include "pyl/pyl.h"
#include "pylo/vela_frame.h"

class VelaImplDirItem : public VelaImplShareable {
 public:
  // The COM server's state arrays read and restore every field.
  friend class PylxMessageAccess;
  VelaImplDirItem() = default;
  VelaImplDirItem(const VelaImplDirItem&) = delete;
  VelaImplDirItem& operator=(const VelaImplDirItem&) = delete;
  ~VelaImplDirItem() override;

  // Copies of the DN and pairs of an item buffer handed out by the
  // messaging layer; false when the buffer does not hold a whole item.
  bool fromBuffer(const PYLBUFFER& buffer);

  // False (nothing changed) for a null or empty DN.
  bool setDN(const char* dn);
  bool addAttribute(const char* name, const char* value);
  void setOption(Vela::StoreOption option) { m_option = option; }

  const char* getDN() const { return m_hasDn ? m_dn.c_str() : nullptr; }
  int getNumber() const { return static_cast<int>(m_pairs.size()); }
  Vela::StoreOption getOption() const { return m_option; }
  const char* name(int index) const;
  const char* value(int index) const;
  const char* value(const char* name, int n) const;
  // The item buffer, rebuilt when the item changed since; null when it
  // cannot be built.
  PYLBUFFER* asBuffer();
  void trace(VelaTraceStream& stream) const;

  // The block size for the DN and pairs, from base bytes.
  static uint32_t blockSize(uint32_t base, const char* dn,
                            const std::vector<std::pair<std::string, std::string>>& pairs);

 private:
  void dropBuffer();

  std::vector<std::pair<std::string, std::string>> m_pairs;
  Vela::StoreOption m_option = Vela::StoreAnyway;
  PYLBUFFER m_buffer{};
  std::string m_dn;
  bool m_hasDn = false;
  bool m_dirty = true;
  // The header, or the length of the buffer the item was read from.
  uint32_t m_base = 24;
};
