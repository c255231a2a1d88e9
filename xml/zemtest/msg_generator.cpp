#include "msg_generator.h"

#include "msg_record.h"
#include "vobmf/def_domains.h"
#include "vobutil/text_conversion.h"
#include "zemdata/conversion.h"
#include "zemfmt/dc_mdr.h"
#include "zemfmt/gen_filler.h"
#include "zemutil/error_raise.h"

namespace {

constexpr uint32_t kWriteOptions = 2;

}  // namespace

ZemMsgGenSource::ZemMsgGenSource(std::string formatName, ZemFmtCache& cache, int32_t count)
    : formatName_(std::move(formatName)), remaining_(count > 0 ? count : 1) {
  const VobId id = VobDataDefDomain::getInstance().parseId(
      vobToUnicode(formatName_.data(), static_cast<uint32_t>(formatName_.size()), false));
  format_ = cache.getFormat(id, nullptr);
}

bool ZemMsgGenSource::read(PYLMSG_3& message) {
  if (remaining_ <= 0) return false;
  --remaining_;
  zemTestSetFormatName(message, formatName_);
  VobRc rc;
  const ZemDcObjectRef object = ZemDcMdr::get().createObject(rc, VobFastHeapRef(), format_, 0);
  if (rc.isError()) zemThrowRcCore(rc);
  const ZemDcRef<ZemDcField> field(object);
  uint32_t counter = 1;
  ZemGenFiller filler(field, counter);
  format_->getDef().accept(filler);
  field->write(rc, output_, ZemEncoding(), kWriteOptions);
  if (rc.isError()) zemThrowCheck("!rc.isError()", 1020, "zemtest/zemtsrsk");
  zemTestSetData(message, output_.getBuffer(), output_.getDataLen());
  return true;
}
