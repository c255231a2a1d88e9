      * Writes four records of line_sequential.cpy, one a line, to the
      * file its argument names: blanks at the end of some (which the
      * file drops), in front of one, and one without any.
       IDENTIFICATION DIVISION.
       PROGRAM-ID. WRITELS.
       ENVIRONMENT DIVISION.
       INPUT-OUTPUT SECTION.
       FILE-CONTROL.
           SELECT LS-FILE ASSIGN TO OUT-NAME
               ORGANIZATION LINE SEQUENTIAL.
       DATA DIVISION.
       FILE SECTION.
       FD LS-FILE.
           COPY "line_sequential.cpy".
       WORKING-STORAGE SECTION.
       01 OUT-NAME PIC X(1024).
       PROCEDURE DIVISION.
           ACCEPT OUT-NAME FROM ARGUMENT-VALUE.
           OPEN OUTPUT LS-FILE.
           MOVE "ab" TO LS-NAME
           COMPUTE LS-AMOUNT = 0 - 12
           MOVE "x" TO LS-CODE
           MOVE SPACES TO LS-NOTE
           WRITE LINEREC
           MOVE "  cd" TO LS-NAME
           MOVE 34 TO LS-AMOUNT
           MOVE SPACES TO LS-CODE
           MOVE SPACES TO LS-NOTE
           WRITE LINEREC
           MOVE "efghijkl" TO LS-NAME
           MOVE 0 TO LS-AMOUNT
           MOVE "yy" TO LS-CODE
           MOVE "z z z" TO LS-NOTE
           WRITE LINEREC
           MOVE SPACES TO LINEREC
           MOVE 9999 TO LS-AMOUNT
           MOVE "n  " TO LS-NOTE
           WRITE LINEREC
           CLOSE LS-FILE.
           STOP RUN.
