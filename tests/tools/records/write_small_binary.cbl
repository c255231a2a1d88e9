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
       01 W-S1 PIC S9.
       01 W-U2 PIC 99.
       01 W-S2 PIC S99.
       01 W-S4 PIC S9(4).
       01 W-U5 PIC 9(5).
       PROCEDURE DIVISION.
           ACCEPT OUT-NAME FROM ARGUMENT-VALUE.
           OPEN OUTPUT SMALL-FILE.
           MOVE "A" TO S-TAG.
           MOVE 9 TO W-S1.
           MOVE 99 TO W-U2 W-S2.
           MOVE 9999 TO W-S4.
           MOVE 99999 TO W-U5.
           PERFORM WRITE-SMALL.
           MOVE "B" TO S-TAG.
           MOVE -9 TO W-S1.
           MOVE -99 TO W-S2.
           MOVE -9999 TO W-S4.
           MOVE 0 TO W-U2 W-U5.
           PERFORM WRITE-SMALL.
           MOVE "C" TO S-TAG.
           MOVE -1 TO W-S1 W-S2 W-S4.
           MOVE 1 TO W-U2 W-U5.
           PERFORM WRITE-SMALL.
           CLOSE SMALL-FILE.
           STOP RUN.
       WRITE-SMALL.
           MOVE W-S1 TO S-COMP-S1.
           MOVE W-U2 TO S-BIN-U2 S-C5-U2.
           MOVE W-S2 TO S-COMP-S2 S-C5-S2 S-C4-S2 S-IN-S2.
           MOVE W-S4 TO S-S4.
           MOVE W-U5 TO S-IN-U5.
           WRITE SMALL-BINARY.
