// Loading libraries by bare name, as the system names exits, plug-ins and
// function libraries: "pylmqs5" is lib"pylmqs5".so, searched in the project's
// library folder, then $ORVANE_QUVO_HOME/lib, then each folder of
// ORVANE_QUVO_LIBPATH (':'-separated). In the project's library folder a
// versioned library of the project's is also found by its runtime name
// (libzemmdr.so.2), where a packager keeps the development link apart.
// Names with a path separator or ".." are refused, so data can never point
// the loader at another file; relative folders are skipped, so the current
// folder is never searched.
#pragma once

#include <string>
#include <string_view>

#include "oslayer_export.h"

namespace osl {

class OSLAYER_EXPORT SharedLibrary {
 public:
  SharedLibrary() = default;
  ~SharedLibrary();
  SharedLibrary(SharedLibrary&& other) noexcept;
  SharedLibrary& operator=(SharedLibrary&& other) noexcept;
  SharedLibrary(const SharedLibrary&) = delete;
  SharedLibrary& operator=(const SharedLibrary&) = delete;

  // Loads the library; on failure returns false and error() says why.
  bool load(std::string_view bareName);
  // Loads the file a user named on a command line (never a name from data):
  // it must be an existing regular file; a name without a folder is taken
  // from the current folder, never searched for.
  bool loadFile(const std::string& path);

  // Address of an exported symbol, or null.
  void* symbol(const char* name) const;

  // Unloads now; the destructor also does. release() keeps it loaded for the
  // life of the process and forgets the handle.
  void unload();
  void release() { handle_ = nullptr; }

  bool loaded() const { return handle_ != nullptr; }
  const std::string& error() const { return error_; }
  const std::string& path() const { return path_; }
  void* nativeHandle() const { return handle_; }

 private:
  // dlopen of a file known to exist.
  bool open(const std::string& file);

  void* handle_ = nullptr;
  std::string path_;
  std::string error_;
};

// True for a bare library name: not empty, no '/', no '\\', no "..".
OSLAYER_EXPORT bool isBareLibraryName(std::string_view name);

// The file load() would open for a bare name, or empty when there is none.
OSLAYER_EXPORT std::string findLibraryFile(std::string_view bareName);

// The folder of the project's own libraries (where liboslayer.so lies).
OSLAYER_EXPORT std::string projectLibraryFolder();

// Windows-style calls over SharedLibrary for code written against them.
// LoadLibraryByName returns null on failure; the reason is then in
// LastLoadError() of the calling thread.
OSLAYER_EXPORT void* LoadLibraryByName(const char* bareName);
OSLAYER_EXPORT void* GetProcAddressByName(void* library, const char* symbol);
OSLAYER_EXPORT void FreeLibraryHandle(void* library);
OSLAYER_EXPORT const std::string& LastLoadError();

}  // namespace osl
