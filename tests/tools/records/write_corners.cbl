      * Writes four records of corners.cpy (zeros, negatives, the
      * largest values, all-bits bytes) to the file its argument names.
       IDENTIFICATION DIVISION.
       PROGRAM-ID. WRITECOR.
       ENVIRONMENT DIVISION.
       INPUT-OUTPUT SECTION.
       FILE-CONTROL.
           SELECT CORNER-FILE ASSIGN TO OUT-NAME
               ORGANIZATION SEQUENTIAL.
       DATA DIVISION.
       FILE SECTION.
       FD CORNER-FILE.
           COPY "corners.cpy".
       WORKING-STORAGE SECTION.
       01 OUT-NAME PIC X(1024).
       PROCEDURE DIVISION.
           ACCEPT OUT-NAME FROM ARGUMENT-VALUE.
           OPEN OUTPUT CORNER-FILE.
           PERFORM ZERO-ROW.
           PERFORM NEGATIVE-ROW.
           PERFORM LARGEST-ROW.
           PERFORM BITS-ROW.
           CLOSE CORNER-FILE.
           STOP RUN.
       ZERO-ROW.
           MOVE SPACES TO CORNERS.
           MOVE 0 TO K-BWZ K-BWZ-EDIT K-SEP-L K-SEP-T K-FLOAT K-DOUBLE.
           MOVE 0 TO K-MINUS K-CREDIT K-STARS K-PLUS K-DEBIT.
           MOVE 0 TO K-PAIR-A.
           MOVE "0" TO K-JUST K-JUST-1.
           WRITE CORNERS.
       NEGATIVE-ROW.
           MOVE SPACES TO CORNERS.
           MOVE "A B" TO K-JUST.
           MOVE "-" TO K-JUST-1.
           MOVE 1 TO K-BWZ.
           MOVE 0.01 TO K-BWZ-EDIT.
           MOVE -1 TO K-SEP-L.
           MOVE -0.001 TO K-SEP-T.
           MOVE -1.5 TO K-FLOAT.
           MOVE -0.1 TO K-DOUBLE.
           MOVE -1 TO K-BYTES-N.
           MOVE -0.01 TO K-MINUS K-CREDIT.
           MOVE 1 TO K-STARS.
           MOVE -1 TO K-PLUS K-DEBIT.
           MOVE "a" TO K-TEXT.
           MOVE 1 TO K-PAIR-A.
           MOVE HIGH-VALUES TO K-PAIR-B.
           WRITE CORNERS.
       LARGEST-ROW.
           MOVE SPACES TO CORNERS.
           MOVE "ABCDEF" TO K-JUST.
           MOVE "Z" TO K-JUST-1.
           MOVE 99999 TO K-BWZ.
           MOVE 999.99 TO K-BWZ-EDIT.
           MOVE -9999 TO K-SEP-L.
           MOVE 9.999 TO K-SEP-T.
           MOVE 3.4028234E+38 TO K-FLOAT.
           MOVE 1.7976931348623157E+308 TO K-DOUBLE.
           MOVE 2147483647 TO K-BYTES-N.
           MOVE -9999.99 TO K-MINUS.
           MOVE -9999.99 TO K-CREDIT.
           MOVE 99999 TO K-STARS.
           MOVE 999 TO K-PLUS.
           MOVE -999 TO K-DEBIT.
           MOVE "xyz" TO K-TEXT.
           MOVE 99 TO K-PAIR-A.
           MOVE "zz" TO K-PAIR-B.
           WRITE CORNERS.
       BITS-ROW.
           MOVE SPACES TO CORNERS.
           MOVE "  AB  " TO K-JUST.
           MOVE HIGH-VALUES TO K-BYTES.
           MOVE 1.17549435E-38 TO K-FLOAT.
           MOVE -2.2250738585072014E-308 TO K-DOUBLE.
           MOVE 10 TO K-BWZ.
           MOVE 0 TO K-BWZ-EDIT K-SEP-L K-MINUS K-CREDIT K-PLUS.
           MOVE 0 TO K-STARS K-DEBIT.
           MOVE -9.999 TO K-SEP-T.
           MOVE HIGH-VALUES TO K-TEXT.
           MOVE 960051513 TO K-PAIR-N.
           WRITE CORNERS.
