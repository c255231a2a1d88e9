/*
 * Gives events the memory they must own and builds heap copies of them. The class of a copy
 * follows the source's type number, not its C++ class: makeCopy maps the number to a class, and
 * the fields are filled through dynamic_cast, so a source of a plainer class leaves the defaults
 * standing. yixCopyEventByType then stamps the number on the result, which the caller has to
 * delete.
 */
#include "yixfw320/yix_events.h"

#include <initializer_list>
#include <utility>

yixTriggerEvent::~yixTriggerEvent() = default;

// data must be null or come from new[].
yixUserDataEvent::~yixUserDataEvent() { delete[] data; }

// Null texts stay null, while empty ones become pointers to an empty string. kept_ is replaced
// last, so a call with the event's own texts still reads live strings.
void yixJettisonEvent::keepTexts(const char* const given[4]) {
  auto copies = std::make_shared<std::array<std::string, 4>>();
  for (size_t i = 0; i < copies->size(); ++i)
    if (given[i]) (*copies)[i] = given[i];
  for (size_t i = 0; i < copies->size(); ++i) texts[i] = given[i] ? (*copies)[i].c_str() : nullptr;
  kept_ = std::move(copies);
}

namespace {

// Both ends of a range count: {16, 17} takes 16 and 17.
bool within(int32_t type, std::initializer_list<std::pair<int32_t, int32_t>> ranges) {
  for (const auto& r : ranges)
    if (type >= r.first && type <= r.second) return true;
  return false;
}

void copyTransaction(const yixTriggerEvent& source, yixTransactionEvent& copy) {
  if (const auto* t = dynamic_cast<const yixTransactionEvent*>(&source)) {
    copy.origin = t->origin;
    copy.target = t->target;
    std::memcpy(copy.tid, t->tid, sizeof copy.tid);
    copy.code = t->code;
  }
}

void copyMessage(const yixTriggerEvent& source, yixMessageEvent& copy) {
  copyTransaction(source, copy);
  if (const auto* m = dynamic_cast<const yixMessageEvent*>(&source)) {
    // Pointer and keeper travel together: the copied keeper keeps the message alive once the
    // source is gone.
    copy.message = m->message;
    copy.keeper = m->keeper;
  }
}

yixTriggerEvent* makeCopy(const yixTriggerEvent& source) {
  const int32_t type = source.type;
  if (within(type, {{1, 6}, {25, 25}})) {
    auto* copy = new yixMessageEvent;
    copyMessage(source, *copy);
    return copy;
  }
  if (within(type, {{12, 13}, {20, 23}, {26, 26}})) {
    auto* copy = new yixTransactionEvent;
    copyTransaction(source, *copy);
    return copy;
  }
  if (within(type, {{16, 17}})) {
    // A whole copy shares the kept texts its pointers name.
    if (const auto* j = dynamic_cast<const yixJettisonEvent*>(&source))
      return new yixJettisonEvent(*j);
    auto* copy = new yixJettisonEvent;
    copyMessage(source, *copy);
    return copy;
  }
  if (type == YIX_TRANSACTION_MOVED) {
    auto* copy = new yixMovedEvent;
    copyTransaction(source, *copy);
    if (const auto* m = dynamic_cast<const yixMovedEvent*>(&source))
      std::memcpy(copy->previous, m->previous, sizeof copy->previous);
    return copy;
  }
  if (within(type, {{41, 43}})) {
    auto* copy = new yixComponentEvent;
    const auto* c = dynamic_cast<const yixComponentEvent*>(&source);
    copy->component = c ? c->component : nullptr;
    return copy;
  }
  if (within(type, {{45, 47}, {49, 51}, {53, 55}, {57, 59}})) {
    auto* copy = new yixNameEvent;
    if (const auto* n = dynamic_cast<const yixNameEvent*>(&source)) copy->name = n->name;
    return copy;
  }
  if (type == YIX_START_EVENT) {
    auto* copy = new yixStartEvent;
    if (const auto* s = dynamic_cast<const yixStartEvent*>(&source)) {
      copy->transactions = s->transactions;
      copy->count = s->count;
    }
    return copy;
  }
  if (type == 61) {
    auto* copy = new yixMiscellEvent;
    if (const auto* m = dynamic_cast<const yixMiscellEvent*>(&source)) {
      copy->value = m->value;
      copy->millisecs = m->millisecs;
    }
    return copy;
  }
  // Types outside the rows above, YIX_USER_DATA among them, come out as a bare base event. A user
  // data buffer is therefore not shared, and its delete[] runs once.
  return new yixTriggerEvent;
}

}  // namespace

yixTriggerEvent* yixCopyEventByType(const yixTriggerEvent& source) {
  yixTriggerEvent* copy = makeCopy(source);
  // Several types share one class, so the number is set here: a source of type 5 becomes a
  // yixMessageEvent marked 5.
  copy->type = source.type;
  return copy;
}
