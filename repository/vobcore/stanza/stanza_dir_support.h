// What the stanza directory's sources share: the log lines of its "LOG"
// block and the raise of its directory-layer errors.
#pragma once

#include <cstdint>
#include <string>

// Log levels of the stanza directory's log lines.
inline constexpr uint32_t VOB_STANZA_LOG_STATE = 16;
inline constexpr uint32_t VOB_STANZA_LOG_DETAIL = 64;

void vobStanzaDirLog(uint32_t level, const std::string& text);

// Raises a full error of layer VOBOP_REPOSITORY, reason 0, type ERROR.
[[noreturn]] void vobStanzaDirRaise(uint32_t returnCode, const char* returnCodeName,
                                    uint32_t position, const char* function, uint32_t line,
                                    const std::string& detail);

// Raises VOBRC_STANZA_NOT_SUPPORTED of layer PYLOP_LDAP, position 0.
[[noreturn]] void vobStanzaNotSupported(const char* function, uint32_t line);
