#include "mf_raise.h"

void vobMfRaise(uint32_t returnCode, const char* returnCodeName, const char* function,
                uint32_t line, const char* file, const std::string& text) {
  vobRaise(returnCode, returnCodeName, 1, VobError::ERROR,
           {function, line, file, "$Revision: 1.1 $"}, text);
}
