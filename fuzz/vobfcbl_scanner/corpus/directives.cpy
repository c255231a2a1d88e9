       COPY a/b/c.cpy REPLACING ==X(1)== BY ==Y== LEADING ==P-== BY ==N-==.
       REPLACE ==A== BY ==B==.
      *      INCLURE M I 2 P X.
-INC MEMBER
       EXEC SQL INCLUDE X
       END-EXEC.
       NOTE this is a note.
       EJECT. SKIP1 TITLE rest
       05 A PIC X. *> inline
