      * Writes four records of road.cpy (the largest values, the
      * smallest, zeros, and -1) to the file its argument names.
       IDENTIFICATION DIVISION.
       PROGRAM-ID. WRITEROAD.
       ENVIRONMENT DIVISION.
       INPUT-OUTPUT SECTION.
       FILE-CONTROL.
           SELECT ROAD-FILE ASSIGN TO OUT-NAME
               ORGANIZATION SEQUENTIAL.
       DATA DIVISION.
       FILE SECTION.
       FD ROAD-FILE.
           COPY "road.cpy".
       WORKING-STORAGE SECTION.
       01 OUT-NAME PIC X(1024).
       PROCEDURE DIVISION.
           ACCEPT OUT-NAME FROM ARGUMENT-VALUE.
           OPEN OUTPUT ROAD-FILE.
           MOVE "MAX1" TO R-ID.
           MOVE 9999 TO R-COMP-S4.
           MOVE 999999999 TO R-COMP-U9.
           MOVE 999999999999999999 TO R-COMP-S18.
           MOVE 999999999 TO R-C5-S9.
           MOVE 9999 TO R-C5-U4.
           MOVE 9999999.99 TO R-PACK-S.
           MOVE 99999 TO R-PACK-U.
           MOVE 99999 TO R-ZONED-T.
           MOVE 999 TO R-SEP-L.
           MOVE 16777216 TO R-FLOAT.
           MOVE 9007199254740992 TO R-DOUBLE.
           MOVE X"410D0A42FFC3A95A" TO R-TEXT.
           WRITE ROADREC.
           MOVE "MIN2" TO R-ID.
           MOVE -9999 TO R-COMP-S4.
           MOVE 0 TO R-COMP-U9.
           MOVE -999999999999999999 TO R-COMP-S18.
           MOVE -999999999 TO R-C5-S9.
           MOVE 0 TO R-C5-U4.
           MOVE -9999999.99 TO R-PACK-S.
           MOVE 0 TO R-PACK-U.
           MOVE -99999 TO R-ZONED-T.
           MOVE -999 TO R-SEP-L.
           MOVE -16777216 TO R-FLOAT.
           MOVE -9007199254740992 TO R-DOUBLE.
           MOVE X"0A0D0A0DFFFFFFFF" TO R-TEXT.
           WRITE ROADREC.
           MOVE "ZER3" TO R-ID.
           MOVE 0 TO R-COMP-S4 R-COMP-U9 R-COMP-S18 R-C5-S9 R-C5-U4.
           MOVE 0 TO R-PACK-S R-PACK-U R-ZONED-T R-SEP-L.
           MOVE 0 TO R-FLOAT R-DOUBLE.
           MOVE SPACES TO R-TEXT.
           WRITE ROADREC.
           MOVE "NEG4" TO R-ID.
           MOVE -1 TO R-COMP-S4 R-COMP-S18 R-C5-S9.
           MOVE 1 TO R-COMP-U9 R-C5-U4 R-PACK-U.
           MOVE -1 TO R-PACK-S R-ZONED-T R-SEP-L R-FLOAT R-DOUBLE.
           MOVE X"2020C3A9C3A82020" TO R-TEXT.
           WRITE ROADREC.
           CLOSE ROAD-FILE.
           STOP RUN.
