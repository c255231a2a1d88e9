// The initialisation details as the exit publishes them in its application
// entry: the core's record copied field by field into the shared layout,
// with no pointer and no credential in it.
#pragma once

#include "hozbase/anchor_layout.h"
#include "pyl/pyl_exit.h"

namespace hozspipe {

void WriteInitDtlImage(hoz::InitDtlImage& image, const PYLINITDTL& details);

}  // namespace hozspipe
