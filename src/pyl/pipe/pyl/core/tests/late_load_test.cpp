// The core loaded after the process started, as a library that brings it in
// at run time does: its thread-local block, read at fixed offsets, must find
// room in the C library's reserve for such loads.
#include <dlfcn.h>
#include <link.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "core/tests/elf_tls.h"

namespace pyl::test {
namespace {

// The share of the C library's reserve that the project's libraries may
// take together (core/static_tls.h).
constexpr uint64_t kStaticTlsShare = 512;

// The core loaded for one test.
class LoadedCore {
 public:
  LoadedCore() : handle_(dlopen(PYL_LIBRARY, RTLD_NOW | RTLD_LOCAL)) {}
  ~LoadedCore() {
    if (handle_) dlclose(handle_);
  }
  LoadedCore(const LoadedCore&) = delete;
  LoadedCore& operator=(const LoadedCore&) = delete;

  void* handle() const { return handle_; }

  // The file the loader took the core from, found by one of its symbols.
  std::string file() const {
    Dl_info info{};
    void* symbol = handle_ ? dlsym(handle_, "pylClientInitialize") : nullptr;
    if (!symbol || dladdr(symbol, &info) == 0 || !info.dli_fname) return {};
    return info.dli_fname;
  }

 private:
  void* handle_;
};

// The thread-local block size the loader took for the loaded file at path.
uint64_t loadedBlockSize(const std::string& path) {
  struct Search {
    const std::string& path;
    uint64_t size = 0;
  } search{path};
  dl_iterate_phdr(
      [](dl_phdr_info* info, size_t, void* data) {
        auto* s = static_cast<Search*>(data);
        if (!info->dlpi_name || s->path != info->dlpi_name) return 0;
        for (ElfW(Half) i = 0; i < info->dlpi_phnum; ++i)
          if (info->dlpi_phdr[i].p_type == PT_TLS) s->size = info->dlpi_phdr[i].p_memsz;
        return 1;
      },
      &search);
  return search.size;
}

TEST(LateLoad, TheCoreLoadsIntoARunningProcess) {
  void* core = dlopen(PYL_LIBRARY, RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(core, nullptr) << dlerror();
  EXPECT_NE(dlsym(core, "pylClientInitialize"), nullptr) << dlerror();
  EXPECT_EQ(dlclose(core), 0);
}

// The core's file read as the loader reads it: a block in static TLS, of the
// size the loader took.
TEST(LateLoad, TheCoreFileTellsTheBlockTheLoaderTakes) {
  const LoadedCore core;
  ASSERT_NE(core.handle(), nullptr) << dlerror();
  const std::string path = core.file();
  ASSERT_FALSE(path.empty());
  std::string why;
  const std::optional<ElfTls> tls = readElfTls(path, why);
  ASSERT_TRUE(tls) << why;
  EXPECT_TRUE(tls->staticTls) << "the core reads its thread-locals at fixed offsets";
  EXPECT_GT(tls->blockSize, 0u);
  EXPECT_EQ(tls->blockSize, loadedBlockSize(path));
}

// Every library beside the core whose thread-local block must sit in static
// TLS (the core, and any exit or plug-in that reads thread-locals at fixed
// offsets) may be loaded late into one process: together they keep to the
// share.
TEST(LateLoad, LibrariesLoadedLateKeepToTheirShareOfStaticTls) {
  const std::filesystem::path corePath = PYL_LIBRARY;
  uint64_t total = 0;
  std::string blocks;
  bool coreCounted = false;
  for (const auto& entry : std::filesystem::directory_iterator(corePath.parent_path())) {
    const std::string name = entry.path().filename();
    // Each library once: its file, lib<name>.so or the versioned
    // lib<name>.so.<version>, not the links to it.
    if (entry.is_symlink() || !entry.is_regular_file() || !name.starts_with("lib") ||
        (!name.ends_with(".so") && name.find(".so.") == std::string::npos))
      continue;
    std::string why;
    const std::optional<ElfTls> tls = readElfTls(entry.path(), why);
    ASSERT_TRUE(tls) << why;
    if (!tls->staticTls) continue;
    total += tls->blockSize;
    blocks += " " + name + " " + std::to_string(tls->blockSize);
    coreCounted |= std::filesystem::equivalent(entry.path(), corePath);
  }
  EXPECT_TRUE(coreCounted) << blocks;
  EXPECT_LE(total, kStaticTlsShare)
      << "thread-local blocks in static TLS:" << blocks << " (bytes). A library loaded after "
      << "the process started (a JVM's natives, an exit, a plug-in) that brings these in finds "
      << "their blocks in the C library's small reserve, shared with other libraries; when they "
      << "do not fit, the load fails. Keep large thread-locals on the heap behind one pointer.";
}

}  // namespace
}  // namespace pyl::test
