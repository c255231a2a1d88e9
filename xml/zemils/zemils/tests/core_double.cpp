/*
 * Answers the core's service calls inside the test process. The block from control() points at
 * table_, whose static functions have no object of their own and so find the live double through
 * g_current. A directory search takes two steps on one thread: lookUp collects the matches in
 * found_, then getItem builds an item for a chosen index. The mutex guards the entries and
 * recorded errors, but found_ holds pointers into entries_, so entries must not be added or
 * removed between the two steps.
 */
#include "core_double.h"

#include <cstdlib>
#include <cstring>
#include <stdexcept>

#include "pyl/pyl.h"

namespace ils_test {
namespace {

// Set by the constructor and cleared by the destructor, so one double may live at a time: a second
// would take over the calls of the first.
CoreDouble* g_current = nullptr;
constexpr uint32_t kItemSize = 8192;

// Brings functions of different signatures to the table's one pointer type. The compiler no longer
// checks them, so each must have exactly the signature its slot is called with.
template <class F>
PYLCORESERVICE slot(F function) {
  return reinterpret_cast<PYLCORESERVICE>(function);
}

// "cn=NAME" matches the entry's cn; "cn=*" every entry.
bool matches(const DirEntry& entry, const PYLDIRSEARCHREQ_1& request) {
  // The starting point is compared as a whole text, so entries deeper in the tree are not found,
  // and a null one matches nothing.
  if (request.StartingPoint == nullptr || entry.startDn != request.StartingPoint) return false;
  const std::string name = request.SearchName ? request.SearchName : "";
  return name == "cn=*" || name == "cn=" + entry.cn;
}

}  // namespace

// Kept per thread, so that a search on one thread does not replace the matches another is still
// reading.
thread_local std::vector<const DirEntry*> CoreDouble::found_;

// Slots not filled here stay null, so code under test can use just these five services.
CoreDouble::CoreDouble() : table_(PYLCS_COUNT, nullptr) {
  table_[PYLCS_BUFFER_ALLOC] = slot(alloc);
  table_[PYLCS_BUFFER_RELEASE] = slot(release);
  table_[PYLCS_RECORD_ERROR] = slot(recordError);
  table_[PYLCS_DIR_LOOKUP] = slot(lookUp);
  table_[PYLCS_DIR_GET_ITEM] = slot(getItem);
  g_current = this;
}

CoreDouble::~CoreDouble() { g_current = nullptr; }

CoreDouble& CoreDouble::current() {
  if (g_current == nullptr) throw std::logic_error("no core double");
  return *g_current;
}

// The block points into table_, so it must not be used after the double is gone. Fields not set
// here start at zero.
PYLXCTL CoreDouble::control() {
  PYLXCTL control{};
  control.Version = PYLXCTL_VERSION;
  control.hPyl = 0x1234;
  control.InterfaceLevel = 6;
  control.CoreServices = table_.data();
  return control;
}

void CoreDouble::addEntry(DirEntry entry) {
  std::lock_guard lock(mutex_);
  entries_.push_back(std::move(entry));
}

void CoreDouble::removeEntries(const std::string& startDn, const std::string& cn) {
  std::lock_guard lock(mutex_);
  std::erase_if(entries_,
                [&](const DirEntry& entry) { return entry.startDn == startDn && entry.cn == cn; });
}

std::vector<RecordedError> CoreDouble::errors() const {
  std::lock_guard lock(mutex_);
  return errors_;
}

void CoreDouble::clearErrors() {
  std::lock_guard lock(mutex_);
  errors_.clear();
}

PYLDIRSEARCHREQ_1 CoreDouble::lastRequest() const {
  std::lock_guard lock(mutex_);
  return lastRequest_;
}

std::string CoreDouble::lastSearchName() const {
  std::lock_guard lock(mutex_);
  return lastSearchName_;
}

// A refusal returns 0 and leaves *data untouched; a granted block is zeroed.
int32_t CoreDouble::alloc(HPYL, uint32_t, uint32_t size, void** data) {
  if (current().refuseAllocations) return 0;
  *data = std::calloc(1, size);
  return *data != nullptr;
}

void CoreDouble::release(HPYL, void* data) { std::free(data); }

void CoreDouble::recordError(uint32_t returnCode, uint32_t layer, uint32_t, int32_t,
                             uint32_t errorType, int32_t line, const char* function, const char*,
                             const char* file, const char* message) {
  CoreDouble& core = current();
  std::lock_guard lock(core.mutex_);
  core.errors_.push_back(RecordedError{returnCode, layer, errorType, line, function ? function : "",
                                       file ? file : "", message ? message : ""});
}

int32_t CoreDouble::lookUp(HPYL, PYLDIRSEARCHREQ_1* request, PYLDIRSEARCHRES_1* result) {
  CoreDouble& core = current();
  // Counted before the search runs, so a search without matches counts too.
  ++core.lookUps_;
  std::lock_guard lock(core.mutex_);
  core.lastRequest_ = *request;
  // The request holds just a pointer to the name, which the caller may free after the call, so the
  // text is copied.
  core.lastSearchName_ = request->SearchName ? request->SearchName : "";
  found_.clear();
  for (const DirEntry& entry : core.entries_)
    if (matches(entry, *request)) found_.push_back(&entry);
  // Finding nothing is still a successful call: the return value is 1 and Matches is 0.
  result->Matches = static_cast<uint32_t>(found_.size());
  return 1;
}

int32_t CoreDouble::getItem(HPYL, const PYLDIRITEMREQ_1* request, PYLBUFFER* item) {
  // Entry numbers start at 0. This also refuses a thread that has made no search.
  if (request->EntryNumber >= found_.size()) return 0;
  const DirEntry& entry = *found_[request->EntryNumber];
  // The memory passes to the caller with *item; it comes from calloc because release() uses free.
  PYLBUFFER built{0, kItemSize, std::calloc(1, kItemSize)};
  const std::string dn = "cn=" + entry.cn + "," + entry.startDn;
  pylDirSetDnEx(&built, dn.c_str());
  pylDirSetItemEx(&built, "cn", entry.cn.c_str());
  for (const auto& [name, value] : entry.attributes)
    pylDirSetItemEx(&built, name.c_str(), value.c_str());
  *item = built;
  return 1;
}

}  // namespace ils_test
