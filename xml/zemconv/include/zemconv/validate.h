// Checking stored maps and conditions without running them, for the
// repository check tool and the Java repository bindings, which load this
// library and look the plain entries up by name. Nothing is cached and
// nothing is raised: the first error becomes a text appended to the list
// (the entries only ever append).
#pragma once
#include <list>
#include <string>

#include "vobutil/uni_string.h"
#include "zemconv_export.h"

class VobDataDef;
class VobObject;
class VobRepInterface;

extern "C" {
// Compiles the map (and every map it calls by a literal name) against the
// repository. An object that is no map definition adds its cast error.
ZEMCONV_EXPORT void zemValidateMap(VobRepInterface* repository, const VobObject* map,
                                   std::list<std::string>* messages);
// Compiles the condition over the message-format definition.
ZEMCONV_EXPORT void zemValidateBoolExpr(VobRepInterface* repository, const VobDataDef* format,
                                        const VobUniString* condition,
                                        std::list<std::string>* messages);
}
typedef void (*ZemValidateMapFunction)(VobRepInterface*, const VobObject*, std::list<std::string>*);
typedef void (*ZemValidateBoolExprFunction)(VobRepInterface*, const VobDataDef*,
                                            const VobUniString*, std::list<std::string>*);

// The same, each giving the list.
ZEMCONV_EXPORT std::list<std::string> zemValidate(VobRepInterface& repository,
                                                  const VobObject& map);
ZEMCONV_EXPORT std::list<std::string> zemValidateBoolExpr(VobRepInterface& repository,
                                                          const VobDataDef& format,
                                                          const VobUniString& condition);
