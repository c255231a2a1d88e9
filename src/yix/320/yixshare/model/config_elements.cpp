/*
 * Implements what configuration elements share: a name, a counted reference to their values,
 * optional error options, and the run-time state, status text and message counters. The values may
 * serve several elements, and the last one to go deletes them. State, text and counters are read
 * and changed under the element's mutex, since several threads use them at once. Owned
 * sub-elements are replaced through replaceOwned and deleted with their holder.
 */
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

#include "model/owned_slot.h"
#include "yixshr/yix_config_elements.h"

namespace {

// Indexed by the state's number, so the order here must follow yixState, with yixStateFatal last.
const char* const kStateWords[] = {"Unknown", "Start",  "Run",     "Suspend",
                                   "Stop",    "Failed", "Restart", "Fatal"};

// Gives a mutex or ends the process, so the locking methods need no null check.
std::unique_ptr<std::mutex> newMutex() {
  std::unique_ptr<std::mutex> mutex(new (std::nothrow) std::mutex);
  if (!mutex) {
    std::fputs("Can not alloc memory\n", stderr);
    std::exit(1);
  }
  return mutex;
}

}  // namespace

const char* yixStateWord(int32_t state) {
  return state >= 0 && state <= yixStateFatal ? kStateWords[state] : kStateWords[0];
}

// The comparison heeds case: "Run" gives 2, while "run", null and unlisted words give 0, the same
// as "Unknown".
int32_t yixStateValue(const char* word) {
  if (!word) return 0;
  for (int32_t state = 1; state <= yixStateFatal; ++state)
    if (std::strcmp(word, kStateWords[state]) == 0) return state;
  return 0;
}

// The values must not be null; the reference taken here is the one the destructor drops.
yixConfigElementBase::yixConfigElementBase(const char* name, yixConfigData* values)
    : name_(name), values_(values) {
  values_->addReference();
}

yixConfigElementBase::~yixConfigElementBase() {
  delete errConfig_;
  if (values_->dropReference()) delete values_;
}

bool yixConfigElementBase::getErrOptConfig(yixErrConfig** out) const {
  if (!errConfig_) return false;
  if (out) *out = errConfig_;
  return true;
}

void yixConfigElementBase::setErrConfig(yixErrConfig* options) {
  replaceOwned(errConfig_, options,
               "### Error setErrConfig Existing '%s' being overwriten with '%s'");
}

yixUserIFData::yixUserIFData(const char* name, yixConfigData* values)
    : yixConfigElementBase(name, values), mutex_(newMutex()) {}

yixUserIFData::~yixUserIFData() = default;

void yixUserIFData::SetState(yixState state) {
  std::lock_guard lock(*mutex_);
  state_ = state;
}

yixState yixUserIFData::GetState() const {
  std::lock_guard lock(*mutex_);
  return state_;
}

bool yixUserIFData::SetStatusText(const char* text) {
  if (!text) return false;
  std::lock_guard lock(*mutex_);
  statusText_ = text;
  return true;
}

// Returns a copy made under the lock, so the caller's text does not change when another thread
// sets a new one.
KString yixUserIFData::GetStatusText() const {
  std::lock_guard lock(*mutex_);
  return statusText_;
}

void yixUserIFData::prependStatusText(const char* text) {
  std::lock_guard lock(*mutex_);
  statusText_ = text + statusText_;
}

bool yixUserIFStats::incMsgsSuppressed() {
  std::lock_guard lock(mutex());
  ++suppressed_;
  return true;
}

// A message that flowed also clears the status text. SetStatusText takes the lock itself and a
// std::mutex cannot be taken twice by one thread, so the inner block must release it first.
bool yixUserIFStats::incMsgsFlowed() {
  {
    std::lock_guard lock(mutex());
    ++flowed_;
  }
  SetStatusText("");
  return true;
}

int32_t yixUserIFStats::GetMsgsSuppressed() const {
  std::lock_guard lock(mutex());
  return suppressed_;
}

int32_t yixUserIFStats::GetMsgsFlowed() const {
  std::lock_guard lock(mutex());
  return flowed_;
}

// A count of 0 is refused and leaves the counter as it was, so this cannot reset it; SetMsgsFlowed
// keeps the same rule.
bool yixUserIFStats::SetMsgsSuppressed(int32_t count) {
  if (count == 0) return false;
  std::lock_guard lock(mutex());
  suppressed_ = count;
  return true;
}

bool yixUserIFStats::SetMsgsFlowed(int32_t count) {
  if (count == 0) return false;
  std::lock_guard lock(mutex());
  flowed_ = count;
  return true;
}

yixExtSysConfig::~yixExtSysConfig() { delete signOn_; }

bool yixExtSysConfig::getSignOnConfig(yixSignOnConfig** out) const {
  if (!signOn_) return false;
  if (out) *out = signOn_;
  return true;
}

void yixExtSysConfig::setSignOnConfig(yixSignOnConfig* signOn) {
  replaceOwned(signOn_, signOn,
               "### Error setSignOnConfig Existing '%s' being overwriten with '%s'");
}

bool yixExtSysConfig::SetInfo(const char* text) {
  if (!text) return false;
  info_ = text;
  return true;
}
