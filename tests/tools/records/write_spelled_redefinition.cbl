      * Writes two records of spelled_redefinition.cpy to the file its
      * argument names, the longer redefinitions filled to their ends.
       IDENTIFICATION DIVISION.
       PROGRAM-ID. WRITESRD.
       ENVIRONMENT DIVISION.
       INPUT-OUTPUT SECTION.
       FILE-CONTROL.
           SELECT SPELLED-FILE ASSIGN TO OUT-NAME
               ORGANIZATION SEQUENTIAL.
       DATA DIVISION.
       FILE SECTION.
       FD SPELLED-FILE.
           COPY "spelled_redefinition.cpy".
       WORKING-STORAGE SECTION.
       01 OUT-NAME PIC X(1024).
       PROCEDURE DIVISION.
           ACCEPT OUT-NAME FROM ARGUMENT-VALUE.
           OPEN OUTPUT SPELLED-FILE.
           MOVE "A" TO s-tag.
           MOVE "xyz" TO s-long.
           MOVE "M" TO s-mid.
           MOVE "pqr" TO s_p-head.
           MOVE "t" TO s_p-tail.
           MOVE "E" TO s-end.
           WRITE spelled-redef.
           MOVE "B" TO s-tag.
           MOVE " 12" TO s-long.
           MOVE "N" TO s-mid.
           MOVE "  3" TO s_p-head.
           MOVE "u" TO s_p-tail.
           MOVE "F" TO s-end.
           WRITE spelled-redef.
           CLOSE SPELLED-FILE.
           STOP RUN.
