// Searches, the items they found, updates, deletes and the modification
// count.

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "entries.h"
#include "exit_state.h"
#include "item_format.h"
#include "oslayer/ascii_text.h"
#include "pylldc/pyl_dir_interface.h"
#include "pylldc/pyl_free_form.h"
#include "pylxtra/pyl_error_codes.h"

namespace pylldap {

namespace {

constexpr uint32_t kMustExist = 1, kMustNotExist = 2;
// Field bits of an initialisation profile record.
constexpr uint32_t kInitOptions = 0x1, kInitOptionsMask = 0x2, kInitElementType = 0x4,
                   kInitElementName = 0x8, kInitModelQueue = 0x10;
// Attributes of an initialisation-profile entry, in the order of the
// record's profile names.
const char* const kProfileNameAttributes[PYLINITPROF_NAMES] = {
    "datagramput", "requestput",     "responseput",    "requestget",
    "responseget", "peekrequestget", "peekresponseget"};

pylSearchType searchTypeOf(uint32_t type) {
  switch (type) {
    case PYLDSEARCH_EXACT:
      return pylSearchBase;
    case PYLDSEARCH_ONE_LEVEL:
      return pylSearchOneLevel;
    default:
      return pylSearchSubtree;
  }
}

// The first value of the attribute in the found entry, or null.
const char* firstValue(PYLXCTL* ctl, int index, const char* name) {
  const char** values = nullptr;
  return stateOf(ctl)->dir->getValue(ctl, index, name, values) == 1 && values ? values[0] : nullptr;
}

uint32_t numberOf(const char* text) {
  return static_cast<uint32_t>(std::strtoul(text, nullptr, 0));
}

// Fills the initialisation profile record from the found entry: each field
// the entry gives sets its bit of the field mask.
int32_t fillInitProfile(PYLXCTL* ctl, int index, PYLBUFFER& buffer) {
  if (!buffer.pBuffer || buffer.BufLen != sizeof(PYLINITPROFILE))
    return PYLLDAP_FAIL(ctl, PYLRC_GET_ATTRIBUTE_FAILURE, "not an initialisation profile record");
  auto& profile = *static_cast<PYLINITPROFILE*>(buffer.pBuffer);
  std::memset(&profile, 0, sizeof profile);
  if (const char* text = firstValue(ctl, index, "profiletype"))
    profile.ProfileType = numberOf(text);
  if (const char* text = firstValue(ctl, index, "options")) {
    profile.Options = numberOf(text);
    profile.FieldMask |= kInitOptions;
  }
  if (const char* text = firstValue(ctl, index, "optionsmask")) {
    profile.OptionsMask = numberOf(text);
    profile.FieldMask |= kInitOptionsMask;
  }
  if (const char* text = firstValue(ctl, index, "elementtype")) {
    profile.ElementType = static_cast<int32_t>(numberOf(text));
    profile.FieldMask |= kInitElementType;
  }
  if (const char* text = firstValue(ctl, index, "elementname")) {
    copyText(profile.ElementName, text);
    profile.FieldMask |= kInitElementName;
  }
  if (const char* text = firstValue(ctl, index, "modelqueue")) {
    copyText(profile.ModelQueue, text);
    profile.FieldMask |= kInitModelQueue;
  }
  for (uint32_t i = 0; i < PYLINITPROF_NAMES; ++i)
    if (const char* text = firstValue(ctl, index, kProfileNameAttributes[i])) {
      copyText(profile.ProfileNames[i], text);
      profile.FieldMask |= 0x20u << i;
    }
  return 1;
}

// The item goes into the caller's own buffer when it has room; otherwise
// into a library block of the connection, which the caller frees with
// pylFreeBuffer, its length telling the size the item needs. A library
// block the descriptor held before is given back first (the core checks
// that it is one) rather than trusted with its claimed length.
int32_t placeItem(PYLXCTL* ctl, const std::string& encoded, PYLBUFFER& buffer) {
  const auto size = static_cast<uint32_t>(encoded.size());
  if (!buffer.pBuffer || buffer.BufLen < size || (buffer.Status & PYLBUFFER_LIBRARY)) {
    const auto allocate =
        reinterpret_cast<PYLCS_BUFFERALLOC>(ctl->CoreServices[PYLCS_BUFFER_ALLOC]);
    const auto release =
        reinterpret_cast<PYLCS_BUFFERRELEASE>(ctl->CoreServices[PYLCS_BUFFER_RELEASE]);
    if ((buffer.Status & PYLBUFFER_LIBRARY) && buffer.pBuffer) release(0, buffer.pBuffer);
    buffer = PYLBUFFER{};
    void* block = nullptr;
    // The core has recorded why it could not allocate.
    if (!allocate(ctl->hPyl, 0, size, &block)) return 0;
    buffer = PYLBUFFER{PYLBUFFER_LIBRARY, size, block};
  }
  std::memcpy(buffer.pBuffer, encoded.data(), size);
  return 1;
}

int32_t handOutItem(PYLXCTL* ctl, int index, PYLBUFFER& buffer) {
  pylDirInterface& dir = *stateOf(ctl)->dir;
  const char* dn = nullptr;
  if (dir.getDN(ctl, index, dn) != 1 || !dn || !*dn)
    return PYLLDAP_FAIL(ctl, PYLRC_GET_ATTRIBUTE_FAILURE, "no such entry");
  Item item{dn, {}};
  const int count = dir.CountAttributes(ctl, index);
  // Attribute positions count from 1.
  for (int position = 1; position <= count; ++position) {
    const char* name = nullptr;
    const char** values = nullptr;
    if (dir.getAttribute(ctl, index, position, name, values) != 1 || !name || !values) continue;
    for (const char** value = values; *value; ++value) item.attributes.emplace_back(name, *value);
  }
  return placeItem(ctl, encodeItem(item), buffer);
}

// The item as a free-form entry: its object class from its attributes,
// the values of each further name gathered in order.
pylFreeForm entryOf(const Item& item) {
  std::string objectClass;
  std::vector<std::pair<std::string, std::vector<std::string>>> grouped;
  for (const auto& attribute : item.attributes) {
    const std::string& name = attribute.first;
    const std::string& value = attribute.second;
    if (osl::asciiCaseCompare(name.c_str(), "objectclass") == 0) {
      if (objectClass.empty()) objectClass = value;
      continue;
    }
    auto same = [&](const auto& group) {
      return osl::asciiCaseCompare(group.first.c_str(), name.c_str()) == 0;
    };
    auto group = std::find_if(grouped.begin(), grouped.end(), same);
    if (group == grouped.end()) group = grouped.insert(grouped.end(), {name, {}});
    group->second.push_back(value);
  }
  pylFreeForm entry(item.dn.c_str(), objectClass.empty() ? nullptr : objectClass.c_str(), false);
  for (const auto& [name, values] : grouped) {
    std::vector<const char*> texts;
    for (const std::string& value : values) texts.push_back(value.c_str());
    texts.push_back(nullptr);
    entry.setAttrValue(name.c_str(), texts.data());
  }
  return entry;
}

}  // namespace

int32_t search(PYLXCTL* ctl, PYLDIRSEARCHREQ_1* request, PYLDIRSEARCHRES_1* result) {
  if (!request || !result || !request->SearchName)
    return PYLLDAP_FAIL(ctl, PYLRC_UNKNOWN_OBJECT, "no search");
  ExitState& state = *stateOf(ctl);
  pylDirInterface& dir = *state.dir;
  const pylSearchType type = searchTypeOf(request->SearchType);
  // Read before the search, so that the entries found stay the last ones;
  // the search goes to the directory anyway, so the count is read afresh.
  const int count = state.modCount.readNow(ctl, dir);
  const int found =
      (request->Options & PYLDOPT_USE_VELA_BASE)
          ? dir.getEntriesFromBase(ctl, request->StartingPoint, type, request->SearchName)
          : dir.getEntries(ctl, request->StartingPoint, type, request->SearchName);
  if (found < 0) return PYLLDAP_FAIL(ctl, PYLRC_UNKNOWN_OBJECT, request->SearchName);
  result->Matches = static_cast<uint32_t>(found);
  result->ModCount = count < 0 ? 0 : static_cast<uint32_t>(count);
  return 1;
}

int32_t readItem(PYLXCTL* ctl, const PYLDIRXITEMREQ* request, PYLBUFFER* buffer) {
  if (!request || !buffer) return PYLLDAP_FAIL(ctl, PYLRC_GET_ATTRIBUTE_FAILURE, "no request");
  pylDirInterface& dir = *stateOf(ctl)->dir;
  const int count = dir.CountEntries(ctl);
  if (count <= 0 || request->EntryNumber >= static_cast<uint32_t>(count))
    return PYLLDAP_FAIL(ctl, PYLRC_GET_ATTRIBUTE_FAILURE, "no such entry");
  const int index = static_cast<int>(request->EntryNumber);
  return request->Form == PYLDITEM_RECORD ? fillInitProfile(ctl, index, *buffer)
                                          : handOutItem(ctl, index, *buffer);
}

int32_t updateItem(PYLXCTL* ctl, PYLDIRUPDATEOPT* options, PYLBUFFER* buffer) {
  Item item;
  if (!buffer || !decodeItem(*buffer, item))
    return PYLLDAP_FAIL(ctl, PYLRC_UNKNOWN_OBJECT, "not a directory item");
  ExitState& state = *stateOf(ctl);
  pylDirInterface& dir = *state.dir;
  state.modCount.forget();
  const pylFreeForm entry = entryOf(item);
  const bool exists = dir.exists(ctl, entry) == 1;
  const uint32_t rule = options ? options->Options : 0;
  if ((rule & kMustExist) && !exists)
    return PYLLDAP_FAIL(ctl, PYLRC_UNKNOWN_OBJECT, item.dn.c_str());
  if ((rule & kMustNotExist) && exists)
    return PYLLDAP_FAIL(ctl, PYLRC_UNKNOWN_OBJECT, item.dn.c_str());
  const int done = exists ? dir.modify(ctl, entry) : dir.add(ctl, entry);
  return done == 1 ? 1 : PYLLDAP_FAIL(ctl, PYLRC_UNKNOWN_OBJECT, item.dn.c_str());
}

int32_t deleteItem(PYLXCTL* ctl, PYLDIRUPDATEOPT*, PYLBUFFER* buffer) {
  Item item;
  if (!buffer || !decodeItem(*buffer, item))
    return PYLLDAP_FAIL(ctl, PYLRC_UNKNOWN_OBJECT, "not a directory item");
  ExitState& state = *stateOf(ctl);
  state.modCount.forget();
  return state.dir->remove(ctl, item.dn.c_str())
             ? 1
             : PYLLDAP_FAIL(ctl, PYLRC_UNKNOWN_OBJECT, item.dn.c_str());
}

int32_t modCount(PYLXCTL* ctl, uint32_t* count) {
  if (!count) return PYLLDAP_FAIL(ctl, PYLRC_GET_ATTRIBUTE_FAILURE, "no count");
  ExitState& state = *stateOf(ctl);
  const int value = state.modCount.read(ctl, *state.dir);
  if (value < 0) return PYLLDAP_FAIL(ctl, PYLRC_GET_ATTRIBUTE_FAILURE, "Directory Mod Count");
  *count = static_cast<uint32_t>(value);
  return 1;
}

}  // namespace pylldap
