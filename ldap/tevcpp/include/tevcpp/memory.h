// Memory of the LDAP object API: where a block lives, and binary values.
//
// Objects and texts handed out by the library come from its own tagged
// blocks; give them back through DConnection::deleteObject and
// DConnection::freeString, never through free or delete.
#pragma once

#include <cstddef>
#include <cstdint>

#include "tevcpp_export.h"

// Where an object of the allocating classes is meant to live.
enum Mem {
  MEM_DEFAULT = 0,  // "SHAR" while a file store loads, "HEAP" otherwise
  MEM_SHARED = 1,   // "SHAR": memory of the process-wide file store tree
};

// A binary value: length bytes at data, with no terminator implied. The
// bytes are a library block.
struct Dbinary {
  uint32_t length;
  char* data;
};

// Base of the classes whose objects are library blocks. Their constructors
// are private: objects are made by DConnection and the library.
struct TEVCPP_EXPORT TaggedObject {
  static void* operator new(std::size_t size, Mem mem);
  static void operator delete(void* block);
  static void operator delete(void* block, Mem mem);
};
