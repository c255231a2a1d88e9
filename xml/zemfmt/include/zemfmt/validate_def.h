// Validation of a stored definition for the repository check tool and the
// repository bindings: every problem becomes one text, nothing is raised.
#pragma once
#include <list>
#include <string>

#include "zemmdr_export.h"

class VobObject;
class VobRepInterface;

extern "C" {
// Appends one text per problem of the object to messages. Objects that are
// not message-format definitions give nothing. The repository is not
// consulted. Looked up by name.
ZEMMDR_EXPORT void zemValidateDef(VobRepInterface* repository, const VobObject* object,
                                  std::list<std::string>* messages);
}
typedef void (*ZemValidateDefFunction)(VobRepInterface*, const VobObject*, std::list<std::string>*);

// The problems of the object, as zemValidateDef lists them.
ZEMMDR_EXPORT std::list<std::string> zemValidate(VobRepInterface& repository,
                                                 const VobObject& object);
