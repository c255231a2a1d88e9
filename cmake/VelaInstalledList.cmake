# vela_write_installed_list(<stage> <list>), run at install time after
# every other file: installs <list> (a path from the prefix, or an absolute
# one) naming each file the install made, itself among them, one a line:
# those in the prefix by their path from it, so that the list still holds
# once the prefix is moved, others as they are. CMake's own
# install_manifest.txt stays in the build; this one goes with the install,
# so that it can be removed once the build is gone. <stage> is a folder of
# the build where the list is written first.
cmake_policy(VERSION 3.25)

function(vela_write_installed_list stage list)
  # The root comes empty (cmake --install drops the prefix's last slash);
  # a relative prefix counts from the folder the install runs in.
  set(prefix "${CMAKE_INSTALL_PREFIX}")
  if(prefix STREQUAL "")
    set(prefix /)
  endif()
  get_filename_component(prefix "${prefix}" ABSOLUTE)
  if(IS_ABSOLUTE "${list}")
    set(installed "${list}")
  else()
    cmake_path(APPEND prefix "${list}" OUTPUT_VARIABLE installed)
  endif()
  set(lines "")
  set(made)
  foreach(file IN LISTS CMAKE_INSTALL_MANIFEST_FILES installed)
    cmake_path(IS_PREFIX prefix "${file}" NORMALIZE inside)
    if(inside)
      file(RELATIVE_PATH file "${prefix}" "${file}")
    endif()
    string(APPEND lines "${file}\n")
    list(APPEND made "${file}")
  endforeach()
  _vela_remove_no_longer_made("$ENV{DESTDIR}${installed}" "$ENV{DESTDIR}${prefix}" "${made}")
  # Taken away first: file(INSTALL) keeps a file whose time is within a
  # second of its source's, whatever it holds.
  file(REMOVE "$ENV{DESTDIR}${installed}")
  # Installs from one build into other prefixes may run at once: each
  # writes its list in a folder of its own.
  string(MD5 key "$ENV{DESTDIR}|${installed}")
  get_filename_component(name "${installed}" NAME)
  get_filename_component(folder "${installed}" DIRECTORY)
  file(WRITE "${stage}/${key}/${name}" "${lines}")
  file(INSTALL DESTINATION "${folder}" TYPE FILE FILES "${stage}/${key}/${name}")
  # The install manifest, which file(INSTALL) extends, is the caller's.
  set(CMAKE_INSTALL_MANIFEST_FILES "${CMAKE_INSTALL_MANIFEST_FILES}" PARENT_SCOPE)
endfunction()

# An install over an earlier one (an upgrade) removes the files the earlier
# one listed in <list> and this one no longer makes, which would stay behind
# unlisted (a plug-in still loaded by name, a header still included): those
# named from <prefix>, never one above it.
function(_vela_remove_no_longer_made list prefix made)
  if(NOT EXISTS "${list}")
    return()
  endif()
  file(STRINGS "${list}" earlier)
  foreach(file IN LISTS earlier)
    if(file STREQUAL "" OR IS_ABSOLUTE "${file}" OR file MATCHES "(^|/)\\.\\.(/|$)" OR file IN_LIST made)
      continue()
    endif()
    set(path "${prefix}/${file}")
    if(IS_SYMLINK "${path}" OR (EXISTS "${path}" AND NOT IS_DIRECTORY "${path}"))
      message(STATUS "Removing, no longer installed: ${path}")
      file(REMOVE "${path}")
    endif()
  endforeach()
endfunction()
