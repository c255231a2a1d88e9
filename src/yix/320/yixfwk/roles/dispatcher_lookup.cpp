/*
 * Looks up dispatcher components by name and builds the events a dispatcher passes on. The lookups
 * share one pattern: the name is reduced to usable text, and a result counts when the
 * configuration's getter returns true, otherwise the caller gets null. The event half finds the
 * source's class at run time to copy it, or fills a new transaction event whose names travel as
 * identity numbers.
 */
#include "dispatcher_lookup.h"

#include <cstring>

namespace yixfwk {

namespace {

const char* named(const KString* name) {
  if (!name) return nullptr;
  const char* text = static_cast<const char*>(*name);
  return text && *text ? text : nullptr;
}

// Copies as the static type Event, so fields of a more derived source would be cut off; takeCopy
// must settle the class first.
template <typename Event>
std::unique_ptr<yixTriggerEvent> copyOf(const Event& source) {
  return std::make_unique<Event>(source);
}

}  // namespace

yixServerConfig* serverConfig(const yixDispatcherConfig& config, const KString* name) {
  yixServerConfig* found = nullptr;
  const char* text = named(name);
  return text && config.getServerConfig(text, &found) ? found : nullptr;
}

yixClientConfig* clientConfig(const yixDispatcherConfig& config, const KString* name) {
  yixClientConfig* found = nullptr;
  const char* text = named(name);
  return text && config.getClientConfig(text, &found) ? found : nullptr;
}

yixClientConfig* firstClient(const yixDispatcherConfig& config) {
  yixClientConfig* found = nullptr;
  return config.getClientConfig(0, &found) ? found : nullptr;
}

yixSynchronizerConfig* synchronizerConfig(const yixDispatcherConfig& config, const KString* name) {
  yixSynchronizerConfig* found = nullptr;
  const char* text = named(name);
  return text && config.getSynchronizerConfig(text, &found) ? found : nullptr;
}

std::unique_ptr<yixTriggerEvent> takeCopy(yixTriggerEvent& source) {
  if (auto* data = dynamic_cast<yixUserDataEvent*>(&source)) {
    auto copy = std::make_unique<yixUserDataEvent>();
    static_cast<yixTransactionEvent&>(*copy) = *data;
    copy->tag = data->tag;
    copy->length = data->length;
    copy->data = data->data;
    // The buffer now hangs on the copy alone, so the source must not be read for user data
    // afterwards; its tag stays.
    data->data = nullptr;
    data->length = 0;
    return copy;
  }
  if (auto* commit = dynamic_cast<yixCommitEvent*>(&source)) {
    auto copy = std::make_unique<yixCommitEvent>();
    static_cast<yixTransactionEvent&>(*copy) = *commit;
    // Moved, not copied: the source commit gives up both members here and keeps its plain fields.
    copy->others = std::move(commit->others);
    copy->answers = std::move(commit->answers);
    copy->flushLater = commit->flushLater;
    copy->completes = commit->completes;
    return copy;
  }
  if (auto* e = dynamic_cast<yixJettisonEvent*>(&source)) return copyOf(*e);
  if (auto* e = dynamic_cast<yixMessageEvent*>(&source)) return copyOf(*e);
  if (auto* e = dynamic_cast<yixRollbackEvent*>(&source)) return copyOf(*e);
  if (auto* e = dynamic_cast<yixMovedEvent*>(&source)) return copyOf(*e);
  // User data and commit events are also transaction events, so this test must follow theirs or
  // they would lose their own fields.
  if (auto* e = dynamic_cast<yixTransactionEvent*>(&source)) return copyOf(*e);
  if (auto* e = dynamic_cast<yixNameEvent*>(&source)) return copyOf(*e);
  if (auto* e = dynamic_cast<yixComponentEvent*>(&source)) return copyOf(*e);
  if (auto* e = dynamic_cast<yixMiscellEvent*>(&source)) return copyOf(*e);
  return copyOf(source);
}

// Names become numbers by the address of the KString, not its text, and null becomes 0, so origin
// and target must outlive the event. A non-null tid must supply the full size of the event's
// field.
std::unique_ptr<yixTransactionEvent> reply(int32_t kind, const KString* origin,
                                           const KString* target, const uint8_t* tid,
                                           int32_t code) {
  auto made = std::make_unique<yixTransactionEvent>();
  made->type = kind;
  made->origin = yixIdentityOf(origin);
  made->target = yixIdentityOf(target);
  if (tid) std::memcpy(made->tid, tid, sizeof made->tid);
  made->code = code;
  return made;
}

}  // namespace yixfwk
