// What messages and inline-service data know of the session that received
// them: it is shared, and it has a connection handle (0 once disconnected).
// A library buffer goes back only while that handle is the one it came on.
#pragma once

#include <cstdint>
#include <mutex>
#include <vector>

#include "frame/impl_shareable.h"
#include "pyl/pyl_records.h"

// Something that may hold data the library allocated on the session's
// connection. Ending the connection frees those data, so the session asks
// each holder to take copies of its own first.
class VelaImplConnectionData {
 public:
  // Not a virtual call: a holder may be listed while its derived parts are
  // still being built or already destroyed on another thread, when its
  // vptr is being rewritten. The keeper touches only what is alive until
  // the holder leaves the list.
  // A keeper gives false when memory ran out: the holder then still holds
  // the library's data.
  using Keeper = bool (*)(VelaImplConnectionData& holder);
  // A dropper lets go of the library's data a keeper could not copy, when
  // the connection ends whatever: they must not be read once freed.
  using Dropper = void (*)(VelaImplConnectionData& holder);
  VelaImplConnectionData(Keeper keep, Dropper drop) : m_keep(keep), m_drop(drop) {}

 protected:
  ~VelaImplConnectionData() = default;

 private:
  friend class VelaImplConnectionOwner;
  const Keeper m_keep;
  const Dropper m_drop;
  VelaImplConnectionData* m_previousHolder = nullptr;
  VelaImplConnectionData* m_nextHolder = nullptr;
  bool m_listed = false;
};

class VelaImplConnectionOwner : public VelaImplShareable {
 public:
  virtual uint32_t connectionHandle() const = 0;

  // A holder is listed while it holds the session; a message may be let go
  // on another thread than the session's, hence the lock.
  void enlist(VelaImplConnectionData& holder);
  void delist(VelaImplConnectionData& holder);

  // A library buffer of the connection let go on another thread. The layer
  // frees a buffer only on the thread it gave it on, so the session frees
  // it at its next get there: a server handing its messages to workers
  // keeps no more buffers than messages it has out. One of a connection no
  // longer the session's went with that connection and is forgotten.
  void handBack(uint32_t connection, const PYLBUFFER& buffer);
  // The same from a keeper, which runs under the list's lock already.
  void handBackWhileKeeping(uint32_t connection, const PYLBUFFER& buffer);

 protected:
  // Before the connection ends: every listed holder keeps copies. False
  // when one could not, whose data then live only while the connection does.
  bool keepHoldersData();
  // The connection ends although a holder could not keep copies: each lets
  // go of the library's data it still holds.
  void dropHoldersData();

  // On the connection's own thread: frees what was handed back on it.
  void freeHandedBack();
  // Once the connection ended: what was handed back went with it.
  void forgetHandedBack();

 private:
  struct HandedBack {
    uint32_t connection;
    PYLBUFFER buffer;
  };
  // Both under m_holdersLock.
  std::mutex m_holdersLock;
  VelaImplConnectionData* m_firstHolder = nullptr;
  std::vector<HandedBack> m_handedBack;
};
