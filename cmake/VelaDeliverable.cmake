# Declaring deliverables alike.
#
#   vela_library(<name> [PLUGIN] SOURCES <src>... [LINKS <target>...] [PRIVATE_LINKS <lib>...])
#   vela_program(<name> SOURCES <src>... [LINKS <target>...])
#   vela_test(<name> SOURCES <src>... [LINKS <target>...] [LABELS <label>...] [ENVIRONMENT <k=v>...]
#             [SERIAL])   SERIAL: the tests run while no other test runs (timing-sensitive)
#
# A library gets:
#   - lib<name>.so in build/lib with RUNPATH $ORIGIN;
#   - its folder's include/ as public include directory;
#   - a generated <name>_export.h that defines <NAME>_EXPORT, the only way a
#     symbol leaves the library (everything else is hidden).
# LINKS are the deliverables (or outside libraries) the library links and
# whose headers its users see; PRIVATE_LINKS stay internal.
# A PLUGIN is a library that is loaded by name at run time (an exit, a
# connector plug-in); it is built the same way but nothing should link it.
include(GenerateExportHeader)

function(_vela_export_header name)
  string(TOUPPER ${name} upper)
  set(dir ${CMAKE_BINARY_DIR}/exports/${name})
  generate_export_header(${name}
    BASE_NAME ${name}
    EXPORT_MACRO_NAME ${upper}_EXPORT
    EXPORT_FILE_NAME ${dir}/${name}_export.h)
  target_include_directories(${name} PUBLIC ${dir})
endfunction()

function(vela_library name)
  cmake_parse_arguments(ARG "PLUGIN" "" "SOURCES;LINKS;PRIVATE_LINKS" ${ARGN})
  add_library(${name} SHARED ${ARG_SOURCES})
  set_target_properties(${name} PROPERTIES INSTALL_RPATH "$ORIGIN")
  if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/include)
    target_include_directories(${name} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}/include)
  endif()
  target_include_directories(${name} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
  _vela_export_header(${name})
  if(ARG_LINKS)
    target_link_libraries(${name} PUBLIC ${ARG_LINKS})
  endif()
  if(ARG_PRIVATE_LINKS)
    target_link_libraries(${name} PRIVATE ${ARG_PRIVATE_LINKS})
  endif()
  if(ARG_PLUGIN)
    set_target_properties(${name} PROPERTIES VELA_PLUGIN ON)
  endif()
endfunction()

function(vela_program name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LINKS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  set_target_properties(${name} PROPERTIES INSTALL_RPATH "$ORIGIN/../lib")
  target_include_directories(${name} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
  if(ARG_LINKS)
    target_link_libraries(${name} PRIVATE ${ARG_LINKS})
  endif()
endfunction()

# Tests live in build/tests and find the project's libraries through RUNPATH.
function(vela_test name)
  if(NOT VELA_TESTS)
    return()
  endif()
  cmake_parse_arguments(ARG "SERIAL" "TIMEOUT" "SOURCES;LINKS;LABELS;ENVIRONMENT;DEPENDS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  set_target_properties(${name} PROPERTIES
    INSTALL_RPATH "$ORIGIN/../lib"
    RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  target_include_directories(${name} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
  target_link_libraries(${name} PRIVATE ${ARG_LINKS} GTest::gtest GTest::gmock GTest::gtest_main)
  target_compile_definitions(${name} PRIVATE
    VELA_TEST_DATA_DIR="${CMAKE_CURRENT_SOURCE_DIR}"
    VELA_BINARY_DIR="${CMAKE_BINARY_DIR}")
  if(ARG_DEPENDS)
    add_dependencies(${name} ${ARG_DEPENDS})
  endif()
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 120)
  endif()
  set(props TIMEOUT ${ARG_TIMEOUT})
  if(ARG_SERIAL)
    list(APPEND props RUN_SERIAL TRUE)
  endif()
  if(ARG_LABELS)
    list(APPEND props LABELS "${ARG_LABELS}")
  endif()
  if(ARG_ENVIRONMENT)
    list(APPEND props ENVIRONMENT "${ARG_ENVIRONMENT}")
  endif()
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES ${props})
endfunction()
