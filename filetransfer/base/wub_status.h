// The status every file-transfer operation returns, 0 for success, with the
// name and explanation of each code.
#pragma once

#include <cstdint>

enum WUB_Status : int32_t {
#define WUB_STATUS(name, text) name,
#include "wub_status_list.h"
#undef WUB_STATUS
};

// The code's name; "??" outside 0 to 187.
const char* WUB_GetStatusText(int32_t status);
// The code's explanation for 0 to 188; "" outside.
const char* WUB_GetStatusMessage(int32_t status);
// The first code whose name equals text exactly; 189 when none does.
int32_t WUB_GetStatusCodeFromText(const char* text);
