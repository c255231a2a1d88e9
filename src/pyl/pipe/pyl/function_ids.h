// Failure-trace function ids of the core's traced functions (the names are
// in pylxtra's function-id table).
#pragma once

#include <cstdint>

namespace pyl::fid {
// A function's id is written to the FunctionId field of its trace records, in memory and in the
// dump file, while its name is kept in a separate table. Changing a number here without that table
// would label records with the wrong function. The values are unique and ascend down the list.
inline constexpr uint32_t RecordError = 4001;
inline constexpr uint32_t BufferAlloc = 4007;
inline constexpr uint32_t BufferRelease = 4008;
inline constexpr uint32_t RouteAlloc = 5001;
inline constexpr uint32_t RouteAccess = 5002;
inline constexpr uint32_t RouteRegister = 5003;
inline constexpr uint32_t RouteDeRegister = 5004;
inline constexpr uint32_t RouteRelease = 5005;
// Numbers are not contiguous: 5006 is not defined here, so an id cannot be worked out from its
// place in the list.
inline constexpr uint32_t RouteRtnToClient = 5007;
inline constexpr uint32_t RouteCheckName = 5008;
inline constexpr uint32_t ThemeAccess = 5015;
inline constexpr uint32_t ThemeRegister = 5016;
inline constexpr uint32_t ThemeDeRegister = 5017;
inline constexpr uint32_t ThemeRelease = 5018;
inline constexpr uint32_t ThemeTerminate = 5019;
inline constexpr uint32_t ThemeIdCreate = 5020;
inline constexpr uint32_t ThemeIdUnique = 5021;
inline constexpr uint32_t ThemeClose = 5022;
inline constexpr uint32_t ThemeCheckDuplicate = 5023;
inline constexpr uint32_t ILSDataAccess = 5024;
inline constexpr uint32_t ILSDataRegister = 5025;
inline constexpr uint32_t ILSDataSetBuff = 5026;
inline constexpr uint32_t ILSDataStore = 5027;
inline constexpr uint32_t ILSDataClear = 5028;
inline constexpr uint32_t ILSDataGetBuff = 5029;
inline constexpr uint32_t ILSDataRetrieve = 5030;
inline constexpr uint32_t ILSDataDeRegister = 5031;
inline constexpr uint32_t ILSDataRelease = 5032;
// 5033 is likewise absent between ILSDataRelease and this id.
inline constexpr uint32_t ILSDataClose = 5034;
inline constexpr uint32_t PersistStore = 5035;
inline constexpr uint32_t PersistRetrieve = 5036;
inline constexpr uint32_t PersistRelease = 5037;
// The buffer functions are split over two ranges, with alloc and release at 4007 and 4008 but
// realloc and terminate at 5047 and 5048. A filter on one range would miss half of them.
inline constexpr uint32_t BufferRealloc = 5047;
inline constexpr uint32_t BufferTerminate = 5048;
inline constexpr uint32_t ErrorInitCall = 5128;
inline constexpr uint32_t ReallocateWorkflow = 5160;
inline constexpr uint32_t ModifyWorkflow = 5161;
inline constexpr uint32_t ValidateWorkflow = 5162;
inline constexpr uint32_t CoreBuildWFlow = 5163;
inline constexpr uint32_t CoreSetMessageStatus = 5164;
inline constexpr uint32_t AccessThread = 5174;
inline constexpr uint32_t SetThreadConfig = 5175;
inline constexpr uint32_t GetLogLevel = 5197;
inline constexpr uint32_t InitSysConfig = 5216;
inline constexpr uint32_t InitSysConfigUserId = 5217;
inline constexpr uint32_t ThemeVerify = 5232;
inline constexpr uint32_t InsertXForm = 5250;
inline constexpr uint32_t StoreErrInfo = 5270;
inline constexpr uint32_t TerminateThread = 5275;
}  // namespace pyl::fid
