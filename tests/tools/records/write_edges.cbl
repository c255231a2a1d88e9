      * Writes four records of edges.cpy (the largest values, the
      * smallest, zeros, and -1 or the smallest unit) to the file its
      * argument names and DISPLAYs each record's values, one a line.
       IDENTIFICATION DIVISION.
       PROGRAM-ID. WRITEEDG.
       ENVIRONMENT DIVISION.
       INPUT-OUTPUT SECTION.
       FILE-CONTROL.
           SELECT EDGE-FILE ASSIGN TO OUT-NAME
               ORGANIZATION SEQUENTIAL.
       DATA DIVISION.
       FILE SECTION.
       FD EDGE-FILE.
           COPY "edges.cpy".
       WORKING-STORAGE SECTION.
       01 OUT-NAME PIC X(1024).
       PROCEDURE DIVISION.
           ACCEPT OUT-NAME FROM ARGUMENT-VALUE.
           OPEN OUTPUT EDGE-FILE.
           PERFORM LARGEST-ROW.
           PERFORM SMALLEST-ROW.
           PERFORM ZERO-ROW.
           PERFORM MINUS-ONE-ROW.
           CLOSE EDGE-FILE.
           STOP RUN.
       LARGEST-ROW.
           MOVE LOW-VALUES TO EDGES.
           MOVE 999 TO E-COMP-S3.
           MOVE 9999 TO E-COMP-U4.
           MOVE 99999 TO E-COMP-S5.
           MOVE 999999999 TO E-COMP-U9.
           MOVE 9999999999 TO E-COMP-S10.
           MOVE 999999999999999999 TO E-COMP-S18.
           MOVE 999999999999999999 TO E-COMP-U18.
           MOVE 9999 TO E-BIN-S4.
           MOVE 999999999 TO E-BIN-U9.
           MOVE 999999999999999999 TO E-BIN-S18.
           MOVE 9999 TO E-C5-S4.
           MOVE 9999 TO E-C5-U4.
           MOVE 999999999 TO E-C5-S9.
           MOVE 999999999 TO E-C5-U9.
           MOVE 999999999999999999 TO E-C5-S18.
           MOVE 999999999999999999 TO E-C5-U18.
           MOVE 9999999.99 TO E-PACK-S.
           MOVE 99999 TO E-PACK-U.
           MOVE 999999999999999999 TO E-PACK-S18.
           MOVE 99999 TO E-ZONED-T.
           MOVE 999.9 TO E-ZONED-L.
           MOVE 9999 TO E-SEP-T.
           MOVE 99.99 TO E-SEP-L.
           MOVE 0.0099 TO E-VPP.
           MOVE 0.0099 TO E-SVPP.
           MOVE 0.99 TO E-V.
           MOVE 16777216 TO E-FLOAT.
           MOVE 9007199254740992 TO E-DOUBLE.
           WRITE EDGES.
           PERFORM SHOW.
       SMALLEST-ROW.
           MOVE LOW-VALUES TO EDGES.
           MOVE -999 TO E-COMP-S3.
           MOVE 0 TO E-COMP-U4.
           MOVE -99999 TO E-COMP-S5.
           MOVE 0 TO E-COMP-U9.
           MOVE -9999999999 TO E-COMP-S10.
           MOVE -999999999999999999 TO E-COMP-S18.
           MOVE 0 TO E-COMP-U18.
           MOVE -9999 TO E-BIN-S4.
           MOVE 0 TO E-BIN-U9.
           MOVE -999999999999999999 TO E-BIN-S18.
           MOVE -9999 TO E-C5-S4.
           MOVE 0 TO E-C5-U4.
           MOVE -999999999 TO E-C5-S9.
           MOVE 0 TO E-C5-U9.
           MOVE -999999999999999999 TO E-C5-S18.
           MOVE 0 TO E-C5-U18.
           MOVE -9999999.99 TO E-PACK-S.
           MOVE 0 TO E-PACK-U.
           MOVE -999999999999999999 TO E-PACK-S18.
           MOVE -99999 TO E-ZONED-T.
           MOVE -999.9 TO E-ZONED-L.
           MOVE -9999 TO E-SEP-T.
           MOVE -99.99 TO E-SEP-L.
           MOVE 0 TO E-VPP.
           MOVE -0.0099 TO E-SVPP.
           MOVE 0 TO E-V.
           MOVE -16777216 TO E-FLOAT.
           MOVE -9007199254740992 TO E-DOUBLE.
           WRITE EDGES.
           PERFORM SHOW.
       ZERO-ROW.
           MOVE LOW-VALUES TO EDGES.
           MOVE ZERO TO E-COMP-S3.
           MOVE ZERO TO E-COMP-U4.
           MOVE ZERO TO E-COMP-S5.
           MOVE ZERO TO E-COMP-U9.
           MOVE ZERO TO E-COMP-S10.
           MOVE ZERO TO E-COMP-S18.
           MOVE ZERO TO E-COMP-U18.
           MOVE ZERO TO E-BIN-S4.
           MOVE ZERO TO E-BIN-U9.
           MOVE ZERO TO E-BIN-S18.
           MOVE ZERO TO E-C5-S4.
           MOVE ZERO TO E-C5-U4.
           MOVE ZERO TO E-C5-S9.
           MOVE ZERO TO E-C5-U9.
           MOVE ZERO TO E-C5-S18.
           MOVE ZERO TO E-C5-U18.
           MOVE ZERO TO E-PACK-S.
           MOVE ZERO TO E-PACK-U.
           MOVE ZERO TO E-PACK-S18.
           MOVE ZERO TO E-ZONED-T.
           MOVE ZERO TO E-ZONED-L.
           MOVE ZERO TO E-SEP-T.
           MOVE ZERO TO E-SEP-L.
           MOVE ZERO TO E-VPP.
           MOVE ZERO TO E-SVPP.
           MOVE ZERO TO E-V.
           MOVE ZERO TO E-FLOAT.
           MOVE ZERO TO E-DOUBLE.
           WRITE EDGES.
           PERFORM SHOW.
       MINUS-ONE-ROW.
           MOVE LOW-VALUES TO EDGES.
           MOVE -1 TO E-COMP-S3.
           MOVE 1 TO E-COMP-U4.
           MOVE -1 TO E-COMP-S5.
           MOVE 1 TO E-COMP-U9.
           MOVE -1 TO E-COMP-S10.
           MOVE -1 TO E-COMP-S18.
           MOVE 1 TO E-COMP-U18.
           MOVE -1 TO E-BIN-S4.
           MOVE 1 TO E-BIN-U9.
           MOVE -1 TO E-BIN-S18.
           MOVE -1 TO E-C5-S4.
           MOVE 1 TO E-C5-U4.
           MOVE -1 TO E-C5-S9.
           MOVE 1 TO E-C5-U9.
           MOVE -1 TO E-C5-S18.
           MOVE 1 TO E-C5-U18.
           MOVE -1 TO E-PACK-S.
           MOVE 1 TO E-PACK-U.
           MOVE -1 TO E-PACK-S18.
           MOVE -1 TO E-ZONED-T.
           MOVE -1 TO E-ZONED-L.
           MOVE -1 TO E-SEP-T.
           MOVE -1 TO E-SEP-L.
           MOVE 0.0001 TO E-VPP.
           MOVE -0.0001 TO E-SVPP.
           MOVE 0.01 TO E-V.
           MOVE -1 TO E-FLOAT.
           MOVE -1 TO E-DOUBLE.
           WRITE EDGES.
           PERFORM SHOW.
       SHOW.
           DISPLAY
               E-COMP-S3 " "
               E-COMP-U4 " "
               E-COMP-S5 " "
               E-COMP-U9 " "
               E-COMP-S10 " "
               E-COMP-S18 " "
               E-COMP-U18 " "
               E-BIN-S4 " "
               E-BIN-U9 " "
               E-BIN-S18 " "
               E-C5-S4 " "
               E-C5-U4 " "
               E-C5-S9 " "
               E-C5-U9 " "
               E-C5-S18 " "
               E-C5-U18 " "
               E-PACK-S " "
               E-PACK-U " "
               E-PACK-S18 " "
               E-ZONED-T " "
               E-ZONED-L " "
               E-SEP-T " "
               E-SEP-L " "
               E-VPP " "
               E-SVPP " "
               E-V " "
               E-FLOAT " "
               E-DOUBLE.
