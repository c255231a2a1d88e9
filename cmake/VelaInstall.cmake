# Installing the deliverables: `cmake --install BUILD [--prefix DIR]`.
#
# Libraries and plug-ins go to lib (GNUInstallDirs): a library that binaries
# link as lib<name>.so.<version> with its SONAME link lib<name>.so.<major>
# and the development link lib<name>.so, a plug-in or a library loaded by
# its file name (Java natives, COM servers) as lib<name>.so alone (see
# VelaDeliverable.cmake). Programs go to bin, the
# public headers of every library (its include/ folders and its generated
# export header) to include/quvo, the Java archives to share/java, a
# pkg-config file per library with public headers to lib/pkgconfig, the
# CMake package Quvo (imported targets Quvo::<library>, for
# find_package(Quvo)) to lib/cmake/Quvo, the agents' sample systemd units
# to lib/systemd/system with the install's own paths (their sources and the
# script that writes them again for a moved prefix to share/quvo/systemd),
# the sample scripts to
# share/quvo/samples, the directory schema an LDAP server needs to
# share/quvo/directory, the README with the READMEs it names to
# share/doc/quvo (VelaInstallDocs.cmake) and, last, the list of
# every file installed to share/quvo/install_manifest.txt. The default prefix
# is /opt/quvo, where the units look for the agents. Benchmarks, tests,
# test plug-ins and build-time generators are not installed.
#
# Everything installed stays relocatable: libraries find each other and the
# plug-ins through RUNPATH $ORIGIN, programs through the path from bin to
# lib, and the pkg-config files and the CMake package through their own
# folders; the units, which systemd takes by absolute paths alone, are
# written again by share/quvo/systemd/write_units.cmake.
# The prefix first: GNUInstallDirs makes its full folders from it.
if(CMAKE_INSTALL_PREFIX_INITIALIZED_TO_DEFAULT)
  set(CMAKE_INSTALL_PREFIX /opt/quvo CACHE PATH "Install prefix" FORCE)
endif()
include(GNUInstallDirs)

# Folders the install makes on its way are 0755 as the ones it names; CMake
# still takes the installer's umask off this mode, so the install's last
# step opens the folders it made (VelaInstallFolders.cmake).
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ
    GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

# The install folders as every install rule, pkg-config file, package file
# and RUNPATH below names them: relative to the prefix, also where
# GNUInstallDirs was given an absolute folder inside the prefix (a packager's
# -DCMAKE_INSTALL_LIBDIR=/usr/lib/x86_64-linux-gnu), so that the install
# stays relocatable; a folder outside the prefix stays absolute.
foreach(kind BINDIR LIBDIR INCLUDEDIR DATADIR)
  set(full "${CMAKE_INSTALL_FULL_${kind}}")
  cmake_path(IS_PREFIX CMAKE_INSTALL_PREFIX "${full}" NORMALIZE inside)
  if(inside)
    file(RELATIVE_PATH VELA_INSTALL_${kind} "${CMAKE_INSTALL_PREFIX}" "${full}")
  else()
    cmake_path(NORMAL_PATH full OUTPUT_VARIABLE VELA_INSTALL_${kind})
  endif()
  string(REGEX REPLACE "/$" "" VELA_INSTALL_${kind} "${VELA_INSTALL_${kind}}")
  if(VELA_INSTALL_${kind} STREQUAL "")
    set(VELA_INSTALL_${kind} .)
  endif()
endforeach()
set(VELA_INSTALL_HEADERS ${VELA_INSTALL_INCLUDEDIR}/quvo)
# What names an installed folder from the prefix: ${prefix}/<folder>, or the
# folder itself where it lies outside the prefix.
function(_vela_from_prefix prefix folder out)
  if(IS_ABSOLUTE "${folder}")
    set(${out} "${folder}" PARENT_SCOPE)
  else()
    set(${out} "${prefix}/${folder}" PARENT_SCOPE)
  endif()
endfunction()
# Programs reach the libraries from bin: by a path relative to $ORIGIN where
# both lie in the prefix, else by the libraries' own folder.
if(IS_ABSOLUTE "${VELA_INSTALL_BINDIR}" OR IS_ABSOLUTE "${VELA_INSTALL_LIBDIR}")
  set(VELA_PROGRAM_LIBRARY_PATH "${CMAKE_INSTALL_FULL_LIBDIR}")
else()
  file(RELATIVE_PATH bin_to_lib /${VELA_INSTALL_BINDIR} /${VELA_INSTALL_LIBDIR})
  set(VELA_PROGRAM_LIBRARY_PATH "$ORIGIN/${bin_to_lib}")
endif()

# The folders the install rules below name, as the install sees them (below
# DESTDIR, from the prefix the install is given); the install's first step
# notes which of them and of the folders on the way are there already, its
# last opens those it made to all (VelaInstallFolders.cmake).
set(installed_folders)
foreach(folder ${VELA_INSTALL_BINDIR} ${VELA_INSTALL_LIBDIR} ${VELA_INSTALL_LIBDIR}/pkgconfig
               ${VELA_INSTALL_DATADIR}/java lib/systemd/system OWN ${VELA_INSTALL_HEADERS}
               ${VELA_INSTALL_LIBDIR}/cmake/Quvo ${VELA_INSTALL_DATADIR}/quvo/samples/filetransfer
               ${VELA_INSTALL_DATADIR}/quvo/scripts ${VELA_INSTALL_DATADIR}/quvo/directory
               ${VELA_INSTALL_DATADIR}/quvo/systemd
               ${VELA_INSTALL_DATADIR}/doc/quvo)
  if(folder STREQUAL "OWN")
    list(APPEND installed_folders OWN)
  else()
    _vela_from_prefix("\${CMAKE_INSTALL_PREFIX}" ${folder} folder)
    list(APPEND installed_folders "\"\$ENV{DESTDIR}${folder}\"")
  endif()
endforeach()
list(JOIN installed_folders " " installed_folders)
install(CODE "
  include([[${CMAKE_CURRENT_LIST_DIR}/VelaInstallFolders.cmake]])
  vela_note_folders(FLAT ${installed_folders})")

# A folder that declares deliverables not to be installed (the benchmarks)
# sets VELA_NO_INSTALL before it declares them; one whose public headers
# hold a header that only the build can use names it (its path below
# include/) in VELA_BUILD_ONLY_HEADERS and installs a user's form itself.
function(_vela_install_headers name folder)
  if(EXISTS ${folder}/include)
    set(excluded)
    foreach(header IN LISTS VELA_BUILD_ONLY_HEADERS)
      string(REPLACE "." "\\." header "${header}")
      list(APPEND excluded REGEX "/include/${header}$" EXCLUDE)
    endforeach()
    install(DIRECTORY ${folder}/include/ DESTINATION ${VELA_INSTALL_HEADERS} ${excluded})
    set_property(GLOBAL APPEND PROPERTY VELA_HEADER_FOLDERS_${name} ${folder}/include)
    set_property(GLOBAL APPEND PROPERTY VELA_PUBLIC_LIBRARIES ${name})
    set_property(GLOBAL APPEND PROPERTY VELA_HEADER_LIBRARIES ${name})
  endif()
endfunction()

# vela_install_header_folder(<folder> OWNER <library>): the headers of
# <folder>/include that a header-only target shares with a library whose
# public headers name them; <library> defines what they declare.
function(vela_install_header_folder folder)
  cmake_parse_arguments(ARG "" "OWNER" "" ${ARGN})
  if(NOT ARG_OWNER)
    message(FATAL_ERROR "vela_install_header_folder(${folder}): name the library that defines them")
  endif()
  install(DIRECTORY ${folder}/include/ DESTINATION ${VELA_INSTALL_HEADERS})
  set_property(GLOBAL APPEND PROPERTY VELA_HEADER_FOLDERS_${ARG_OWNER} ${folder}/include)
endfunction()

# vela_install_pkgconfig(<library> HEADERS_OF <other>): a pkg-config file
# for a library whose declarations stand in another library's public headers
# (zemphfc defines members declared in zemphf's), so that a program that
# calls it builds with pkg-config alone.
function(vela_install_pkgconfig name)
  cmake_parse_arguments(ARG "" "HEADERS_OF" "" ${ARGN})
  if(NOT ARG_HEADERS_OF)
    message(FATAL_ERROR "vela_install_pkgconfig(${name}): name the library of its headers")
  endif()
  set_property(GLOBAL APPEND PROPERTY VELA_PUBLIC_LIBRARIES ${name})
  set_property(GLOBAL PROPERTY VELA_HEADERS_OF_${name} ${ARG_HEADERS_OF})
endfunction()

function(_vela_install_library name)
  if(VELA_NO_INSTALL)
    return()
  endif()
  install(TARGETS ${name} LIBRARY DESTINATION ${VELA_INSTALL_LIBDIR})
  get_target_property(plugin ${name} VELA_PLUGIN)
  if(plugin)
    return()
  endif()
  _vela_install_headers(${name} ${CMAKE_CURRENT_SOURCE_DIR})
endfunction()

function(_vela_install_program name)
  # The build tree has bin and lib side by side. Where the install's have
  # other places, an installed program reaches the install's library folder
  # alone (the install writes it in), never a lib beside a system bin.
  set_target_properties(${name} PROPERTIES INSTALL_RPATH "${VELA_PROGRAM_LIBRARY_PATH}")
  if(NOT VELA_PROGRAM_LIBRARY_PATH STREQUAL "$ORIGIN/../lib")
    set_target_properties(${name} PROPERTIES BUILD_WITH_INSTALL_RPATH OFF
      BUILD_RPATH_USE_ORIGIN ON BUILD_RPATH "$ORIGIN/../lib")
  endif()
  if(NOT VELA_NO_INSTALL)
    install(TARGETS ${name} RUNTIME DESTINATION ${VELA_INSTALL_BINDIR})
  endif()
endfunction()

# vela_install_jar(<jar target>): a Java archive of the deliverables.
function(vela_install_jar target)
  install_jar(${target} DESTINATION ${VELA_INSTALL_DATADIR}/java)
endfunction()

# vela_install_unit(<file>): a sample systemd unit, its /opt/quvo paths
# changed to the install's own when it is installed (the agents' home in
# the variable-data and settings folders for a system prefix). Its source
# goes along too, as <unit>.in in share/quvo/systemd, where the install's
# write_units.cmake writes the units again for a prefix that was moved.
function(vela_install_unit file)
  get_filename_component(unit ${file} NAME)
  install(CODE "
    include([[${CMAKE_CURRENT_FUNCTION_LIST_DIR}/VelaUnitPaths.cmake]])
    vela_write_unit([[${CMAKE_CURRENT_SOURCE_DIR}/${file}]] [[${CMAKE_CURRENT_BINARY_DIR}/units/${unit}]]
      \"\${CMAKE_INSTALL_PREFIX}\" [[${VELA_INSTALL_BINDIR}]]
      [[${CMAKE_INSTALL_LOCALSTATEDIR}]] [[${CMAKE_INSTALL_SYSCONFDIR}]])")
  install(FILES ${file} DESTINATION ${VELA_INSTALL_DATADIR}/quvo/systemd RENAME ${unit}.in)
  set_property(GLOBAL APPEND PROPERTY VELA_UNITS ${unit})
endfunction()

# The script that writes the units again into the prefix it lies in, for
# where that prefix lies now (systemd takes absolute paths only, so the
# units are all of the install that a move leaves behind):
#   cmake -P PREFIX/share/quvo/systemd/write_units.cmake
function(_vela_write_units_script)
  get_property(units GLOBAL PROPERTY VELA_UNITS)
  list(JOIN units " " units)
  set(destination ${VELA_INSTALL_DATADIR}/quvo/systemd)
  _vela_prefix_seen_from(${destination} "\${here}" prefix)
  set(script ${CMAKE_BINARY_DIR}/units/write_units.cmake)
  file(WRITE ${script}
    "# Writes the agents' systemd units of this install again for the place\n"
    "# its prefix lies in now: run it once the prefix was moved.\n"
    "#   cmake -P ${destination}/write_units.cmake\n"
    "cmake_minimum_required(VERSION 3.25)\n"
    "get_filename_component(here \"\${CMAKE_CURRENT_LIST_FILE}\" REALPATH)\n"
    "get_filename_component(here \"\${here}\" DIRECTORY)\n"
    "get_filename_component(prefix \"${prefix}\" ABSOLUTE)\n"
    "include(\"\${here}/VelaUnitPaths.cmake\")\n"
    "# The units go to the prefix itself, never below a DESTDIR of the caller's.\n"
    "unset(ENV{DESTDIR})\n"
    "set(stage \"\${prefix}/lib/systemd/system/.quvo-units\")\n"
    "foreach(unit ${units})\n"
    "  vela_write_unit(\"\${here}/\${unit}.in\" \"\${stage}/\${unit}\" \"\${prefix}\"\n"
    "    [[${VELA_INSTALL_BINDIR}]] [[${CMAKE_INSTALL_LOCALSTATEDIR}]] [[${CMAKE_INSTALL_SYSCONFDIR}]])\n"
    "endforeach()\n"
    "file(REMOVE_RECURSE \"\${stage}\")\n")
  install(FILES ${script} ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/VelaUnitPaths.cmake DESTINATION ${destination})
endfunction()

# The outside libraries the public headers may include, by link item: the
# pkg-config module and the headers of each.
set(VELA_OUTSIDE_LIBRARIES XercesC::XercesC ldap lber)
set(VELA_PKGCONFIG_OF_XercesC::XercesC xerces-c)
set(VELA_PKGCONFIG_OF_ldap ldap)
set(VELA_PKGCONFIG_OF_lber lber)
set(VELA_HEADER_OF_XercesC::XercesC "^xercesc/")
set(VELA_HEADER_OF_ldap "^ldap\\.h$")
set(VELA_HEADER_OF_lber "^lber\\.h$")
# The outside libraries the package names by a CMake target, by that
# target: the package that defines it.
set(VELA_PACKAGE_OF_XercesC::XercesC XercesC)

# _vela_exposed_libraries(<library> <out>): the libraries, the project's
# (those with public headers) and outside ones, whose headers the library's
# public headers include. A user's program can call only what those
# declare; whatever else the library links is its own business, found
# through its RUNPATH when the program runs.
function(_vela_exposed_libraries name out)
  get_property(of GLOBAL PROPERTY VELA_HEADERS_OF_${name})
  if(of)
    set(exposed ${of})
    get_property(folders GLOBAL PROPERTY VELA_HEADER_FOLDERS_${of})
  else()
    set(exposed)
    get_property(folders GLOBAL PROPERTY VELA_HEADER_FOLDERS_${name})
  endif()
  set(included)
  foreach(folder IN LISTS folders)
    file(GLOB_RECURSE headers ${folder}/*.h)
    foreach(header IN LISTS headers)
      file(STRINGS ${header} lines REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]")
      foreach(line IN LISTS lines)
        string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*[<\"]([^>\"]*)[>\"].*" "\\1" path "${line}")
        list(APPEND included "${path}")
      endforeach()
    endforeach()
  endforeach()
  list(REMOVE_DUPLICATES included)
  foreach(path IN LISTS included)
    if(DEFINED _VELA_OWNER_${path})
      list(APPEND exposed ${_VELA_OWNER_${path}})
    endif()
    foreach(outside IN LISTS VELA_OUTSIDE_LIBRARIES)
      if(path MATCHES "${VELA_HEADER_OF_${outside}}")
        list(APPEND exposed ${outside})
      endif()
    endforeach()
  endforeach()
  list(REMOVE_DUPLICATES exposed)
  list(REMOVE_ITEM exposed ${name})
  set(${out} ${exposed} PARENT_SCOPE)
endfunction()

# One pkg-config file per library with public headers, and one CMake package
# "Quvo" (lib/cmake/Quvo) with an imported target Quvo::<library> for each.
# The libraries its headers expose are Requires (and link items); the rest
# of the project's libraries with public headers and of the outside ones it
# links are Requires.private (and the target's link dependents), which only
# a static link or the linker's check of the library's own needs reads.
# The options it makes its users compile with (the COM layer's
# -fno-strict-aliasing) come along. Called once all folders exist.
function(vela_install_finish)
  # The export header of a library goes with its public headers, which use
  # its macro; a library a user never compiles against (one loaded through
  # the JVM or COM, or one whose members another library's headers declare)
  # installs none.
  get_property(headed GLOBAL PROPERTY VELA_HEADER_LIBRARIES)
  list(REMOVE_DUPLICATES headed)
  foreach(name IN LISTS headed)
    install(FILES ${CMAKE_BINARY_DIR}/exports/${name}/${name}_export.h
            DESTINATION ${VELA_INSTALL_HEADERS})
  endforeach()
  get_property(libraries GLOBAL PROPERTY VELA_PUBLIC_LIBRARIES)
  list(REMOVE_DUPLICATES libraries)
  # Which library each installed header (by its include path) belongs to.
  foreach(name IN LISTS libraries)
    set(_VELA_OWNER_${name}_export.h ${name})
    get_property(folders GLOBAL PROPERTY VELA_HEADER_FOLDERS_${name})
    foreach(folder IN LISTS folders)
      file(GLOB_RECURSE headers RELATIVE ${folder} ${folder}/*.h)
      foreach(header IN LISTS headers)
        set(_VELA_OWNER_${header} ${name})
      endforeach()
    endforeach()
  endforeach()
  set(package)
  _vela_from_prefix("\${_quvo_prefix}" ${VELA_INSTALL_LIBDIR} libdir)
  _vela_from_prefix("\${_quvo_prefix}" ${VELA_INSTALL_HEADERS} includedir)
  foreach(name IN LISTS libraries)
    get_target_property(links ${name} INTERFACE_LINK_LIBRARIES)
    list(TRANSFORM links REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1")
    _vela_exposed_libraries(${name} exposed)
    set(requires)
    set(private)
    set(items)
    set(dependents)
    foreach(link IN LISTS exposed)
      if(link IN_LIST libraries)
        list(APPEND requires ${link})
        list(APPEND items Quvo::${link})
      else()
        list(APPEND requires ${VELA_PKGCONFIG_OF_${link}})
        list(APPEND items ${link})
      endif()
    endforeach()
    foreach(link IN LISTS links)
      if(link IN_LIST exposed)
        continue()
      elseif(link IN_LIST libraries)
        list(APPEND private ${link})
        list(APPEND dependents Quvo::${link})
      elseif(DEFINED VELA_PKGCONFIG_OF_${link})
        list(APPEND private ${VELA_PKGCONFIG_OF_${link}})
        list(APPEND dependents ${link})
      endif()
    endforeach()
    get_target_property(options ${name} INTERFACE_COMPILE_OPTIONS)
    set(flags)
    foreach(option IN LISTS options)
      if(option AND NOT option MATCHES "\\$<")
        list(APPEND flags ${option})
      endif()
    endforeach()
    _vela_write_pkgconfig(${name} "${requires}" "${private}" "${flags}")
    # A versioned library is linked through its development link and
    # needed by its SONAME.
    get_target_property(soversion ${name} SOVERSION)
    if(soversion)
      get_target_property(version ${name} VERSION)
      set(file lib${name}.so.${version})
      set(soname lib${name}.so.${soversion})
    else()
      set(file lib${name}.so)
      set(soname lib${name}.so)
    endif()
    string(APPEND package
      "add_library(Quvo::${name} SHARED IMPORTED)\n"
      "set_target_properties(Quvo::${name} PROPERTIES\n"
      "  IMPORTED_LOCATION \"${libdir}/${file}\"\n"
      "  IMPORTED_SONAME ${soname}\n"
      "  INTERFACE_INCLUDE_DIRECTORIES \"${includedir}\"\n"
      "  INTERFACE_LINK_LIBRARIES \"${items}\"\n"
      "  IMPORTED_LINK_DEPENDENT_LIBRARIES \"${dependents}\"\n"
      "  INTERFACE_COMPILE_OPTIONS \"${flags}\")\n")
    set(_vela_links_of_${name} ${items} ${dependents})
  endforeach()
  _vela_package_dependencies("${libraries}" dependencies)
  _vela_write_package("${package}" "${dependencies}")
  _vela_write_units_script()
  # The install's own list of its files, for an uninstall without the build.
  install(CODE "
    include([[${CMAKE_CURRENT_FUNCTION_LIST_DIR}/VelaInstalledList.cmake]])
    vela_write_installed_list([[${CMAKE_BINARY_DIR}/installed-list]]
      [[${VELA_INSTALL_DATADIR}/quvo/install_manifest.txt]])
    vela_open_new_folders()")
endfunction()

# _vela_prefix_seen_from(<folder> <folder variable> <out>): how a file
# installed in <folder> names the prefix: by the way up from its own folder
# (<folder variable>), so that a moved prefix still works, or, where
# <folder> lies outside the prefix, as configured.
function(_vela_prefix_seen_from folder variable out)
  if(IS_ABSOLUTE "${folder}")
    set(${out} "${CMAKE_INSTALL_PREFIX}" PARENT_SCOPE)
  else()
    file(RELATIVE_PATH up /${folder} /)
    string(REGEX REPLACE "/$" "" up "${up}")
    set(${out} "${variable}/${up}" PARENT_SCOPE)
  endif()
endfunction()

function(_vela_write_pkgconfig name requires private flags)
  set(destination ${VELA_INSTALL_LIBDIR}/pkgconfig)
  _vela_prefix_seen_from(${destination} "\${pcfiledir}" prefix)
  _vela_from_prefix("\${prefix}" ${VELA_INSTALL_LIBDIR} libdir)
  _vela_from_prefix("\${prefix}" ${VELA_INSTALL_HEADERS} includedir)
  # pkg-config splits its words at blanks; the folder of the file itself
  # it escapes on its own.
  foreach(folder prefix libdir includedir)
    string(REPLACE " " "\\ " ${folder} "${${folder}}")
  endforeach()
  list(JOIN requires " " requires)
  list(JOIN private " " private)
  set(cflags "-I\${includedir}")
  foreach(flag IN LISTS flags)
    string(APPEND cflags " ${flag}")
  endforeach()
  set(pc ${CMAKE_BINARY_DIR}/pkgconfig/${name}.pc)
  file(WRITE ${pc}
    "prefix=${prefix}\n"
    "libdir=${libdir}\n"
    "includedir=${includedir}\n\n"
    "Name: ${name}\n"
    "Description: lib${name} of the Quvo message-integration suite\n"
    "Version: ${PROJECT_VERSION}\n"
    "Requires: ${requires}\n"
    "Requires.private: ${private}\n"
    "Libs: -L\${libdir} -l${name}\n"
    "Cflags: ${cflags}\n")
  install(FILES ${pc} DESTINATION ${destination})
endfunction()

# The package's files: the targets, found from the package's own folder so
# that a moved prefix still works, and the version file. The folder is the
# file's real one: a package linked into another prefix's lib/cmake (a
# folder or a file of it) still names the prefix it lies in.
# _vela_package_dependencies(<libraries> <out>): the package's lines that
# find the outside packages whose targets its libraries name, each only
# where a component asked for, or the whole package, needs it: a user of
# the messaging libraries alone needs no Xerces-C development files. A
# library needs what it names itself or through the package's other
# libraries (the _vela_links_of_<library> of the caller).
function(_vela_package_dependencies libraries out)
  set(lines)
  foreach(outside IN LISTS VELA_OUTSIDE_LIBRARIES)
    if(NOT DEFINED VELA_PACKAGE_OF_${outside})
      continue()
    endif()
    set(needing)
    foreach(name IN LISTS libraries)
      set(pending ${_vela_links_of_${name}})
      set(seen)
      while(pending)
        list(POP_FRONT pending link)
        if(link STREQUAL outside)
          list(APPEND needing ${name})
          break()
        elseif(link MATCHES "^Quvo::(.*)$" AND NOT link IN_LIST seen)
          list(APPEND seen ${link})
          list(APPEND pending ${_vela_links_of_${CMAKE_MATCH_1}})
        endif()
      endwhile()
    endforeach()
    if(NOT needing)
      continue()
    endif()
    set(package ${VELA_PACKAGE_OF_${outside}})
    # Asked for by optional components alone, a package not found leaves
    # those components not found rather than the whole package.
    string(APPEND lines
      "set(_quvo_needs \"${needing}\")\n"
      "set(_quvo_wants TRUE)\n"
      "set(_quvo_must TRUE)\n"
      "if(Quvo_FIND_COMPONENTS)\n"
      "  set(_quvo_wants FALSE)\n"
      "  set(_quvo_must FALSE)\n"
      "  foreach(_quvo_component IN LISTS Quvo_FIND_COMPONENTS)\n"
      "    if(_quvo_component IN_LIST _quvo_needs)\n"
      "      set(_quvo_wants TRUE)\n"
      "      if(Quvo_FIND_REQUIRED_\${_quvo_component})\n"
      "        set(_quvo_must TRUE)\n"
      "      endif()\n"
      "    endif()\n"
      "  endforeach()\n"
      "endif()\n"
      "if(_quvo_must)\n"
      "  unset(_quvo_needs)\n"
      "  unset(_quvo_wants)\n"
      "  unset(_quvo_must)\n"
      "  find_dependency(${package})\n"
      "elseif(_quvo_wants)\n"
      "  find_package(${package} QUIET)\n"
      "  if(NOT ${package}_FOUND)\n"
      "    list(APPEND _quvo_unmet \${_quvo_needs})\n"
      "  endif()\n"
      "endif()\n"
      "unset(_quvo_needs)\n"
      "unset(_quvo_wants)\n"
      "unset(_quvo_must)\n")
  endforeach()
  set(${out} "${lines}" PARENT_SCOPE)
endfunction()

function(_vela_write_package targets dependencies)
  set(dir ${CMAKE_BINARY_DIR}/cmake-package)
  set(destination ${VELA_INSTALL_LIBDIR}/cmake/Quvo)
  _vela_prefix_seen_from(${destination} "\${_quvo_folder}" prefix)
  file(WRITE ${dir}/QuvoConfig.cmake
    "# The installed Quvo libraries as imported targets Quvo::<library>.\n"
    "include(CMakeFindDependencyMacro)\n"
    "set(_quvo_unmet)\n"
    "${dependencies}"
    "get_filename_component(_quvo_folder \"\${CMAKE_CURRENT_LIST_FILE}\" REALPATH)\n"
    "get_filename_component(_quvo_folder \"\${_quvo_folder}\" DIRECTORY)\n"
    "get_filename_component(_quvo_prefix \"${prefix}\" ABSOLUTE)\n"
    "if(NOT TARGET Quvo::pyl)\n"
    "${targets}"
    "endif()\n"
    "# Each component is a library: one the package lacks fails a find that\n"
    "# requires it, where otherwise it would pass without its target.\n"
    "foreach(_quvo_component IN LISTS Quvo_FIND_COMPONENTS)\n"
    "  if(TARGET Quvo::\${_quvo_component} AND NOT _quvo_component IN_LIST _quvo_unmet)\n"
    "    set(Quvo_\${_quvo_component}_FOUND TRUE)\n"
    "  else()\n"
    "    set(Quvo_\${_quvo_component}_FOUND FALSE)\n"
    "    if(Quvo_FIND_REQUIRED_\${_quvo_component})\n"
    "      set(Quvo_FOUND FALSE)\n"
    "      string(APPEND Quvo_NOT_FOUND_MESSAGE \"Quvo has no library \${_quvo_component}. \")\n"
    "    endif()\n"
    "  endif()\n"
    "endforeach()\n"
    "unset(_quvo_component)\n"
    "unset(_quvo_unmet)\n"
    "unset(_quvo_folder)\n"
    "unset(_quvo_prefix)\n")
  include(CMakePackageConfigHelpers)
  write_basic_package_version_file(${dir}/QuvoConfigVersion.cmake
    VERSION ${PROJECT_VERSION} COMPATIBILITY SameMajorVersion)
  install(FILES ${dir}/QuvoConfig.cmake ${dir}/QuvoConfigVersion.cmake DESTINATION ${destination})
endfunction()
