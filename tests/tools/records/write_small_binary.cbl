      * Writes two records of small_binary.cpy (the largest values and
      * the smallest) to the file its argument names.
       IDENTIFICATION DIVISION.
       PROGRAM-ID. WRITESMB.
       ENVIRONMENT DIVISION.
       INPUT-OUTPUT SECTION.
       FILE-CONTROL.
           SELECT SMALL-FILE ASSIGN TO OUT-NAME
               ORGANIZATION SEQUENTIAL.
       DATA DIVISION.
       FILE SECTION.
       FD SMALL-FILE.
           COPY "small_binary.cpy".
       WORKING-STORAGE SECTION.
       01 OUT-NAME PIC X(1024).
       PROCEDURE DIVISION.
           ACCEPT OUT-NAME FROM ARGUMENT-VALUE.
           OPEN OUTPUT SMALL-FILE.
           MOVE 9 TO S-COMP-S1.
           MOVE 99 TO S-BIN-U2.
           MOVE 99 TO S-COMP-S2.
           WRITE SMALL-BINARY.
           MOVE -9 TO S-COMP-S1.
           MOVE 0 TO S-BIN-U2.
           MOVE -99 TO S-COMP-S2.
           WRITE SMALL-BINARY.
           CLOSE SMALL-FILE.
           STOP RUN.
