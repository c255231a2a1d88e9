#include "builtins/builtin_library.h"

#include "builtins/cobol_number_funcs.h"
#include "builtins/conversion_funcs.h"
#include "builtins/date_time_funcs.h"
#include "builtins/decimal_funcs.h"
#include "builtins/format_conv_func.h"
#include "builtins/parse_funcs.h"
#include "builtins/run_setting_funcs.h"
#include "builtins/text_binary_funcs.h"
#include "dictionaries/convert_by_dict.h"

// The order is the order overloads are tried in: the one-argument
// conversions come before the other forms of "string", "binary",
// "datetime", "date" and "time".
void zemMpRegisterBuiltins(ZemMpFuncRegistry& registry) {
  zemMpRegisterFormatConversion(registry);
  zemMpRegisterConvertByDictionary(registry);
  zemMpRegisterParseFuncs(registry);
  zemMpRegisterCobolNumberFuncs(registry);
  zemMpRegisterConversions(registry);
  zemMpRegisterDateTimeFuncs(registry);
  zemMpRegisterTextBinaryFuncs(registry);
  zemMpRegisterDecimalFuncs(registry);
  zemMpRegisterRunSettingFuncs(registry);
}
