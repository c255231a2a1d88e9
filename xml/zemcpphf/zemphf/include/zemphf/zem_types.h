// The integer types of the helper-function APIs.
#pragma once

// 64-bit integers of the object and handle APIs.
typedef long long ZEMINT64;
typedef unsigned long long ZEMUINT64;
