# Run at install time: the folders an install makes on its way to its files
# (bin, lib/cmake/Quvo, even the prefix or DESTDIR itself) are made under
# the installer's umask, which CMake applies to its default folder modes; a
# root whose umask is 077 would leave them 0700, closed to every user of the
# programs, headers and packages in them. Folders that were there before
# keep their modes.
# The install script sets no policies of its own: these functions keep the
# project's.
cmake_policy(VERSION 3.25)

# vela_note_folders(FLAT <folder>... OWN <folder>...), first of the install:
# notes which folders on the way to each <folder> (absolute, below DESTDIR)
# exist already, and under each OWN folder, one the install owns the whole
# of, every folder there is; a FLAT folder receives files only.
function(vela_note_folders)
  cmake_parse_arguments(ARG "" "" "FLAT;OWN" ${ARGN})
  set(seen)
  set(existing)
  foreach(folder IN LISTS ARG_FLAT ARG_OWN)
    _vela_folders_up("${folder}" chain)
    foreach(step IN LISTS chain)
      if(step IN_LIST seen)
        break()
      endif()
      list(APPEND seen "${step}")
      if(IS_DIRECTORY "${step}")
        list(APPEND existing "${step}")
      endif()
    endforeach()
  endforeach()
  set(own)
  foreach(folder IN LISTS ARG_OWN)
    get_filename_component(folder "${folder}" ABSOLUTE)
    list(APPEND own "${folder}")
    file(GLOB_RECURSE below LIST_DIRECTORIES true "${folder}/*")
    foreach(path IN LISTS below)
      if(IS_DIRECTORY "${path}")
        list(APPEND existing "${path}")
      endif()
    endforeach()
  endforeach()
  set(_VELA_FOLDERS_SEEN "${seen}" PARENT_SCOPE)
  set(_VELA_FOLDERS_OWN "${own}" PARENT_SCOPE)
  set(_VELA_FOLDERS_EXISTING "${existing}" PARENT_SCOPE)
endfunction()

# vela_open_new_folders(), last of the install: every folder on the way to
# an installed file that vela_note_folders found missing becomes 0755.
function(vela_open_new_folders)
  set(done)
  foreach(file IN LISTS CMAKE_INSTALL_MANIFEST_FILES)
    get_filename_component(folder "$ENV{DESTDIR}${file}" ABSOLUTE)
    get_filename_component(folder "${folder}" DIRECTORY)
    _vela_folders_up("${folder}" chain)
    foreach(step IN LISTS chain)
      if(step IN_LIST done OR step IN_LIST _VELA_FOLDERS_EXISTING)
        break()
      endif()
      list(APPEND done "${step}")
      _vela_noted_folder("${step}" noted)
      if(noted AND IS_DIRECTORY "${step}")
        file(CHMOD "${step}" DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE
             GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
      endif()
    endforeach()
  endforeach()
endfunction()

# Whether vela_note_folders looked at <folder>: on the way to a folder, or
# below an OWN one.
function(_vela_noted_folder folder out)
  set(${out} FALSE PARENT_SCOPE)
  if(folder IN_LIST _VELA_FOLDERS_SEEN)
    set(${out} TRUE PARENT_SCOPE)
    return()
  endif()
  foreach(own IN LISTS _VELA_FOLDERS_OWN)
    cmake_path(IS_PREFIX own "${folder}" below)
    if(below)
      set(${out} TRUE PARENT_SCOPE)
      return()
    endif()
  endforeach()
endfunction()

# The absolute <folder> and each folder above it, up to the root.
function(_vela_folders_up folder out)
  get_filename_component(folder "${folder}" ABSOLUTE)
  set(chain "${folder}")
  get_filename_component(parent "${folder}" DIRECTORY)
  while(NOT parent STREQUAL folder)
    set(folder "${parent}")
    list(APPEND chain "${folder}")
    get_filename_component(parent "${folder}" DIRECTORY)
  endwhile()
  set(${out} "${chain}" PARENT_SCOPE)
endfunction()
