// The registration store: one text file standing for the registry's class
// keys. It is named by the setting ORVANE_QUVO_COM_REGISTRY (environment,
// then the settings file), else it is $ORVANE_QUVO_HOME/etc/com-registry.
// Every change reads, edits and replaces the whole file under an exclusive
// flock on "<store>.lock" beside it, so concurrent registrations all land
// and a reader never sees half a file. The file is outside input: its
// reader bounds line length, entry count and field sizes.
//
// Lines (fields separated by one tab; '#' lines and empty lines skipped):
//   progid  <ProgID>  <CLSID>  [<CurVer ProgID>]
//   class   <CLSID>  <server>  <threading model>  <LIBID or ->  <ProgID or ->
//           <version-independent ProgID or ->  <description>
//   typelib <LIBID>  <major.minor>  <server>  <name>
// <server> is the bare library name of the server (lib<server>.so).
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "com/types.h"

namespace com::store {

inline constexpr size_t kMaxLineBytes = 2048;
inline constexpr size_t kMaxEntries = 20000;
inline constexpr size_t kMaxFileBytes = kMaxLineBytes * kMaxEntries;
inline constexpr size_t kMaxProgIdBytes = 39;  // the registry's own limit
inline constexpr size_t kMaxNameBytes = 255;

struct ProgIdEntry {
  std::string progId;
  CLSID clsid;
  std::string curVer;  // empty for a versioned ProgID
};

struct ClassEntry {
  CLSID clsid;
  std::string server;
  std::string threading;
  std::optional<GUID> typeLibrary;
  std::string progId;
  std::string versionIndependentProgId;
  std::string description;
};

struct TypeLibraryEntry {
  GUID libid;
  uint16_t major = 0, minor = 0;
  std::string server;
  std::string name;
};

struct COM_EXPORT Store {
  std::vector<ProgIdEntry> progIds;
  std::vector<ClassEntry> classes;
  std::vector<TypeLibraryEntry> typeLibraries;

  const ProgIdEntry* findProgId(std::string_view progId) const;  // case-insensitive
  const ClassEntry* findClass(REFCLSID clsid) const;
  // Adds or replaces by key (ProgID, CLSID, LIBID).
  void put(ProgIdEntry entry);
  void put(ClassEntry entry);
  void put(TypeLibraryEntry entry);
  void removeProgId(std::string_view progId);
  void removeClass(REFCLSID clsid);
};

// Parses the store's text; false with a message when the text as a whole
// is out of bounds (size, entry count). An entry line that is malformed or
// out of bounds is left out, with a message naming its line in *skipped
// (when given); a store written back afterwards no longer holds it.
COM_EXPORT bool parseStore(std::string_view text, Store* out, std::string* error,
                           std::vector<std::string>* skipped = nullptr);
COM_EXPORT std::string formatStore(const Store& store);
// The entries of store that parseStore would leave out once written, each
// as parseStore names it; empty when the store's text reads back whole.
COM_EXPORT std::vector<std::string> entriesNotTaken(const Store& store);

// The store's path; empty when no setting names it.
COM_EXPORT std::string storePath();
// Why the store could not be read (REGDB_E_READREGDB) or written (any
// other result), for a tool to show: no store named, a folder that does
// not exist, or the path.
COM_EXPORT std::string storeProblem(HRESULT hr);
// Reads the store (a missing file is an empty store); REGDB_E_READREGDB
// when it cannot be read or parsed.
COM_EXPORT HRESULT readStore(Store* out);
// Reads, edits and replaces the store under its lock; edit returns false to
// leave it unchanged. REGDB_E_WRITEREGDB when the store cannot be written.
COM_EXPORT HRESULT editStore(const std::function<bool(Store&)>& edit);

// True for a field the store can hold: not empty, within maxBytes, no tab,
// newline or other control character.
COM_EXPORT bool validField(std::string_view field, size_t maxBytes);

}  // namespace com::store
