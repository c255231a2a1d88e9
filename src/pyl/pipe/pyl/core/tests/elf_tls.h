// The thread-local block a library file asks for, read from its ELF program
// headers and dynamic section.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace pyl::test {

struct ElfTls {
  uint64_t blockSize = 0;  // the PT_TLS segment's memory size, 0 without one
  bool staticTls = false;  // DF_STATIC_TLS: the block must sit in static TLS
};

// The file's block; nullopt with why set when it is no 64-bit ELF file of
// this machine or its headers lie outside it.
std::optional<ElfTls> readElfTls(const std::string& path, std::string& why);

}  // namespace pyl::test
