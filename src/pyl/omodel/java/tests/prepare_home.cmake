# A fresh home for the Java messaging tests: -DHOME=<folder> -DLDIF=<file>
# [-DEXTRA=<file> appended to the directory].
file(REMOVE_RECURSE ${HOME})
file(MAKE_DIRECTORY ${HOME}/etc ${HOME}/ffdc)
file(COPY_FILE ${LDIF} ${HOME}/etc/pylo.ldif)
if(EXTRA)
  file(READ ${EXTRA} extra)
  file(APPEND ${HOME}/etc/pylo.ldif "${extra}")
endif()
