#include "settings/master_tls.h"

#include "hozbase/hoz_error.h"
#include "oslayer/ascii_text.h"
#include "saq/bss1.h"

namespace juq {

MasterTls ReadMasterTls() {
  MasterTls tls;
  const char* value = BSS1_GetEnv("HOZLDAPTLS", nullptr);
  if (value == nullptr || *value == '\0' || osl::asciiCaseCompare(value, "no") == 0) return tls;
  tls.startTls = true;
  if (osl::asciiCaseCompare(value, "yes") != 0)
    hoz::hozInsertLog(
        1,
        (std::string("HOZLDAPTLS value \"") + value + "\" is not yes or no: StartTLS stays on")
            .c_str(),
        "hozapint");
  const char* caFile = BSS1_GetEnv("HOZLDAPCA", nullptr);
  if (caFile != nullptr) tls.caFile = caFile;
  return tls;
}

}  // namespace juq
