#include "conv_fixture.h"

#include <string>

#include "vobutil/error.h"
#include "zemconv/convert.h"
#include "zemutil/data_buffer.h"

namespace conv_test {

std::string convertText(const char16_t* map, std::string text, bool check, const char* format,
                        VobId* target) {
  ZemDataBuffer input(text.data(), static_cast<uint32_t>(text.size()));
  ZemDataBuffer output;
  try {
    const VobId made = zemConvert(zemGetMapCache(), mapId(map), input, output, check, format);
    if (target != nullptr) *target = made;
    return std::string(output.getBuffer(), output.getDataLen());
  } catch (const VobError& error) {
    return "error " + std::to_string(error.getReturnCode()) + ": " + messageOf(error);
  }
}

}  // namespace conv_test
