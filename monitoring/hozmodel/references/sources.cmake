# The life of a reference to an attached inline service, its ageing and the
# restart file of known processes.
list(APPEND HOZMODEL_SOURCES
  references/anchor_ref_life.cpp
  references/restart_file.cpp
  references/restart_service.cpp
  references/ageing.cpp)
list(APPEND HOZMODEL_TEST_SOURCES
  references/tests/references_test.cpp
  references/tests/restart_file_test.cpp
  references/tests/concurrency_test.cpp)
