// How the model reports a failure: through the error record, operation
// type 100 and error type 2, with the status's name (and more) as detail.
#pragma once

namespace hoz {

// returnCode is the full HOZRC_ value; detail may be none.
void ModelReport(int returnCode, int reason, int line, const char* function, const char* name,
                 const char* detail);

}  // namespace hoz

#define HOZ_MODEL_REPORT(code, reason, detail) \
  ::hoz::ModelReport(::hoz::code, reason, __LINE__, __func__, #code, detail)
