// Settings of the running machine: the debug channel ("setDebugOut",
// "printDebug") and the current time zone ("setCurrentTimeZone",
// "getCurrentTimeZone"). They last as long as the machine.
#pragma once

class ZemMpFuncRegistry;
void zemMpRegisterRunSettingFuncs(ZemMpFuncRegistry& registry);
