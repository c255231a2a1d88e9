// The directory exit's entries, one per slot of its function table.
#pragma once

#include <cstdint>

#include "pyl/pyl_appdef.h"
#include "pyl/pyl_directory_exit.h"

namespace pylldap {

int32_t initialise(PYLXCTL* ctl, PYLXINIT* init, uint32_t mode);
int32_t terminate(PYLXCTL* ctl, uint32_t mode);
int32_t lookUpService(PYLXCTL* ctl, uint32_t flags, PYLSMCTRL_3* smCtrl, PYLWFLOW_5* workflow);
int32_t lookUpBridge(PYLXCTL* ctl, const char* routeName, PYLWFLOW_5* workflow);
int32_t lookUpFormat(PYLXCTL* ctl, const char* format, PYLMSGFMTDTL* details, const char* target,
                     int32_t elementType, uint32_t checkOutputList);
int32_t initClient(PYLXCTL* ctl, const PYLAPPDEF* appDef, PYLINITDTL* details, PYLEXITLIST* exits);
int32_t initServer(PYLXCTL* ctl, const PYLAPPDEF* appDef, PYLINITDTL* details, PYLEXITLIST* exits);
int32_t initBridge(PYLXCTL* ctl, const PYLAPPDEF* appDef, PYLINITDTL* details, PYLEXITLIST* exits);
int32_t errorProfile(PYLXCTL* ctl, const char* name, void* record);
int32_t transformation(PYLXCTL* ctl, const PYLWROUTE_4* firstRoute, const char* format,
                       uint32_t question, uint32_t* answer);
int32_t subnet(PYLXCTL* ctl, const char* name, void* record);
int32_t getProfile(PYLXCTL* ctl, const char* name, void* record);
int32_t putProfile(PYLXCTL* ctl, const char* name, void* record);
int32_t search(PYLXCTL* ctl, PYLDIRSEARCHREQ_1* request, PYLDIRSEARCHRES_1* result);
int32_t readItem(PYLXCTL* ctl, const PYLDIRXITEMREQ* request, PYLBUFFER* buffer);
int32_t updateItem(PYLXCTL* ctl, PYLDIRUPDATEOPT* options, PYLBUFFER* buffer);
int32_t deleteItem(PYLXCTL* ctl, PYLDIRUPDATEOPT* options, PYLBUFFER* buffer);
int32_t modCount(PYLXCTL* ctl, uint32_t* count);
int32_t node(PYLXCTL* ctl, const char* name, void* record);

}  // namespace pylldap
