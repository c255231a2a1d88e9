// Inline-service data: the options record of pylSetILSData and
// pylGetILSData, the handle the messaging layer gave, the session it came
// from (held with a reference) and a copy of the last data got. The
// library's block of those data goes with the thread's last connection, so
// it is handed back at once and the caller gets the copy. A handle the
// object's own first set made is the object's: it is closed with the
// object, which options, messages and sessions given it hold a reference on.
// Data that came with a message are read from the message's kept copy once
// its connection ended. A block the object made and the layer let go with
// the thread's last connection is made again from what the object stored.
// Data read from a kept copy go to a call in a block made from the copy:
// the one they came in may be closed.
#pragma once

#include <cstdint>
#include <thread>

#include "frame/impl_shareable.h"
#include "pyl/pyl_records.h"
#include "pylo/vela_frame.h"
#include "values/kept_ils_data.h"
#include "values/own_ils_block.h"
#include "values/remade_ils_block.h"

class VelaImplILSData : public VelaImplShareable {
 public:
  // The COM server's state arrays read and restore every field.
  friend class PylxStateAccess;
  VelaImplILSData() { reset(0); }
  VelaImplILSData(uint32_t handle, VelaImplShareable* context, uint32_t connection,
                  VelaKeptILSData* kept = nullptr);
  VelaImplILSData(const VelaImplILSData&) = delete;
  VelaImplILSData& operator=(const VelaImplILSData&) = delete;
  ~VelaImplILSData() override;

  bool setBuffer(void* buffer, int length, int method, Vela::ILSType type);
  const void* getBuffer(int& length, int method, Vela::ILSType type);
  const void* getNextBuffer(int& length, int& method, Vela::ILSType& type);
  void setReplace(bool replace) { m_record.Options = replace ? PYLIOPT_REPLACE : 0; }
  uint32_t handle() const { return m_handle; }
  // The handle to give a call: the object's own block is made again first
  // when the layer let it go (asked by a keyed read, after which a walk of
  // getNextBuffer starts again at the first entry, as after any); for
  // kept data, a block of the calling thread's holding them.
  uint32_t handleForCall();
  void trace(VelaTraceStream& stream) const;

 private:
  void reset(uint32_t options);
  void dropCopy();
  const void* fetch(int& length);
  // From the kept copy: what fetch gives from the layer's block.
  bool fetchKept(uint32_t& size);
  bool takeCopy(const void* bytes, uint32_t size);
  // After a call the layer refused: true when the refusal was of the
  // object's own block, let go, and a new one now holds what it stored.
  bool remadeAfterRefusal();
  bool remakeOwnBlock();

  PYLILSOPT m_record{};
  uint32_t m_handle = 0;
  VelaImplShareable* m_context = nullptr;
  uint32_t m_connection = 0;
  uint8_t* m_copy = nullptr;
  bool m_owned = false;
  // The core lists a handle for the thread that made it only.
  std::thread::id m_maker;
  VelaSharedRef<VelaKeptILSData> m_kept;
  VelaOwnILSBlock m_own;
  VelaRemadeILSBlock m_remade;
};
