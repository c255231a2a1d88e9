/*
 * Checks who owns the message and error object inside a VobRc, and which calls keep or drop them.
 * Sources are destroyed before their copies are read, so a shared pointer would show.
 */
#include <memory>

#include <gtest/gtest.h>

#include "vobutil/error.h"
#include "vobutil/rc.h"

namespace {

TEST(VobRc, FreshAndNullKinds) {
  VobRc rc;
  EXPECT_TRUE(rc.isOk());
  EXPECT_STREQ(rc.getMsg(), "");
  EXPECT_EQ(rc.type(), VobRc::NORMAL);
  EXPECT_EQ(VobNullRc().type(), VobRc::NULL_RC);
}

TEST(VobRc, MessagesAndErrorObjects) {
  VobRc rc;
  rc.setRc(5, "copied", VobRc::COPY);
  // Changes the code to -1 but keeps the message.
  rc.setError();
  EXPECT_EQ(rc.getRc(), -1);
  EXPECT_STREQ(rc.getMsg(), "copied");

  const char* borrowed = "borrowed";
  rc.setRc(6, borrowed, VobRc::BORROW);
  VobRc copy(rc);
  // Compares addresses, not text: a borrowed message is passed on by pointer, so it must outlive
  // both objects.
  EXPECT_EQ(copy.getMsg(), borrowed);

  auto full = std::make_unique<VobErrorFull>(VOB_RC(VOBRC_INVALID_MBCHAR), VOBOP_REPOSITORY, "VOB",
                                             0, "", 1, VobError::ERROR, 1, "f", "", "x.cpp", "",
                                             "detail", nullptr);
  rc.setErrorObj(*full);
  EXPECT_EQ(rc.getRc(), 21013);
  EXPECT_STREQ(rc.getMsg(), full->getErrorMessage());
  EXPECT_NE(rc.getErrorObj(), full.get());
  full.reset();
  auto first = std::make_unique<VobRc>(rc);
  VobRc second(*first);
  EXPECT_NE(first->getErrorObj(), second.getErrorObj());
  first.reset();
  EXPECT_NE(std::string(second.getMsg()).find("detail"), std::string::npos);
  // changeRc swaps the number alone, while setRc below starts afresh and drops the error object
  // and its message.
  second.changeRc(7);
  EXPECT_NE(second.getErrorObj(), nullptr);
  second.setRc(3);
  EXPECT_EQ(second.getErrorObj(), nullptr);
  EXPECT_STREQ(second.getMsg(), "");
}

}  // namespace
