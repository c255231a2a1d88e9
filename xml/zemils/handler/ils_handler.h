// The handler frame both XML exits are built on (compiled into each exit):
// the per-thread handler and its blocks, the per-init handle context, the
// exit's process repository, the first route of a workflow, the exit
// functions of the descriptor and the guard that turns every error into a
// recorded error and the answer 0.
#pragma once

#include <cstdint>
#include <string>

#include "pyl/pyl_exit.h"
#include "pyl/pyl_service_exit.h"
#include "vobcore/id.h"
#include "zemils/ils_cache.h"
#include "zemils/ils_helper.h"

class VobRepository;
class ZemDataBuffer;

// What an init record tells of the application (routing exit: 0 and "").
struct ZemIlsHandleCtx {
  int32_t appType = 0;
  std::string appName;
};

// The first route of a workflow, read from any of its layouts.
struct ZemIlsRoute {
  int32_t type = 0;
  std::string element;    // the client name of a client route
  std::string component;  // the target component
  uint32_t flags = 0;
};
// False when there is no workflow or it has no route.
bool zemIlsFirstRoute(const void* workflow, ZemIlsRoute& route);

// Lends the storage to the buffer for one conversion, with the default
// encoding, as a fresh buffer over it would be.
void zemIlsLend(ZemDataBuffer& buffer, char* data, uint32_t length, uint32_t size);

// The exit library's repository, made on first use; a failure to make it
// is raised again at every later use.
VobRepository& zemIlsProcessRepository();

class ZemIlsHandler {
 public:
  ZemIlsHandler();
  virtual ~ZemIlsHandler();
  virtual int32_t outBound(const ZemIlsHelper& helper, PYLSERVSEND& send,
                           const ZemIlsAction& action) = 0;
  virtual int32_t inBound(const ZemIlsHelper& helper, PYLSERVRCVE& receive,
                          const ZemIlsAction& action) = 0;
  virtual int32_t handleTerm(const ZemIlsHelper& helper, uint32_t flags);

  // Frees the replacement descriptor and the output buffer.
  void freeBlocks(const ZemIlsHelper& helper);
  // Renames the message format through the replacement descriptor
  // (actions 0x40000 and 0x400000); false when it cannot be allocated.
  bool setNewMsgFormat(const ZemIlsHelper& helper, const ZemIlsAction& action, const char* newName);
  // Points output at the output buffer (allocated with 8192 bytes when
  // there is none); false when it cannot be allocated.
  bool prepareOutput(const ZemIlsHelper& helper, ZemDataBuffer& output);
  // Keeps the conversion's result in the output buffer; false when a
  // larger one cannot be allocated.
  bool keepOutput(const ZemIlsHelper& helper, const ZemDataBuffer& output);
  char* outputBuffer() const { return output_; }
  uint32_t outputSize() const { return outputSize_; }

 private:
  char* output_ = nullptr;
  uint32_t outputSize_ = 0;
  PYLMSG_3* replacement_ = nullptr;
};

// The base of both exits' handlers: the routing trailer's buffer and the
// process's decision cache.
class ZemIlsDest : public ZemIlsHandler {
 public:
  ~ZemIlsDest() override;
  int32_t handleTerm(const ZemIlsHelper& helper, uint32_t flags) override;

 protected:
  ZemIlsCache& cache();
  // getMap for the target with the exit's repository.
  ZemIlsCache::Action decide(const ZemIlsHelper& helper, const PYLMSG_3& message,
                             ZemIlsCacheKey::RouteType routeType, const std::string& name,
                             VobId& mapId, std::string& targetFormat);
  // Writes the routing trailer into the handler's buffer and hands it over
  // (actions 0x40 and 0x400); false when the buffer cannot be allocated;
  // names too long for the trailer raise 20312.
  bool putTrailer(const ZemIlsHelper& helper, const ZemIlsAction& action, const VobId& mapId,
                  const std::string& targetFormat);

 private:
  uint32_t trailerLength_ = 0;
  char* trailer_ = nullptr;
  ZemIlsCache* cache_ = nullptr;
  // This thread's last decision.
  ZemIlsCache::Recent recent_;
  // The names of the last trailer and their texts in it.
  bool named_ = false;
  VobId namedMap_;
  std::string namedFormat_;
  std::string mapText_;
  std::string formatText_;
};

// What each exit defines: its handler factory (raises to refuse) and its
// handle context.
ZemIlsHandler* zemIlsCreate(const ZemIlsHelper& helper, const PYLXINIT* init);
ZemIlsHandleCtx* zemIlsMakeHandleCtx(const PYLXINIT* init);

// The exit functions of the descriptors.
int32_t zemIlsInit(PYLXCTL* control, PYLXINIT* init, uint32_t flags);
int32_t zemIlsTerm(PYLXCTL* control, uint32_t flags);
int32_t zemIlsSend(PYLXCTL* control, PYLSERVSEND* send, PYLSERVACT_2* action);
int32_t zemIlsReceive(PYLXCTL* control, PYLSERVRCVE* receive, PYLSERVACT_2* action);
