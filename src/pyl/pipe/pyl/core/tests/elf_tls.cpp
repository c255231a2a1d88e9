#include "core/tests/elf_tls.h"

#include <elf.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace pyl::test {
namespace {

// Far more than any library has: more program headers is a damaged file;
// DT_FLAGS lies among the first dynamic entries.
constexpr size_t kMaxProgramHeaders = 256;
constexpr uint64_t kMaxDynamicEntries = 4096;

class File {
 public:
  explicit File(const std::string& path) : fd_(::open(path.c_str(), O_RDONLY | O_CLOEXEC)) {
    struct stat st {};
    if (fd_ >= 0 && ::fstat(fd_, &st) == 0) size_ = static_cast<uint64_t>(st.st_size);
  }
  ~File() {
    if (fd_ >= 0) ::close(fd_);
  }
  File(const File&) = delete;
  File& operator=(const File&) = delete;

  bool opened() const { return fd_ >= 0; }

  // Reads length bytes at offset when they all lie inside the file.
  bool read(uint64_t offset, void* into, uint64_t length) const {
    if (offset > size_ || length > size_ - offset) return false;
    return ::pread(fd_, into, length, static_cast<off_t>(offset)) == static_cast<ssize_t>(length);
  }

 private:
  int fd_;
  uint64_t size_ = 0;
};

bool isOwnElf(const Elf64_Ehdr& header) {
  return std::memcmp(header.e_ident, ELFMAG, SELFMAG) == 0 &&
         header.e_ident[EI_CLASS] == ELFCLASS64 && header.e_ident[EI_DATA] == ELFDATA2LSB &&
         header.e_machine == EM_X86_64 && header.e_phentsize == sizeof(Elf64_Phdr);
}

// Whether the dynamic section sets DF_STATIC_TLS; nullopt when it lies
// outside the file.
std::optional<bool> staticTlsFlag(const File& file, const Elf64_Phdr& dynamic) {
  const uint64_t count =
      std::min<uint64_t>(dynamic.p_filesz / sizeof(Elf64_Dyn), kMaxDynamicEntries);
  std::vector<Elf64_Dyn> entries(count);
  if (!file.read(dynamic.p_offset, entries.data(), count * sizeof(Elf64_Dyn))) return std::nullopt;
  for (const Elf64_Dyn& entry : entries) {
    if (entry.d_tag == DT_NULL) break;
    if (entry.d_tag == DT_FLAGS) return (entry.d_un.d_val & DF_STATIC_TLS) != 0;
  }
  return false;
}

}  // namespace

std::optional<ElfTls> readElfTls(const std::string& path, std::string& why) {
  const File file(path);
  if (!file.opened()) {
    why = "cannot open " + path;
    return std::nullopt;
  }
  Elf64_Ehdr header{};
  if (!file.read(0, &header, sizeof header) || !isOwnElf(header)) {
    why = path + " is no 64-bit x86-64 ELF file";
    return std::nullopt;
  }
  if (header.e_phnum > kMaxProgramHeaders) {
    why = path + " claims " + std::to_string(header.e_phnum) + " program headers";
    return std::nullopt;
  }
  std::vector<Elf64_Phdr> segments(header.e_phnum);
  if (!file.read(header.e_phoff, segments.data(), segments.size() * sizeof(Elf64_Phdr))) {
    why = path + ": the program headers lie outside the file";
    return std::nullopt;
  }
  ElfTls tls;
  for (const Elf64_Phdr& segment : segments) {
    if (segment.p_type == PT_TLS) tls.blockSize = segment.p_memsz;
    if (segment.p_type != PT_DYNAMIC) continue;
    const std::optional<bool> flag = staticTlsFlag(file, segment);
    if (!flag) {
      why = path + ": the dynamic section lies outside the file";
      return std::nullopt;
    }
    tls.staticTls = *flag;
  }
  return tls;
}

}  // namespace pyl::test
