// The list of a connection's exits that a context query hands out: one
// 12-byte entry per exit, chain by chain.
#pragma once

#include <cstdint>

#include "core/exit_registry.h"
#include "pyl/pyl_types.h"

// Size of one entry: exit type, interface level and method, 32 bits each.
inline constexpr uint32_t PYL_EXIT_INFO_ENTRY = 12;

// Counts the exits of the chain that begins at first (0 for none).
void pylThemeCountILS(HPYL handle, const pyl::PylExitNode* first, uint32_t* count);

// Writes an entry for each exit of the chain at *cursor, in chain order,
// with the exit type given, and moves *cursor behind them.
void pylThemeCopyILSInfo(HPYL handle, uint32_t exitType, const pyl::PylExitNode* first,
                         uint8_t** cursor);
