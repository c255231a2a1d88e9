// The attribute tables and the attribute-name table as data.
#include "attrib_table_data.h"

namespace pylldci {

// Holds the directory schema as constant data: one list that numbers the attribute names, and one
// row table per entry type. A row starts with its number within its table, followed by the
// attribute name, and ends with a text or null. The names tie the two together, since a table row
// refers to an attribute by its spelling and not by its number in the list. The tables are marked
// extern because a const object at namespace scope would otherwise be private to this source file.
const char* const kAttributeNames[kAttributeNameCount + 1] = {
    nullptr,
    "authorization", "autostart", "availability", "bridge", "class", "connectedsubnet",
    "createtime", "element", "encryption", "environmentstyle", "etecatcher", "etecontrol",
    "eteinterval", "etemessages", "expireinterval", "expires", "fileinformation", "inflight",
    "inlineservice", "machine", "maxinstances", "messagetype", "mininstances", "native",
    "networknamehi", "networknamelo", "parameters", "perfcontrol", "perfinterval", "routeentry",
    "subnet", "description", "audit", "auditbytes", "auditoutput", "connectiontype", "locationdata",
    "locationstyle", "loggets", "logputs", "nickname", "replay", "actions", "emsapiprofile",
    "emsservice", "error", "maxmsg", "message", "notifyapiprofile", "velaconfig", "systemconfig",
    "time", "messagelist", "errorprofile", "transformation", "exceptionmgt", "requestopts",
    "priority", "persistence", "format", "formatname", "feedback", "expiry", "codepage", "encoding",
    "transtype", "msgdata", "msgtype", "msgsize", "tagdata", "tagtype", "tagsize", "responseopts",
    "waitlength", "primarylogfile", "primarylogqueue", "profiletype", "entry", "interfaceversion",
    "workq", "workqmanager", "enablelogging", "logclientgroup", "logservice",
    "undeliverableclientgroup", "undeliverableservice", "securitykeypromptprocess", "securitydll",
    "businesscomponent", "lrepclientgroup", "lrepservice", "enableauditing", "auditclientgroup",
    "auditservice", "receivekey", "sendkey", "operationalstatus", "clientgroup", "businessservice",
    "replicatype", "replicastatus", "veladn", "velaversion", "batchsize", "batchinterval",
    "retrycount", "transcontrol", "inflightmessages", "transfersz", "alertsmax", "blocking",
    "bridgeprofile", "appmgrcontrol", "subsystem", "subsystemid", "beprofile", "clientprofile",
    "velaroot", "velauserid", "velapassword", "confirmation", "profilefields", "tempavail", "mask",
    "msgname", "mqtxqmanager", "mqqmgr", "mqqmodel", "nodekey", "cachesize", "cacheretain", "ctime",
    "csize", "log", "mqseriesv5", "rtetime", "rtesize", "britime", "logfilename", "ems",
    "deadletter", "mqoptions", "persist", "nodeprofile", "failuretracesize", "failuretracedir",
    "failuretracecond", "maxappl", "checktime", "lumtdays", "lumtentries", "lumtactive", "location",
    "httpproxy", "logsize", "lognum", "logging", "logprefix", "nlslocaledir", "lumtcomplete",
    "retaininterval", "proxy", "pubsubstyle", "pubsubsubject", "pubsubopts", "commonroot",
    "namespace", "tibmaxsize", "tibmaxtime", "tibmaxdepth", "mqpubsub", "loadbalance", "outmsglist",
    "connidletimeout",
};

// BS: business service.
extern const AttrRowData kBSRows[] = {
    {0, "routeentry", 100, false, true, nullptr},
    {1, "etecontrol", 100, false, false, "off"},
    {2, "audit", 150, false, false, "none"},
    {3, "inflight", 300, false, false, "off"},
};

// BC: business component.
extern const AttrRowData kBCRows[] = {
    {0, "element", 100, false, true, nullptr},
    {1, "messagelist", 200, false, true, nullptr},
    {2, "loadbalance", 320, false, true, "unused"},
    {3, "outmsglist", 320, false, true, nullptr},
    {4, "namespace", 320, false, true, nullptr},
};

// BE: business element.
extern const AttrRowData kBERows[] = {
    {0, "availability", 100, false, false, "1"},
    {1, "class", 100, false, false, "0"},
    {2, "native", 100, false, false, "0"},
    {3, "perfcontrol", 100, false, false, "none"},
    {4, "perfinterval", 100, false, false, "0"},
    {5, "subnet", 100, true, false, nullptr},
    {6, "networknamehi", 100, true, false, nullptr},
    {7, "networknamelo", 100, true, false, nullptr},
    {8, "inlineservice", 100, true, false, nullptr},
    {9, "autostart", 100, false, false, "1"},
    {10, "environmentstyle", 100, false, false, nullptr},
    {11, "parameters", 100, false, false, nullptr},
    {12, "maxinstances", 100, false, false, "20"},
    {13, "mininstances", 100, false, false, "1"},
    {14, "fileinformation", 100, false, false, nullptr},
    {15, "connectiontype", 100, false, false, "local"},
    {16, "audit", 150, false, false, "none"},
    {17, "primarylogfile", 200, false, false, nullptr},
    {18, "primarylogqueue", 200, false, false, nullptr},
    {19, "errorprofile", 200, false, false, nullptr},
    {20, "velaversion", 300, false, false, nullptr},
    {21, "codepage", 300, false, false, nullptr},
    {22, "confirmation", 300, false, false, "0"},
    {23, "retaininterval", 300, false, false, nullptr},
    {24, "tempavail", 300, false, false, "1"},
    {25, "appmgrcontrol", 300, false, false, "0"},
};

// BG: bridge.
extern const AttrRowData kBGRows[] = {
    {0, "availability", 100, false, false, "1"},
    {1, "perfcontrol", 100, false, false, "none"},
    {2, "perfinterval", 100, false, false, "0"},
    {3, "subnet", 100, true, false, nullptr},
    {4, "networknamehi", 100, true, false, nullptr},
    {5, "networknamelo", 100, true, false, nullptr},
    {6, "inlineservice", 100, true, false, nullptr},
    {7, "autostart", 100, false, false, "1"},
    {8, "environmentstyle", 100, false, false, nullptr},
    {9, "parameters", 100, false, false, nullptr},
    {10, "maxinstances", 100, false, false, "20"},
    {11, "mininstances", 100, false, false, "1"},
    {12, "connectedsubnet", 100, false, true, nullptr},
    {13, "fileinformation", 100, false, false, nullptr},
    {14, "connectiontype", 100, false, false, "local"},
    {15, "audit", 150, false, false, "none"},
    {16, "primarylogfile", 200, false, false, nullptr},
    {17, "primarylogqueue", 200, false, false, nullptr},
    {18, "errorprofile", 200, false, false, nullptr},
    {19, "batchsize", 300, false, false, nullptr},
    {20, "batchinterval", 300, false, false, nullptr},
    {21, "retrycount", 300, false, false, nullptr},
    {22, "transcontrol", 300, false, false, nullptr},
    {23, "mqtxqmanager", 300, false, false, nullptr},
    {24, "retaininterval", 300, false, false, nullptr},
};

// MD: message description.
extern const AttrRowData kMDRows[] = {
    {0, "encryption", 100, false, false, "0"},
    {1, "authorization", 100, false, false, "0"},
    {2, "messagetype", 100, false, false, "text"},
    {3, "etecontrol", 100, false, false, "off"},
    {4, "audit", 150, false, false, "none"},
    {5, "inflight", 300, false, false, "off"},
};

// CL: client.
extern const AttrRowData kCLRows[] = {
    {0, "etecontrol", 100, false, false, "off"},
    {1, "etecatcher", 150, false, false, nullptr},
    {2, "eteinterval", 150, false, false, "0"},
    {3, "etemessages", 150, false, false, "0"},
    {4, "inflight", 150, false, false, "off"},
    {5, "perfcontrol", 100, false, false, "none"},
    {6, "perfinterval", 100, false, false, "0"},
    {7, "subnet", 100, true, false, nullptr},
    {8, "networknamehi", 100, true, false, nullptr},
    {9, "networknamelo", 100, true, false, nullptr},
    {10, "inlineservice", 100, true, false, nullptr},
    {11, "expireinterval", 100, false, false, "2000"},
    {12, "connectiontype", 100, false, false, "local"},
    {13, "audit", 150, false, false, "none"},
    {14, "primarylogfile", 200, false, false, nullptr},
    {15, "primarylogqueue", 200, false, false, nullptr},
    {16, "messagelist", 200, false, true, nullptr},
    {17, "errorprofile", 200, false, false, nullptr},
    {18, "codepage", 300, false, false, nullptr},
    {19, "confirmation", 300, false, false, "0"},
    {20, "retaininterval", 300, false, false, nullptr},
    {21, "outmsglist", 320, false, false, nullptr},
};

// SU: startup.
extern const AttrRowData kSURows[] = {
    {0, "bridge", 100, false, true, nullptr},
    {1, "element", 100, false, true, nullptr},
    {2, "machine", 100, true, false, nullptr},
};

// LC: location.
extern const AttrRowData kLCRows[] = {
    {0, "locationstyle", 150, false, false, nullptr},
    {1, "locationdata", 150, false, false, nullptr},
    {2, "nickname", 150, false, false, nullptr},
};

// AU: audit.
extern const AttrRowData kAURows[] = {
    {0, "audit", 150, false, false, "1"},
    {1, "replay", 150, false, false, "1"},
    {2, "loggets", 150, false, false, "1"},
    {3, "logputs", 150, false, false, "1"},
    {4, "auditbytes", 150, false, false, "-1"},
};

// SN: subnet utilities.
extern const AttrRowData kSNRows[] = {
    {0, "transformation", 200, false, false, nullptr},
    {1, "exceptionmgt", 200, false, false, nullptr},
    {2, "errorprofile", 200, false, false, nullptr},
};

// EP: error profile.
extern const AttrRowData kEPRows[] = {
    {0, "actions", 200, false, false, nullptr},
    {1, "velaconfig", 200, false, false, nullptr},
    {2, "time", 200, false, false, nullptr},
    {3, "systemconfig", 200, false, false, nullptr},
    {4, "message", 200, false, false, nullptr},
    {5, "error", 200, false, false, nullptr},
    {6, "emsservice", 200, false, false, nullptr},
    {7, "emsapiprofile", 200, false, false, nullptr},
    {8, "notifyapiprofile", 200, false, false, nullptr},
    {9, "maxmsg", 200, false, false, nullptr},
};

// PP: put profile.
extern const AttrRowData kPPRows[] = {
    {0, "requestopts", 200, false, false, nullptr},
    {1, "priority", 200, false, false, nullptr},
    {2, "persistence", 200, false, false, nullptr},
    {3, "format", 200, false, false, nullptr},
    {4, "formatname", 200, false, false, nullptr},
    {5, "feedback", 200, false, false, nullptr},
    {6, "expiry", 200, false, false, nullptr},
    {7, "codepage", 200, false, false, nullptr},
    {8, "encoding", 200, false, false, nullptr},
    {9, "transtype", 200, false, false, nullptr},
    {10, "errorprofile", 200, false, false, nullptr},
    {11, "msgdata", 200, false, false, nullptr},
    {12, "msgtype", 200, false, false, nullptr},
    {13, "msgsize", 200, false, false, nullptr},
    {14, "tagdata", 200, false, false, nullptr},
    {15, "tagtype", 200, false, false, nullptr},
    {16, "tagsize", 200, false, false, nullptr},
    {17, "profiletype", 200, false, false, "override"},
    {18, "mask", 300, false, false, nullptr},
    {21, "pubsubopts", 300, false, false, "none"},
    {19, "pubsubstyle", 300, false, false, "none"},
    {20, "pubsubsubject", 300, false, false, nullptr},
};

// GP: get profile.
extern const AttrRowData kGPRows[] = {
    {0, "responseopts", 200, false, false, nullptr},
    {1, "waitlength", 200, false, false, nullptr},
    {2, "transtype", 200, false, false, nullptr},
    {3, "errorprofile", 200, false, false, nullptr},
    {4, "profiletype", 200, false, false, "override"},
    {5, "mask", 300, false, false, nullptr},
    {6, "pubsubstyle", 300, false, false, "none"},
};

// DT: dictionary.
extern const AttrRowData kDTRows[] = {
    {0, "entry", 200, false, true, nullptr},
};

// FGC: gateway configuration.
extern const AttrRowData kFGCRows[] = {
    {0, "workq", 200, false, false, nullptr},
    {1, "workqmanager", 200, false, false, nullptr},
    {2, "enablelogging", 200, false, false, nullptr},
    {3, "logclientgroup", 200, false, false, nullptr},
    {4, "logservice", 200, false, false, nullptr},
    {5, "undeliverableclientgroup", 200, false, false, nullptr},
    {6, "undeliverableservice", 200, false, false, nullptr},
    {7, "securitykeypromptprocess", 200, false, false, nullptr},
    {8, "securitydll", 200, false, false, nullptr},
};

// FTM: to-message-partner configuration.
extern const AttrRowData kFTMRows[] = {
    {0, "businesscomponent", 200, false, false, nullptr},
    {1, "lrepclientgroup", 200, false, false, nullptr},
    {2, "lrepservice", 200, false, false, nullptr},
    {3, "enableauditing", 200, false, false, nullptr},
    {4, "auditclientgroup", 200, false, false, nullptr},
    {5, "auditservice", 200, false, false, nullptr},
    {6, "receivekey", 200, false, false, nullptr},
    {7, "sendkey", 200, false, false, nullptr},
    {8, "operationalstatus", 200, false, false, nullptr},
};

// FFM: from-message-partner configuration.
extern const AttrRowData kFFMRows[] = {
    {0, "clientgroup", 200, false, false, nullptr},
    {1, "businessservice", 200, false, false, nullptr},
    {2, "enableauditing", 200, false, false, nullptr},
    {3, "auditclientgroup", 200, false, false, nullptr},
    {4, "auditservice", 200, false, false, nullptr},
    {5, "receivekey", 200, false, false, nullptr},
    {6, "sendkey", 200, false, false, nullptr},
    {7, "operationalstatus", 200, false, false, nullptr},
};

// LS: directory server.
extern const AttrRowData kLSRows[] = {
    {0, "replicatype", 200, false, false, nullptr},
    {1, "replicastatus", 200, false, false, nullptr},
    {2, "veladn", 200, false, false, nullptr},
};

// Node: node.
extern const AttrRowData kNodeRows[] = {
    {0, "mqqmgr", 300, false, false, nullptr},
    {1, "mqqmodel", 300, false, false, "PYLMODEL"},
    {2, "nodekey", 300, false, false, nullptr},
    {3, "cachesize", 300, false, false, "4"},
    {4, "cacheretain", 300, false, false, "5"},
    {5, "ctime", 300, false, false, "300"},
    {6, "csize", 300, false, false, "65535"},
    {7, "log", 300, false, false, nullptr},
    {8, "mqseriesv5", 300, false, false, nullptr},
    {9, "rtetime", 300, false, false, "900"},
    {10, "rtesize", 300, false, false, "10"},
    {11, "britime", 300, false, false, "900"},
    {12, "logfilename", 300, false, false, "pyluser.log"},
    {13, "ems", 300, false, false, "PYLEMS"},
    {14, "deadletter", 300, false, false, nullptr},
    {15, "mqoptions", 300, false, false, "nodisc"},
    {16, "persist", 300, false, false, nullptr},
    {17, "nodeprofile", 300, false, false, nullptr},
    {18, "failuretracesize", 300, false, false, "1000"},
    {19, "failuretracedir", 300, false, false, ""},
    {20, "failuretracecond", 300, false, false, nullptr},
    {21, "maxappl", 300, false, false, "10"},
    {22, "transfersz", 300, false, false, "20"},
    {23, "checktime", 300, false, false, "300"},
    {24, "lumtdays", 300, false, false, "7"},
    {25, "lumtentries", 300, false, false, "200"},
    {26, "lumtactive", 300, false, false, "300"},
    {27, "lumtcomplete", 300, false, false, "300"},
    {28, "location", 300, false, false, nullptr},
    {29, "httpproxy", 300, false, false, nullptr},
    {30, "logsize", 300, false, false, "1048576"},
    {31, "lognum", 300, false, false, "4"},
    {32, "logging", 300, false, false, "0"},
    {33, "logprefix", 300, false, false, nullptr},
    {34, "nlslocaledir", 300, false, false, nullptr},
    {35, "profilefields", 300, false, false, nullptr},
    {36, "tibmaxsize", 300, false, false, "0"},
    {37, "tibmaxtime", 300, false, false, "60"},
    {38, "tibmaxdepth", 300, false, false, "0"},
    {39, "mqpubsub", 300, false, false, "1"},
    {40, "connidletimeout", 300, false, false, "0"},
};

// DE: base table.
extern const AttrRowData kDERows[] = {
    {0, "cn", 100, true, false, nullptr},
    {1, "description", 100, false, false, nullptr},
    {2, "version", 150, false, false, "200"},
};

}  // namespace pylldci
