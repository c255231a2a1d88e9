# The user's guide and the READMEs it names, in turn, go to the install's
# documentation folder in the source tree's layout, so that a name written
# from the source tree's top, or from a README's own folder, leads to the
# installed copy there. The guide's installed copy says where the rest of
# what it names lies: in the source tree, which the install does not hold.
# Tests are not installed, nor their READMEs.
#   vela_install_docs(<README from the source tree's top>)
function(vela_install_docs guide)
  set(destination ${VELA_INSTALL_DATADIR}/doc/quvo)
  set(pending ${guide})
  set(done)
  while(pending)
    list(POP_FRONT pending readme)
    list(APPEND done ${readme})
    set_property(DIRECTORY ${CMAKE_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
      ${CMAKE_SOURCE_DIR}/${readme})
    get_filename_component(folder ${readme} DIRECTORY)
    file(STRINGS ${CMAKE_SOURCE_DIR}/${readme} lines REGEX "`[A-Za-z0-9_./-]+\\.md`")
    foreach(line IN LISTS lines)
      string(REGEX MATCHALL "`[A-Za-z0-9_./-]+\\.md`" names "${line}")
      foreach(name IN LISTS names)
        string(REGEX REPLACE "^`(.*)`$" "\\1" name "${name}")
        _vela_named_doc("${folder}" "${name}" named)
        if(named AND NOT named MATCHES "^tests/" AND NOT named IN_LIST done AND NOT named IN_LIST pending)
          list(APPEND pending ${named})
        endif()
      endforeach()
    endforeach()
  endwhile()
  list(REMOVE_ITEM done ${guide})
  foreach(readme IN LISTS done)
    get_filename_component(folder ${readme} DIRECTORY)
    install(FILES ${readme} DESTINATION ${destination}/${folder})
  endforeach()
  file(READ ${CMAKE_SOURCE_DIR}/${guide} text)
  string(FIND "${text}" "\n" title_end)
  math(EXPR rest_start "${title_end} + 1")
  string(SUBSTRING "${text}" 0 ${rest_start} title)
  string(SUBSTRING "${text}" ${rest_start} -1 rest)
  get_filename_component(name ${guide} NAME)
  file(WRITE ${CMAKE_BINARY_DIR}/doc/${name}
    "${title}\n"
    "This copy came with the install: the READMEs it names lie beside it (in\n"
    "`${destination}`), in the source tree's layout. The other\n"
    "files and folders it names from the source tree's top (the sources, `tests/`,\n"
    "`scripts/`, `bench/`, `samples/`) are in the source tree, which the install\n"
    "does not hold.\n"
    "${rest}")
  install(FILES ${CMAKE_BINARY_DIR}/doc/${name} DESTINATION ${destination})
endfunction()

# _vela_named_doc(<README's folder> <name> <out>): the file a README names,
# from the source tree's top, or from the README's own folder first.
function(_vela_named_doc folder name out)
  set(${out} "" PARENT_SCOPE)
  foreach(from "${folder}" "")
    if(from STREQUAL "")
      set(path "${name}")
    else()
      set(path "${from}/${name}")
    endif()
    cmake_path(NORMAL_PATH path)
    if(NOT path MATCHES "^\\.\\./" AND EXISTS ${CMAKE_SOURCE_DIR}/${path}
       AND NOT IS_DIRECTORY ${CMAKE_SOURCE_DIR}/${path})
      set(${out} "${path}" PARENT_SCOPE)
      return()
    endif()
  endforeach()
endfunction()
