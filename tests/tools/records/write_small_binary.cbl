      * Writes three records of small_binary.cpy (the largest values, the
      * smallest, and -1 or 1) to the file its argument names.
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
           MOVE "A" TO S-TAG.
           MOVE 9 TO S-COMP-S1.
           MOVE 99 TO S-BIN-U2.
           MOVE 99 TO S-COMP-S2.
           MOVE 99 TO S-C5-S2.
           MOVE 99 TO S-C5-U2.
           MOVE 99 TO S-C4-S2.
           MOVE 9999 TO S-S4.
           MOVE 99 TO S-IN-S2.
           MOVE 99999 TO S-IN-U5.
           WRITE SMALL-BINARY.
           MOVE "B" TO S-TAG.
           MOVE -9 TO S-COMP-S1.
           MOVE 0 TO S-BIN-U2.
           MOVE -99 TO S-COMP-S2.
           MOVE -99 TO S-C5-S2.
           MOVE 0 TO S-C5-U2.
           MOVE -99 TO S-C4-S2.
           MOVE -9999 TO S-S4.
           MOVE -99 TO S-IN-S2.
           MOVE 0 TO S-IN-U5.
           WRITE SMALL-BINARY.
           MOVE "C" TO S-TAG.
           MOVE -1 TO S-COMP-S1.
           MOVE 1 TO S-BIN-U2.
           MOVE -1 TO S-COMP-S2.
           MOVE -1 TO S-C5-S2.
           MOVE 1 TO S-C5-U2.
           MOVE -1 TO S-C4-S2.
           MOVE -1 TO S-S4.
           MOVE -1 TO S-IN-S2.
           MOVE 1 TO S-IN-U5.
           WRITE SMALL-BINARY.
           CLOSE SMALL-FILE.
           STOP RUN.
