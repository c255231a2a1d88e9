// Resource manager: objects shared between threads are counted by their
// users and destroyed through their class's callback at the last drop.
// Anchor aliases: process-unique numbers.
#pragma once

#include <cstdint>

#include "saq_export.h"

extern "C" {

typedef void (*RES1_DestroyCallback)(void* object);

// Results of the RES1_ and ANC1_ calls.
inline constexpr int RES1_OK = 0;
inline constexpr int RES1_BAD_ARGUMENT = 1;
inline constexpr int RES1_BAD_HANDLE = 2;

// Registers a class: its destroy callback and name. *classHandle receives it.
SAQ_EXPORT int RES1_Register(uint32_t* classHandle, RES1_DestroyCallback destroy, const char* name,
                             uint32_t nameLength);
// Creates an object of the class with the creator's claim; *objectHandle
// receives it. flags must be 0.
SAQ_EXPORT int RES1_Create(uint32_t* objectHandle, uint32_t classHandle, uint32_t flags,
                           void* object);
// Adds a user; *object receives the object pointer.
SAQ_EXPORT int RES1_Use(uint32_t objectHandle, uint32_t classHandle, void** object);
// Removes a user; the last drop after the creator's RES1_Destroy destroys the
// object through its class's callback.
SAQ_EXPORT int RES1_Drop(uint32_t objectHandle);
// Releases the creator's claim. The object lives on while it has users; it
// is destroyed at the last RES1_Drop.
SAQ_EXPORT int RES1_Destroy(uint32_t objectHandle);

// A number no other reservation in this process holds (never 0).
SAQ_EXPORT int ANC1_ReserveAlias(uint32_t* alias);
SAQ_EXPORT int ANC1_ReleaseAlias(uint32_t alias);

}  // extern "C"
