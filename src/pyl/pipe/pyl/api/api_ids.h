// Failure-trace function identifiers of the exported calls.
#pragma once

#include <cstdint>

namespace pyl::apiid {

inline constexpr uint32_t GetLastError = 1;
inline constexpr uint32_t ClientInitialize = 2;
inline constexpr uint32_t ServerInitialize = 3;
inline constexpr uint32_t Terminate = 4;
inline constexpr uint32_t FreeBuffer = 5;
inline constexpr uint32_t PutRequest = 6;
inline constexpr uint32_t PutResponse = 7;
inline constexpr uint32_t GetRequest = 8;
inline constexpr uint32_t GetResponse = 9;
inline constexpr uint32_t CloseHandle = 10;
inline constexpr uint32_t Commit = 11;
inline constexpr uint32_t Rollback = 12;
inline constexpr uint32_t FormatError = 13;
inline constexpr uint32_t WriteLog = 14;
inline constexpr uint32_t SendAlert = 15;
inline constexpr uint32_t PutException = 16;
inline constexpr uint32_t ReportError = 17;
inline constexpr uint32_t OpenStorageQueue = 18;
inline constexpr uint32_t PutToStorageQueue = 19;
inline constexpr uint32_t GetFromStorageQueue = 20;
inline constexpr uint32_t CloseStorageQueue = 21;
inline constexpr uint32_t DeleteStorageQueue = 22;
inline constexpr uint32_t DirLookUp = 25;
inline constexpr uint32_t DirGetItem = 26;
inline constexpr uint32_t DirUpdateItem = 27;
inline constexpr uint32_t DirDeleteItem = 28;
inline constexpr uint32_t DirGetModCount = 29;
inline constexpr uint32_t QueryTheme = 31;
inline constexpr uint32_t BuildTheme = 32;
inline constexpr uint32_t QueryContext = 33;
inline constexpr uint32_t DirGetDnEx = 34;
inline constexpr uint32_t DirSetItemEx = 35;
inline constexpr uint32_t DirSetDnEx = 36;
inline constexpr uint32_t DirCountAttributesEx = 37;
inline constexpr uint32_t DirGetValueEx = 38;
inline constexpr uint32_t DirGetAttributeAtEx = 39;
inline constexpr uint32_t Query = 45;
inline constexpr uint32_t DirSetAccess = 47;
inline constexpr uint32_t SPIBridgeForward = 1004;
inline constexpr uint32_t SPIPurgeQToEMS = 1005;
inline constexpr uint32_t SPISetLdapService = 1006;
inline constexpr uint32_t SPIQmgrConnect = 1008;
inline constexpr uint32_t SetILSData = 23;
inline constexpr uint32_t GetILSData = 24;
inline constexpr uint32_t InterpretMessage = 30;
inline constexpr uint32_t WriteSysLog = 40;
inline constexpr uint32_t PutControlRequest = 41;
inline constexpr uint32_t PutControlResponse = 42;
inline constexpr uint32_t PutMessage = 43;
inline constexpr uint32_t PutResponseMessage = 44;
inline constexpr uint32_t GetError = 46;
inline constexpr uint32_t DeleteQueue = 1002;
inline constexpr uint32_t SPIInitialize = 1003;
inline constexpr uint32_t SPIAllocBuffer = 1007;
inline constexpr uint32_t Initialize = 5172;

}  // namespace pyl::apiid
