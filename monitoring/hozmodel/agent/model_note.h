// Trace notes of the model, in the base library's form.
#pragma once

#include "hozbase/trace_note.h"
