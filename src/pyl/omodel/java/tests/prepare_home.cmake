# A fresh home for the Java messaging test: -DHOME=<folder> -DLDIF=<file>.
file(REMOVE_RECURSE ${HOME})
file(MAKE_DIRECTORY ${HOME}/etc ${HOME}/ffdc)
file(COPY_FILE ${LDIF} ${HOME}/etc/pylo.ldif)
