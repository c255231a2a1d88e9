// A thread's captured argument bytes, which the entry record of the
// thread's next traced call carries.
#pragma once

#include <pthread.h>

#include <cstdint>

struct PYLFFDCARGS {
  pthread_t thread;
  uint32_t used;
  uint32_t capacity;
  uint8_t* buffer;
  PYLFFDCARGS* next;
};
