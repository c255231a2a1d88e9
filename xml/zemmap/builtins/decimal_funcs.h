// Numbers as digit strings with an implied decimal point: "implicitDec"
// writes one, "explicitDec" reads one given its scale and sign.
#pragma once
#include <cstdint>

#include "zemdata/object.h"

class ZemMpFuncRegistry;
void zemMpRegisterDecimalFuncs(ZemMpFuncRegistry& registry);

// The decimal of the digits with `scale` of them after the point and the
// sign ("+" or "-"); NOTHING with rc set on a bad digit text, scale or sign.
ZemDcObjectRef zemMpExplicitDecimal(VobRc& rc, const VobFastHeapRef& heap,
                                    const VobUniString& digits, uint32_t scale,
                                    const VobUniString& sign);

// The digits of the number times ten to the scale, without its sign, as a
// text number field with an implied point writes them; NOTHING with the
// field's error in rc.
ZemDcObjectRef zemMpImplicitDecimal(VobRc& rc, const VobFastHeapRef& heap,
                                    const ZemDcObjectRef& number, uint32_t scale);
