      * Writes two records of readback.cpy (every field at its largest,
      * then at its smallest) to the file its argument names.
       IDENTIFICATION DIVISION.
       PROGRAM-ID. WRITERBK.
       ENVIRONMENT DIVISION.
       INPUT-OUTPUT SECTION.
       FILE-CONTROL.
           SELECT RBK-FILE ASSIGN TO OUT-NAME
               ORGANIZATION SEQUENTIAL.
       DATA DIVISION.
       FILE SECTION.
       FD RBK-FILE.
           COPY "readback.cpy".
       WORKING-STORAGE SECTION.
       01 OUT-NAME PIC X(1024).
       PROCEDURE DIVISION.
           ACCEPT OUT-NAME FROM ARGUMENT-VALUE.
           OPEN OUTPUT RBK-FILE.
           INITIALIZE READBACK WITH FILLER.
           MOVE 9 TO R-C-S1.
           MOVE 99 TO R-C-U2.
           MOVE 9999 TO R-C-S4.
           MOVE 9999 TO R-C4-U4.
           MOVE 999999999 TO R-B-S9.
           MOVE 999999999 TO R-B-U9.
           MOVE 999999999999999999 TO R-C-S18.
           MOVE 999999999999999999 TO R-C-U18.
           MOVE 9999 TO R-C5-S4.
           MOVE 999999999 TO R-C5-U9.
           MOVE 999999999999999999 TO R-C5-S18.
           MOVE 99999 TO R-P-S5.
           MOVE 9999.99 TO R-P-S4V2.
           MOVE 9999 TO R-P-U4.
           MOVE 999999999999999999 TO R-P-S18.
           MOVE 9999999999999999999999999999999 TO R-P-S31.
           MOVE 99999 TO R-Z-T.
           MOVE 999.9 TO R-Z-L.
           MOVE 9999 TO R-Z-LS.
           MOVE 999.99 TO R-Z-TS.
           MOVE 999999 TO R-Z-U.
           MOVE 9999999999999999999999999.999999 TO R-Z-31.
           MOVE "upper " TO R-TEXT.
           MOVE 999 TO R-TV(1) R-TV(2) R-TV(3).
           MOVE 99991231 TO R-DATE.
           WRITE READBACK.
           INITIALIZE READBACK WITH FILLER.
           MOVE -9 TO R-C-S1.
           MOVE -9999 TO R-C-S4.
           MOVE -999999999 TO R-B-S9.
           MOVE -999999999999999999 TO R-C-S18.
           MOVE -9999 TO R-C5-S4.
           MOVE -999999999999999999 TO R-C5-S18.
           MOVE -99999 TO R-P-S5.
           MOVE -9999.99 TO R-P-S4V2.
           MOVE -999999999999999999 TO R-P-S18.
           MOVE -9999999999999999999999999999999 TO R-P-S31.
           MOVE -99999 TO R-Z-T.
           MOVE -999.9 TO R-Z-L.
           MOVE -9999 TO R-Z-LS.
           MOVE -999.99 TO R-Z-TS.
           MOVE -9999999999999999999999999.999999 TO R-Z-31.
           MOVE " lower" TO R-TEXT.
           MOVE -999 TO R-TV(1) R-TV(2) R-TV(3).
           MOVE 00010101 TO R-DATE.
           WRITE READBACK.
           CLOSE RBK-FILE.
           STOP RUN.
