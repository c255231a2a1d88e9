// A field handle over a typed document (the object API's test message:
// an int array "list", a gYear "gy", a date "dt" and more), under a
// message handle that owns it.
#pragma once

#include <memory>

#include "testing/typed_message.h"
#include "zemhf/zem_hf_handles.h"

namespace zemhf_test {

class TypedHandle {
 public:
  TypedHandle()
      : root_(new ZemCFieldContainer(
            new ZemMessage(ZemStr("Doc", ZemStr::UTF8), ZemMessage::STANDALONE))) {
    field_ = root_->addNestedField(
        new ZemCFieldContainer(new ZemField(zemphf_test::typedMessage()), root_.get()));
  }
  ZEMHANDLE handle() const { return field_->handle(); }

 private:
  std::unique_ptr<ZemCFieldContainer> root_;
  ZemCFieldContainer* field_;
};

}  // namespace zemhf_test
