// The in-flight slots of the model's hook table.
#pragma once

#include "hozmodel/model_hooks.h"

namespace hoz {

void FillInflightHooks(ModelHooks& hooks);

}  // namespace hoz
