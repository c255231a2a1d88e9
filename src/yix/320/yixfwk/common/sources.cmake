# The error object, its code translation, and the one door from the
# framework's lower pieces to it.
list(APPEND YIXFW320_SOURCES common/fwk_report.cpp common/except.cpp common/xlate_code.cpp)
list(APPEND YIXFW320_TEST_SOURCES common/tests/except_test.cpp)
