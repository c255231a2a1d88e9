// Declares a definition handle class: a handle over the implementation
// that gives its kind's visitor call.
#pragma once

// The visit argument names the VobVisitor operation: visitNumber expands to
// visitor.visitNumber(this), passing the handle under its own class. The text ends without a
// semicolon, which the place of use supplies. The protected constructor leaves creation to derived
// classes.
#define VOBMF_DECLARE_DEF_HANDLE(Class, Base, visit)                         \
  class VOBMF_EXPORT Class : public Base {                                   \
    VOB_RTTI_DECLARE(Class);                                                 \
                                                                             \
   public:                                                                   \
    void accept(VobVisitor& visitor) const override { visitor.visit(this); } \
                                                                             \
   protected:                                                                \
    explicit Class(VobDataDefImpl& impl) : Base(impl) {}                     \
    ~Class() override = default;                                             \
  }
