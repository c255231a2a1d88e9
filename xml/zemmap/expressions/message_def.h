// The repository definition a message was built from: a record's format
// definition, or the XML document definition of an XML message's document.
#pragma once

class VobDataDef;
class ZemMessage;

// Raises 20315 when the message has no repository definition.
const VobDataDef& zemExMessageDef(const ZemMessage& message);
