# Declaring deliverables, their internals and test plug-ins alike.
#
#   vela_library(<name> [PLUGIN] [LOADED] [INTERNAL] SOURCES <src>... [LINKS <target>...]
#                [PRIVATE_LINKS <lib>...] [DEFINES <def>...])
#   vela_library_part(<name> SOURCES <src>... [LINKS <target>...] [PRIVATE_LINKS <lib>...])
#   vela_program(<name> SOURCES <src>... [LINKS <target>...])
#   vela_test(<name> SOURCES <src>... [LINKS <target>...] [PLUGINS <plugin>...]
#             [DEPENDS <target>...] [INCLUDES <dir>...] [DEFINES <def>...]
#             [LABELS <label>...] [ENVIRONMENT <k=v>...] [FIXTURES <fixture>...]
#             [LOCKS <resource>...] [TIMEOUT <s>] [SERIAL])
#   vela_test_plugin(<name> SOURCES <src>... [LINKS <target>...] [INCLUDES <dir>...]
#                    [DEFINES <def>...] [OUTPUT_NAME <file name>])
#   vela_subdirectories(<folder>...)
#
# A library gets:
#   - lib<name>.so.<version> in build/lib with RUNPATH $ORIGIN, its SONAME
#     lib<name>.so.<major>, which is what binaries that link it need, and
#     lib<name>.so as the link for building against it (and for loading it
#     by name: the loader also finds lib<name>.so.<major> in the project's
#     library folder where a packager leaves that link out);
#   - its folder's include/ as public include directory;
#   - a generated <name>_export.h that defines <NAME>_EXPORT, the only way a
#     symbol leaves the library (everything else is hidden, and the linker
#     keeps the standard library's template instances local too).
# LINKS are the deliverables (or outside libraries) the library links and
# whose headers its users see; PRIVATE_LINKS stay internal.
# A PLUGIN is a library that is loaded by name at run time (an exit, a
# connector plug-in); it is built the same way but nothing should link it.
# A LOADED library is a deliverable that a JVM or the COM layer loads by its
# file name (a Java-native library, a COM in-process server). Both keep the
# one unversioned file lib<name>.so, the name they are loaded by.
#
# INTERNAL: the sources are compiled once into the OBJECT library
# <name>_objects, from which the shared library is made. Unit tests that
# reach the library's internal functions link <name>_objects (it carries the
# library's folder as include directory, its export define and its links)
# instead of <name>.
#
# One deliverable, several folders: the deliverable is declared INTERNAL in
# its first folder; every further folder adds its sources with
# vela_library_part(<name> ...), which compiles them into the same
# <name>_objects and adds the folder's include/ to the deliverable's public
# include directories. The folders must come after the first in the
# top-level folder list. Example: zem is declared in xml/zemutil and
# extended from xml/zemdata.
#
# A test plug-in is a test double loaded by name (an exit, a fake library).
# It goes to build/tests/plugins, never to build/lib where the deliverables
# live and the loader looks first. A test names the plug-ins it loads under
# PLUGINS: they are built before it and their folder is put on
# ORVANE_QUVO_LIBPATH for its run. OUTPUT_NAME lets a fake take the file name
# of the library it stands in for (lib<OUTPUT_NAME>.so).
#
# Libraries share one precompiled header of standard headers
# (VelaLibraryPch.cmake); every program and shared library carries one build
# stamp (VelaBuildStamp.cmake); test programs share another (VelaTestPch.cmake),
# are compiled in batches (VelaTestUnity.cmake) and are linked
# position-dependent.
#
# Everything is listed explicitly: a missing folder, source or target is a
# configure error.
include(GenerateExportHeader)
include(VelaInstall)
include(VelaInstallDocs)
include(VelaLibraryPch)
include(VelaBuildStamp)

set(VELA_PLUGIN_DIR ${CMAKE_BINARY_DIR}/tests/plugins)
set(VELA_EXPORT_MAP ${CMAKE_CURRENT_LIST_DIR}/vela_exports.map)

function(vela_subdirectories)
  foreach(folder IN LISTS ARGN)
    if(NOT EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/CMakeLists.txt)
      message(FATAL_ERROR "${CMAKE_CURRENT_SOURCE_DIR}/${folder}: no CMakeLists.txt")
    endif()
    add_subdirectory(${folder})
  endforeach()
endfunction()

# vela_all_targets(<out>): every build system target of the project (no
# imported or alias targets), for the settings made once all folders exist.
function(vela_all_targets out)
  _vela_targets_below(${CMAKE_SOURCE_DIR} found)
  set(${out} ${found} PARENT_SCOPE)
endfunction()

function(_vela_targets_below dir out)
  get_property(found DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(sub IN LISTS subdirs)
    _vela_targets_below(${sub} more)
    list(APPEND found ${more})
  endforeach()
  set(${out} ${found} PARENT_SCOPE)
endfunction()

function(_vela_export_header name)
  string(TOUPPER ${name} upper)
  set(dir ${CMAKE_BINARY_DIR}/exports/${name})
  generate_export_header(${name}
    BASE_NAME ${name}
    EXPORT_MACRO_NAME ${upper}_EXPORT
    EXPORT_FILE_NAME ${dir}/${name}_export.h)
  target_include_directories(${name} PUBLIC ${dir})
endfunction()

function(_vela_public_include target)
  if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/include)
    target_include_directories(${target} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}/include)
  endif()
endfunction()

function(_vela_export_map target)
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${VELA_EXPORT_MAP})
  target_link_options(${target} PRIVATE "LINKER:--version-script=${VELA_EXPORT_MAP}")
endfunction()

function(vela_library name)
  cmake_parse_arguments(ARG "PLUGIN;LOADED;INTERNAL" "" "SOURCES;LINKS;PRIVATE_LINKS;DEFINES"
    ${ARGN})
  if(NOT ARG_SOURCES)
    message(FATAL_ERROR "vela_library(${name}): no SOURCES")
  endif()
  if(ARG_INTERNAL)
    set(objects ${name}_objects)
    add_library(${objects} OBJECT ${ARG_SOURCES})
    _vela_public_include(${objects})
    target_include_directories(${objects} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}
                                                 ${CMAKE_BINARY_DIR}/exports/${name})
    target_compile_definitions(${objects} PRIVATE ${name}_EXPORTS PUBLIC ${ARG_DEFINES})
    target_link_libraries(${objects} PUBLIC ${ARG_LINKS} ${ARG_PRIVATE_LINKS})
    add_library(${name} SHARED)
    target_link_libraries(${name} PRIVATE ${objects})
  else()
    add_library(${name} SHARED ${ARG_SOURCES})
    target_include_directories(${name} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
    target_compile_definitions(${name} PUBLIC ${ARG_DEFINES})
  endif()
  set_target_properties(${name} PROPERTIES INSTALL_RPATH "$ORIGIN")
  _vela_public_include(${name})
  _vela_export_header(${name})
  _vela_export_map(${name})
  target_link_libraries(${name} PUBLIC ${ARG_LINKS} PRIVATE ${ARG_PRIVATE_LINKS})
  if(ARG_PLUGIN)
    set_target_properties(${name} PROPERTIES VELA_PLUGIN ON)
  elseif(NOT ARG_LOADED)
    set_target_properties(${name} PROPERTIES VERSION ${PROJECT_VERSION}
      SOVERSION ${PROJECT_VERSION_MAJOR})
  endif()
  _vela_install_library(${name})
endfunction()

function(vela_library_part name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LINKS;PRIVATE_LINKS" ${ARGN})
  if(NOT TARGET ${name}_objects)
    message(FATAL_ERROR "vela_library_part(${name}): declare ${name} INTERNAL in an earlier folder")
  endif()
  set(sources)
  foreach(src IN LISTS ARG_SOURCES)
    list(APPEND sources ${CMAKE_CURRENT_SOURCE_DIR}/${src})
  endforeach()
  target_sources(${name}_objects PRIVATE ${sources})
  _vela_public_include(${name}_objects)
  _vela_public_include(${name})
  target_include_directories(${name}_objects PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
  target_link_libraries(${name}_objects PUBLIC ${ARG_LINKS} ${ARG_PRIVATE_LINKS})
  target_link_libraries(${name} PUBLIC ${ARG_LINKS} PRIVATE ${ARG_PRIVATE_LINKS})
  if(NOT VELA_NO_INSTALL)
    _vela_install_headers(${name} ${CMAKE_CURRENT_SOURCE_DIR})
  endif()
endfunction()

function(vela_program name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LINKS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  _vela_install_program(${name})
  target_include_directories(${name} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
  target_link_libraries(${name} PRIVATE ${ARG_LINKS} oslayer_std_streams)
endfunction()

# Test doubles loaded by name; see the header of this file.
function(vela_test_plugin name)
  if(NOT VELA_TESTS)
    return()
  endif()
  cmake_parse_arguments(ARG "" "OUTPUT_NAME" "SOURCES;LINKS;INCLUDES;DEFINES" ${ARGN})
  add_library(${name} SHARED ${ARG_SOURCES})
  if(ARG_OUTPUT_NAME)
    set_target_properties(${name} PROPERTIES OUTPUT_NAME ${ARG_OUTPUT_NAME})
  endif()
  set_target_properties(${name} PROPERTIES
    LIBRARY_OUTPUT_DIRECTORY ${VELA_PLUGIN_DIR}
    INSTALL_RPATH "$ORIGIN/../../lib"
    VELA_PLUGIN ON)
  target_include_directories(${name} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR} ${ARG_INCLUDES})
  target_compile_definitions(${name} PRIVATE ${ARG_DEFINES})
  target_link_libraries(${name} PRIVATE ${ARG_LINKS})
  _vela_export_map(${name})
endfunction()

# Tests live in build/tests and find the project's libraries through RUNPATH.
function(vela_test name)
  if(NOT VELA_TESTS)
    return()
  endif()
  cmake_parse_arguments(ARG "SERIAL" "TIMEOUT"
    "SOURCES;LINKS;PLUGINS;DEPENDS;INCLUDES;DEFINES;LABELS;ENVIRONMENT;FIXTURES;LOCKS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  set_property(GLOBAL APPEND PROPERTY VELA_TEST_TARGETS ${name})
  set_target_properties(${name} PROPERTIES
    INSTALL_RPATH "$ORIGIN/../lib"
    RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  target_include_directories(${name} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR} ${ARG_INCLUDES})
  target_link_libraries(${name} PRIVATE ${ARG_LINKS} vela_suite_setup_guard vela_test_support GTest::gtest GTest::gmock GTest::gtest_main)
  target_compile_definitions(${name} PRIVATE
    VELA_TEST_DATA_DIR="${CMAKE_CURRENT_SOURCE_DIR}"
    VELA_BINARY_DIR="${CMAKE_BINARY_DIR}"
    VELA_PLUGIN_DIR="${VELA_PLUGIN_DIR}"
    ${ARG_DEFINES})
  vela_test_use_pch(${name})
  vela_test_use_unity(${name})
  # A test program linked position-dependent starts without the dynamic
  # loader relocating its data, most of a short test's run under
  # AddressSanitizer; the code is still compiled -fPIE like the rest.
  target_link_options(${name} PRIVATE -no-pie)
  if(ARG_DEPENDS OR ARG_PLUGINS)
    add_dependencies(${name} ${ARG_DEPENDS} ${ARG_PLUGINS})
  endif()
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 120)
  endif()
  set(env ${ARG_ENVIRONMENT})
  if(ARG_PLUGINS)
    list(APPEND env ORVANE_QUVO_LIBPATH=${VELA_PLUGIN_DIR})
  endif()
  set(props TIMEOUT ${ARG_TIMEOUT})
  if(ARG_SERIAL)
    list(APPEND props RUN_SERIAL TRUE)
  endif()
  if(ARG_LABELS)
    list(APPEND props LABELS "${ARG_LABELS}")
  endif()
  if(ARG_LOCKS)
    list(APPEND props RESOURCE_LOCK "${ARG_LOCKS}")
  endif()
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES ${props})
  if(env OR ARG_FIXTURES)
    # gtest_discover_tests would split a list value into further property
    # names; set the environment and the fixtures once the discovered tests
    # exist instead.
    set(script ${CMAKE_CURRENT_BINARY_DIR}/${name}_environment.cmake)
    file(WRITE ${script}
      "if(${name}_TESTS)\n"
      "  set_tests_properties(\${${name}_TESTS} PROPERTIES ENVIRONMENT [==[${env}]==]\n"
      "    FIXTURES_REQUIRED [==[${ARG_FIXTURES}]==])\n"
      "endif()\n")
    set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${script})
  endif()
endfunction()

# A program's file name is also a build target of that name (Ninja makes
# one for every program's file name), so a test program named like a
# deliverable would be what `--target <deliverable>` builds. Called once all
# folders exist.
function(vela_check_program_names)
  vela_all_targets(targets)
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    get_target_property(file ${target} OUTPUT_NAME)
    if(type STREQUAL "EXECUTABLE" AND file AND NOT file STREQUAL target AND TARGET ${file})
      message(FATAL_ERROR "the program ${target} is named ${file}, as the target ${file} is")
    endif()
  endforeach()
endfunction()

# The XML core finds the record library by name at run time, so no link
# orders its build; every test over the XML or repository libraries waits
# for it, lest it run an out-of-date copy. Called once all folders exist.
function(vela_order_tests_after_loaded_libraries)
  if(NOT TARGET zemmdr)
    return()
  endif()
  get_property(tests GLOBAL PROPERTY VELA_TEST_TARGETS)
  foreach(test IN LISTS tests)
    get_target_property(links ${test} LINK_LIBRARIES)
    if(links MATCHES "(^|;)(zem|vob)")
      add_dependencies(${test} zemmdr)
    endif()
  endforeach()
endfunction()
