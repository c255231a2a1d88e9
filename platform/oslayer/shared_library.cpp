/*
 * Finds plug-in libraries by bare name in a fixed list of absolute folders and loads them with
 * dlopen. A SharedLibrary owns one handle and closes it when it is destroyed, loads again or is
 * assigned to; the free functions at the end hand out the raw handle instead, which the caller
 * gives back through FreeLibraryHandle. A name is checked before it becomes part of a path, and a
 * failed load leaves its reason in the object or, for the free functions, in a text kept per
 * thread.
 */
#include "oslayer/shared_library.h"

#include <dlfcn.h>
#include <sys/stat.h>

#include <atomic>
#include <cstdlib>
#include <vector>

#include "oslayer/testing_hooks.h"

namespace osl {
namespace {

std::atomic<bool> searchProjectFolder{true};

// Only absolute folders: a relative one would search the current folder,
// which the user of a program does not control.
bool isAbsolute(std::string_view folder) { return !folder.empty() && folder.front() == '/'; }

// The order is the precedence, since the first folder holding the file wins: the project's own,
// then the home's lib, then the listed ones. The environment is read at each call.
std::vector<std::string> searchFolders() {
  std::vector<std::string> folders;
  if (std::string own = projectLibraryFolder(); searchProjectFolder && isAbsolute(own))
    folders.push_back(own);
  if (const char* home = std::getenv("ORVANE_QUVO_HOME"); home && isAbsolute(home))
    folders.push_back(std::string(home) + "/lib");
  if (const char* list = std::getenv("ORVANE_QUVO_LIBPATH")) {
    std::string_view rest(list);
    while (!rest.empty()) {
      auto colon = rest.find(':');
      std::string_view folder = rest.substr(0, colon);
      // Empty and relative parts are dropped: "/a::b:/c" gives /a and /c.
      if (isAbsolute(folder)) folders.emplace_back(folder);
      if (colon == std::string_view::npos) break;
      rest.remove_prefix(colon + 1);
    }
  }
  return folders;
}

bool isFile(const std::string& path) {
  struct stat st {};
  return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

thread_local std::string lastLoadError;

}  // namespace

// The name becomes part of "lib<name>.so" below a searched folder, so nothing in it may lead out
// of that folder, and a zero byte would cut the path short in the C calls.
bool isBareLibraryName(std::string_view name) {
  return !name.empty() && name.find('/') == std::string_view::npos &&
         name.find('\\') == std::string_view::npos && name.find("..") == std::string_view::npos &&
         name.find('\0') == std::string_view::npos;
}

std::string projectLibraryFolder() {
  Dl_info info{};
  // dladdr tells which loaded file holds this very function, so the folder follows the library
  // wherever it is installed.
  if (dladdr(reinterpret_cast<void*>(&projectLibraryFolder), &info) == 0 || !info.dli_fname)
    return {};
  std::string path(info.dli_fname);
  auto slash = path.rfind('/');
  return slash == std::string::npos ? std::string(".") : path.substr(0, slash);
}

SharedLibrary::~SharedLibrary() { unload(); }

SharedLibrary::SharedLibrary(SharedLibrary&& other) noexcept
    : handle_(other.handle_), path_(std::move(other.path_)), error_(std::move(other.error_)) {
  // Without this both objects would close the same handle.
  other.handle_ = nullptr;
}

SharedLibrary& SharedLibrary::operator=(SharedLibrary&& other) noexcept {
  if (this != &other) {
    unload();
    handle_ = other.handle_;
    path_ = std::move(other.path_);
    error_ = std::move(other.error_);
    other.handle_ = nullptr;
  }
  return *this;
}

bool SharedLibrary::load(std::string_view bareName) {
  // The library held before goes first, so a load that fails leaves the object empty rather than
  // with the old one.
  unload();
  error_.clear();
  if (!isBareLibraryName(bareName)) {
    error_ = "library name is not a bare name: " + std::string(bareName);
    return false;
  }
  const std::string candidate = findLibraryFile(bareName);
  if (!candidate.empty()) return open(candidate);
  error_ = "library not found: lib" + std::string(bareName) + ".so";
  return false;
}

std::string findLibraryFile(std::string_view bareName) {
  if (!isBareLibraryName(bareName)) return {};
  const std::string file = "lib" + std::string(bareName) + ".so";
  const std::string own = projectLibraryFolder();
  for (const std::string& folder : searchFolders()) {
    std::string candidate = folder + "/" + file;
    if (isFile(candidate)) return candidate;
    // A library of the project's that programs also link is there under
    // its runtime name, where a packager keeps the development link apart.
    if (folder == own && isFile(candidate += "." VELA_LIBRARY_SOVERSION)) return candidate;
  }
  return {};
}

bool SharedLibrary::loadFile(const std::string& path) {
  unload();
  error_.clear();
  if (path.empty() || path.find('\0') != std::string::npos || !isFile(path)) {
    error_ = "no such library file: " + path;
    return false;
  }
  // A name without '/' would make dlopen search its own folders.
  return open(path.find('/') == std::string::npos ? "./" + path : path);
}

bool SharedLibrary::open(const std::string& file) {
  // RTLD_LOCAL: two plug-ins never see each other's symbols.
  handle_ = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (handle_) {
    path_ = file;
    return true;
  }
  // dlerror clears its message when read, so it is called once and the result kept.
  const char* why = dlerror();
  error_ = why ? why : ("cannot load " + file);
  return false;
}

void* SharedLibrary::symbol(const char* name) const {
  if (!handle_ || !name) return nullptr;
  return dlsym(handle_, name);
}

void SharedLibrary::unload() {
  // Pointers got from symbol() must not be used after this. A second call finds a null handle and
  // does nothing.
  if (handle_) dlclose(handle_);
  handle_ = nullptr;
  path_.clear();
}

void* LoadLibraryByName(const char* bareName) {
  SharedLibrary library;
  if (!bareName || !library.load(bareName)) {
    lastLoadError = bareName ? library.error() : "no library name";
    return nullptr;
  }
  void* handle = library.nativeHandle();
  // The destructor closes whatever handle the object still holds, so the handle has to leave it
  // before the return.
  library.release();
  return handle;
}

void* GetProcAddressByName(void* library, const char* symbol) {
  return library && symbol ? dlsym(library, symbol) : nullptr;
}

void FreeLibraryHandle(void* library) {
  if (library) dlclose(library);
}

// The text is the calling thread's own. It is set by a failed LoadLibraryByName and not cleared by
// a later success, so it means something only after a null result.
const std::string& LastLoadError() { return lastLoadError; }

void searchProjectLibraryFolderForTesting(bool search) { searchProjectFolder = search; }

}  // namespace osl
