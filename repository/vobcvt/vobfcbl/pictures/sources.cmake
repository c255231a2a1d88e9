set(VOBFCBL_PICTURES_SOURCES
  pictures/picture_string.cpp pictures/value_image.cpp pictures/numeric_types.cpp pictures/edited_picture.cpp
  pictures/decimal_descriptor.cpp)
set(VOBFCBL_PICTURES_TESTS
  pictures/tests/picture_test.cpp pictures/tests/value_test.cpp pictures/tests/number_test.cpp
  pictures/tests/edited_test.cpp pictures/tests/number_fixture.cpp pictures/tests/decimal_test.cpp)
