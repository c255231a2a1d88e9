// The bytes of a failure-trace dump file and writing them out.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "core/failure_trace.h"
#include "oslayer/clock.h"

namespace pyl {

struct PylThreadContext;

inline constexpr uint32_t PYL_FFDC_SIGNATURE = 0x5A464443;
inline constexpr uint32_t PYL_FFDC_VERSION = 2;
inline constexpr uint32_t PYL_FFDC_ENVIRONMENT = 0x01010000;
inline constexpr size_t PYL_FFDC_HEADER_SIZE = 1208;
inline constexpr size_t PYL_FFDC_RECORD_SIZE = 32;
inline constexpr size_t PYL_FFDC_DIRSTRING_SIZE = 265;

using FfdcHeaderBytes = std::array<uint8_t, PYL_FFDC_HEADER_SIZE>;
using FfdcRecordBytes = std::array<uint8_t, PYL_FFDC_RECORD_SIZE>;

// The header, 32-bit words little-endian. The context's errors, thread,
// process and configuration are left zero without a context; the directory
// settings string is cut to 264 characters.
FfdcHeaderBytes encodeFfdcHeader(const PylThreadContext* context, const osl::WallTime& dumpTime,
                                 const std::string& directorySettings, uint32_t recordCount);

FfdcRecordBytes encodeFfdcRecord(const PYLFFDCRECORD& record);

enum class FfdcWriteResult { NotCreated, Failed, Written };

// Writes header and records to a temporary file in folder (the current
// directory when empty), then renames it to name; a file that was not
// completely written leaves nothing behind.
FfdcWriteResult writeFfdcFile(const std::string& folder, const std::string& name,
                              const FfdcHeaderBytes& header, const FfdcRingView& ring);

}  // namespace pyl
