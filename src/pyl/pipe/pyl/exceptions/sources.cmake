# Exception records, error profile records and exception messages.
list(APPEND PYL_SOURCES
  exceptions/ems_access.cpp
  exceptions/ems_purge.cpp
  exceptions/ems_put.cpp
  exceptions/ems_trailer_layout.cpp
  exceptions/ems_trailer_read.cpp
  exceptions/ems_trailer_write.cpp
  exceptions/error_profile.cpp
  exceptions/exception_build.cpp
  exceptions/exception_record.cpp
  exceptions/exception_validate.cpp)

list(APPEND PYL_TEST_SOURCES
  exceptions/tests/ems_delivery_test.cpp
  exceptions/tests/ems_hostile_trailer_test.cpp
  exceptions/tests/ems_test_support.cpp
  exceptions/tests/ems_trailer_test.cpp
  exceptions/tests/exception_record_test.cpp)
