set(VOBFCBL_PICTURES_SOURCES
  pictures/vobcbpic.cpp pictures/vobcbval.cpp pictures/vobcbtnm.cpp pictures/vobcbedit.cpp
  pictures/vobcbdec.cpp)
set(VOBFCBL_PICTURES_TESTS
  pictures/tests/picture_test.cpp pictures/tests/value_test.cpp pictures/tests/number_test.cpp
  pictures/tests/edited_test.cpp pictures/tests/number_fixture.cpp pictures/tests/decimal_test.cpp)
