// What the mode plug-ins' start loops do first.
#pragma once

class WUB_PluginBase;

// The configured BusinessServiceName, announced on the console; null, with
// WUB_NoHostname recorded on the plug-in, when none is configured.
const char* WUB_ServiceToRun(WUB_PluginBase& plugin);
