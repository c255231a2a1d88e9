/*
 * Runs directory searches and updates over a session's connection. A lookup only stores the
 * request and a reference to the session; the search itself runs when matches or an item are asked
 * for, and runs again each time. Later calls first check that the stored session is connected, and
 * without one they return nothing. Updates carry their credentials in a short-lived options
 * record, while the entry to delete or store goes out as an item buffer. The modification count
 * kept between calls shows whether the directory changed since it was last seen.
 */
#include "directory/impl_dir_agent.h"

#include <string.h>

#include <cstdlib>
#include <new>

#include "directory/impl_dir_item.h"
#include "frame/method_trace.h"
#include "frame/text_field.h"
#include "session/impl_context.h"

PYLO_TRACE_UNIT("PYLODAGT");

namespace {

// Update options with the credentials of one call; the password is wiped
// when they go.
struct UpdateOptions {
  UpdateOptions(uint32_t options, const char* userId, const char* password) {
    record.Signature = PYLDIRUPDATEOPT_SIGNATURE;
    record.Version = 1;
    record.Options = options;
    copyTextField(record.UserId, userId);
    copyTextField(record.Password, password);
  }
  // Copying is ruled out so that the password stays in the one record the destructor clears.
  UpdateOptions(const UpdateOptions&) = delete;
  UpdateOptions& operator=(const UpdateOptions&) = delete;
  // A compiler may drop an ordinary memset on an object that is about to go; explicit_bzero is not
  // dropped.
  ~UpdateOptions() { explicit_bzero(record.Password, sizeof record.Password); }
  PYLDIRUPDATEOPT record{};
};

}  // namespace

VelaImplDirAgent::VelaImplDirAgent() {
  m_request.Signature = PYLDIRSEARCHREQ_SIGNATURE;
  m_request.Version = 1;
  m_result.Signature = PYLDIRSEARCHRES_SIGNATURE;
  m_result.Version = 1;
}

VelaImplDirAgent::~VelaImplDirAgent() { VelaImplShareable::release(m_context); }

// The gate for calls after a lookup. Without a context it only warns, as there is no session to
// record an error on. Otherwise the session checks itself, given the call type and the caller's
// line.
VelaImplContext* VelaImplDirAgent::connected(uint32_t callType, int line) {
  PYLO_TRACE("VelaImplDirAgent::connected");
  if (!m_context) {
    PYLO_WARN("No context.");
    return nullptr;
  }
  return m_context->checkConnected(callType, line) ? m_context : nullptr;
}

// Prepares a search without running it. A null text or an unconnected session leaves the earlier
// search and its context in place.
bool VelaImplDirAgent::lookup(VelaImplContext& context, const char* origin, const char* name,
                              Vela::SearchType type, Vela::SearchOption option) {
  PYLO_TRACE("VelaImplDirAgent::lookup");
  PYLO_TRACE_ARGS(this, args << "origin=" << origin << "; name=" << name
                             << "; type=" << static_cast<int>(type)
                             << "; option=" << static_cast<int>(option) << "; context=";
                  context.trace(args));
  if (!origin || !name) {
    PYLO_WARN("Got null pointer.");
    return pyloTrace.exit(false);
  }
  if (!context.checkConnected(Vela::CallDirLookup, __LINE__)) return pyloTrace.exit(false);
  if (m_context != &context) {
    // The new context is referenced before the old one is given up. Repeated lookups on one
    // session skip this and keep a single reference.
    context.lockInstance();
    VelaImplShareable::release(m_context);
    m_context = &context;
  }
  try {
    m_origin = origin;
    m_name = name;
  } catch (const std::bad_alloc&) {
    // One string may already be replaced when the other fails, so both are emptied and the request
    // is left without pointers into them.
    m_origin.clear();
    m_name.clear();
    m_request.StartingPoint = m_request.SearchName = nullptr;
    PYLO_WARN("Failed to allocate memory.");
    return pyloTrace.exit(false);
  }
  // The request borrows these characters, so whoever changes m_origin or m_name must set the
  // pointers again.
  m_request.StartingPoint = m_origin.c_str();
  m_request.SearchName = m_name.c_str();
  m_request.SearchType = static_cast<uint32_t>(type);
  m_request.Options = static_cast<uint32_t>(option);
  return pyloTrace.exit(true);
}

// Searches anew on each call. A failed search also gives 0, with changed false and the stored
// count untouched. That count starts at 0, so a first search reporting 7 sets changed, and a
// second one reporting 7 does not.
int VelaImplDirAgent::getMatches(bool& changed) {
  changed = false;
  VelaImplContext* context = connected(Vela::CallDirLookup, __LINE__);
  if (!context) return 0;
  if (pylDirLookUp(context->connectionHandle(), &m_request, &m_result) != 1) return 0;
  if (m_result.ModCount != m_modCount) {
    m_modCount = m_result.ModCount;
    changed = true;
  }
  return static_cast<int>(m_result.Matches);
}

VelaImplDirItem* VelaImplDirAgent::getItem(int index) {
  PYLO_TRACE("VelaImplDirAgent::getItem");
  VelaImplContext* context = connected(Vela::CallDirGetItem, __LINE__);
  if (!context || index < 0) return nullptr;
  bool changed = false;
  // Repeats the search before the fetch. The index is not compared with the number of matches; one
  // that pylDirGetItem refuses gives null.
  if (getMatches(changed) == 0) {
    PYLO_WARN("No matches.");
    return nullptr;
  }
  PYLDIRITEMREQ_1 request{PYLDIRITEMREQ_SIGNATURE, 1, static_cast<uint32_t>(index)};
  PYLBUFFER buffer{0, 0, nullptr};
  if (pylDirGetItem(context->connectionHandle(), &request, &buffer) != 1) return nullptr;
  auto* item = new (std::nothrow) VelaImplDirItem;
  // A new item holds one reference, so releasing it after a failed read destroys it.
  if (item && !item->fromBuffer(buffer)) {
    item->releaseInstance();
    item = nullptr;
  }
  // The item has copied its texts by now and does not depend on this buffer.
  pylFreeBuffer(context->connectionHandle(), &buffer);
  return item;
}

VelaImplDirItem* VelaImplDirAgent::getItem(int index, bool& changed) {
  PYLO_TRACE("VelaImplDirAgent::getItem");
  changed = false;
  VelaImplContext* context = connected(Vela::CallDirGetItem, __LINE__);
  if (!context) return nullptr;
  uint32_t count = 0;
  // The count is compared before the other getItem runs, because that one searches again, stores
  // the count it finds and discards its own changed flag.
  if (pylDirGetModCount(context->connectionHandle(), &count) != 1) {
    PYLO_WARN("Failed to get modification count.");
    return nullptr;
  }
  if (count != m_modCount) {
    m_modCount = count;
    changed = true;
  }
  return getItem(index);
}

// Deletes by DN alone: the buffer sent holds the DN and no attributes. The trace tells only
// whether a password was given.
bool VelaImplDirAgent::deleteItem(const char* dn, const char* userId, const char* password) {
  PYLO_TRACE("VelaImplDirAgent::deleteItem");
  PYLO_TRACE_ARGS(this, args << "dn=" << dn << "; id=" << userId
                             << "; pw=" << (password ? "<set>" : "(null)") << "; ");
  VelaImplContext* context = connected(Vela::CallDirDeleteItem, __LINE__);
  if (!context) return pyloTrace.exit(false);
  if (!dn) {
    PYLO_WARN("Got null pointer.");
    return pyloTrace.exit(false);
  }
  bool changed = false;
  getMatches(changed);
  const std::vector<std::pair<std::string, std::string>> none;
  // The base is the 24 bytes a new item also starts from. A DN of four characters needs 24 + 4 + 8
  // = 36 bytes.
  const uint32_t size = VelaImplDirItem::blockSize(24, dn, none);
  void* block = std::calloc(1, size);
  if (!block) {
    VelaTraceStream text;
    text << "Failed to allocate " << size << " bytes of memory.";
    PYLO_WARN(text.str());
    return pyloTrace.exit(false);
  }
  PYLBUFFER buffer{0, size, block};
  UpdateOptions options(0, userId, password);
  if (pylDirSetDnEx(&buffer, dn) != 1) {
    std::free(block);
    // The messaging layer has not been asked to delete yet, so there is no result to record and
    // the error is raised here.
    return pyloTrace.exit(context->fail(PYLORC_BUFFER_ERROR, Vela::CallDirDeleteItem, __LINE__,
                                        "VelaImplDirAgent::deleteItem"));
  }
  const int32_t result = pylDirDeleteItem(context->connectionHandle(), &options.record, &buffer);
  std::free(block);
  return pyloTrace.exit(context->record(result));
}

bool VelaImplDirAgent::storeItem(VelaImplDirItem& item, const char* userId, const char* password) {
  PYLO_TRACE("VelaImplDirAgent::storeItem");
  PYLO_TRACE_ARGS(this, args << "item="; item.trace(args);
                  args << "id=" << userId << "; pw=" << (password ? "<set>" : "(null)") << "; ");
  VelaImplContext* context = connected(Vela::CallDirStoreItem, __LINE__);
  if (!context) return pyloTrace.exit(false);
  // The store condition travels in these options and not in the item buffer, so changing it does
  // not make the item dirty.
  UpdateOptions options(static_cast<uint32_t>(item.getOption()), userId, password);
  // The buffer belongs to the item, which may hand it out again, so it is not freed here.
  PYLBUFFER* buffer = item.asBuffer();
  if (!buffer)
    return pyloTrace.exit(context->fail(PYLORC_BUFFER_ERROR, Vela::CallDirStoreItem, __LINE__,
                                        "VelaImplDirAgent::storeItem"));
  return pyloTrace.exit(
      context->record(pylDirUpdateItem(context->connectionHandle(), &options.record, buffer)));
}

// The two search texts appear as addresses, not as characters.
void VelaImplDirAgent::trace(VelaTraceStream& stream) const {
  stream << "m_context=" << static_cast<const void*>(m_context) << "; m_modCount=" << m_modCount
         << "; (const void*)m_request.StartingPoint="
         << static_cast<const void*>(m_request.StartingPoint)
         << "; (const void*)m_request.SearchName=" << static_cast<const void*>(m_request.SearchName)
         << "; m_request.SearchType=" << m_request.SearchType
         << "; m_request.Options=" << m_request.Options << "; m_result.Matches=" << m_result.Matches
         << "; m_result.ModCount=" << m_result.ModCount << "; ";
}
