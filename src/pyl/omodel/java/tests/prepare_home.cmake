# A fresh home for the Java messaging tests: -DHOME=<folder> -DLDIF=<file>
# [-DEXTRA=<file>[;<file>...] appended to the directory].
file(REMOVE_RECURSE ${HOME})
file(MAKE_DIRECTORY ${HOME}/etc ${HOME}/ffdc)
file(COPY_FILE ${LDIF} ${HOME}/etc/pylo.ldif)
foreach(part IN LISTS EXTRA)
  file(READ ${part} extra)
  file(APPEND ${HOME}/etc/pylo.ldif "${extra}")
endforeach()
