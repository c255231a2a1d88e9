// The choice of the type information class of a simple type.
#pragma once

class ZemDcXmlTypeInfo;
class ZemSchUpdateLock;
class ZemSchSimpleTypeDef;

// Lists, unions, or the atomic class by the built-in datatype mask.
ZemDcXmlTypeInfo* zemDcCreateSimpleTypeInfo(ZemSchUpdateLock& lock, ZemSchSimpleTypeDef& type);
