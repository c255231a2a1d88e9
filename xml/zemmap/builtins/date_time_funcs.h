// Dates and times from their parts, and the parts of dates and times:
// "datetime", "date" and "time" from numbers, "datetime" from a date and a
// time, "year" ... "mseconds".
#pragma once

class ZemMpFuncRegistry;
// Registers the constructors and the part functions in their order.
void zemMpRegisterDateTimeFuncs(ZemMpFuncRegistry& registry);
