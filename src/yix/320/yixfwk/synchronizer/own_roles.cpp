#include "synchronizer/own_roles.h"

#include "roles/component_routing.h"
#include "yixfw320/yix_dispatcher.h"

namespace yixfwk {

OwnRoles::OwnRoles(yixSynchronizerConfig* config, yixDispatcher* dispatcher, int mode,
                   HPYL connection, yixStorage* storage, yixExceptionCounter* driver,
                   osl::OwnWaitCancel* stopCancel)
    : yixVelaComponent(config, dispatcher, "synchronizer") {
  const yixILSArray* methods = dispatcher ? dispatcher->inlineMethods() : nullptr;
  importer_ = std::make_unique<yixImporter>(mode, connection, storage, methods);
  reporter_ = std::make_unique<yixReporter>(connection, storage, methods);
  importer_->waitAs(driver);
  reporter_->waitAs(driver);
  importer_->cancelGetsWith(stopCancel);
}

OwnRoles::~OwnRoles() = default;

void OwnRoles::start(const yixTriggerEvent& begin) {
  std::unique_ptr<yixTriggerEvent> copy(yixCopyEventByType(begin));
  if (copy) event(copy.release());
}

int OwnRoles::receive(int32_t wait) {
  reply_.reset();
  if (holdsRequest()) return YIX_DONE;
  const int rc = importer_->getVela(*this, wait);
  importer_->leaveStoredRequest();
  return rc;
}

int OwnRoles::event(yixTriggerEvent* event) {
  std::unique_ptr<yixTriggerEvent> owned(event);
  reply_.reset();
  const bool request = owned->type == YIX_START_EVENT || messageKind(*owned) == 1;
  yixTriggerable& role = request ? static_cast<yixTriggerable&>(*importer_) : *reporter_;
  return role.process_event(owned.get(), this) == YIX_ABORT ? YIX_ABORT : YIX_DONE;
}

int OwnRoles::notifyDispatcher(yixTriggerEvent* event) {
  reply_.reset(event);
  return 0;
}

}  // namespace yixfwk
