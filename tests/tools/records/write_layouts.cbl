      * Writes three records of layouts.cpy to the file its argument
      * names and DISPLAYs each record's numbers; the floats' special
      * values (negative zero, subnormals, infinities) go in as bytes.
       IDENTIFICATION DIVISION.
       PROGRAM-ID. WRITELAY.
       ENVIRONMENT DIVISION.
       INPUT-OUTPUT SECTION.
       FILE-CONTROL.
           SELECT LAY-FILE ASSIGN TO OUT-NAME
               ORGANIZATION SEQUENTIAL.
       DATA DIVISION.
       FILE SECTION.
       FD LAY-FILE.
           COPY "layouts.cpy".
       WORKING-STORAGE SECTION.
       01 OUT-NAME PIC X(1024).
       01 ROW-NUMBER PIC 9 COMP.
       PROCEDURE DIVISION.
           ACCEPT OUT-NAME FROM ARGUMENT-VALUE.
           OPEN OUTPUT LAY-FILE.
           MOVE SPACES TO LAYOUTS.
           MOVE "A" TO L-ODD.
           MOVE -123 TO L-LSEP.
           MOVE -9999 TO L-PK1.
           MOVE -5 TO L-TSEP.
           MOVE -12345.67 TO L-PK2.
           MOVE 9.99 TO L-V99.
           MOVE .0009 TO L-PPP9.
           MOVE 99900 TO L-9PP.
           MOVE -.12345 TO L-SV5.
           MOVE -123 TO L-OVER.
           MOVE "ab" TO L-JUST.
           MOVE 0 TO L-BWZ.
           SET L-OPEN TO TRUE.
           MOVE 1.5 TO L-FLOAT.
           MOVE -2.25 TO L-DOUBLE.
           MOVE -1234 TO L-BIN.
           PERFORM VARYING L-GX FROM 1 BY 1 UNTIL L-GX > 2
             PERFORM VARYING L-CX FROM 1 BY 1 UNTIL L-CX > 3
               SET ROW-NUMBER TO L-GX
               COMPUTE L-CV(L-GX, L-CX) = -100 * ROW-NUMBER
               MOVE "x" TO L-CT(L-GX, L-CX)
             END-PERFORM
           END-PERFORM.
           MOVE 999 TO L-CV(2, 3).
           MOVE "z" TO L-CT(2, 3).
           PERFORM SHOW-RECORD.
           WRITE LAYOUTS.
           MOVE SPACES TO LAYOUTS.
           MOVE " " TO L-ODD.
           MOVE 0 TO L-LSEP L-PK1 L-V99 L-PPP9 L-9PP.
           MOVE 99 TO L-TSEP.
           MOVE 99999.99 TO L-PK2.
           MOVE .99999 TO L-SV5.
           MOVE 999 TO L-OVER.
           MOVE "abcdef" TO L-JUST.
           MOVE 123 TO L-BWZ.
           SET L-SHUT TO TRUE.
           MOVE X"00000080" TO LAYOUTS(42:4).
           MOVE X"0100000000000000" TO LAYOUTS(46:8).
           MOVE 9999 TO L-BIN.
           MOVE ZERO TO L-CV(1, 1) L-CV(1, 2) L-CV(1, 3)
                        L-CV(2, 1) L-CV(2, 2) L-CV(2, 3).
           PERFORM SHOW-RECORD.
           WRITE LAYOUTS.
           MOVE SPACES TO LAYOUTS.
           MOVE "9" TO L-ODD.
           MOVE 999 TO L-LSEP.
           MOVE 9999 TO L-PK1.
           MOVE -99 TO L-TSEP.
           MOVE -.01 TO L-PK2.
           MOVE .01 TO L-V99.
           MOVE .0001 TO L-PPP9.
           MOVE 100 TO L-9PP.
           MOVE .00001 TO L-SV5.
           MOVE -1 TO L-OVER.
           MOVE " a b" TO L-JUST.
           MOVE 9999 TO L-BWZ.
           MOVE "S" TO L-STATUS.
           MOVE X"0000807F" TO LAYOUTS(42:4).
           MOVE X"000000000000F0FF" TO LAYOUTS(46:8).
           MOVE -9999 TO L-BIN.
           MOVE -999 TO L-CV(1, 1) L-CV(2, 2).
           MOVE 1 TO L-CV(1, 2) L-CV(1, 3) L-CV(2, 1) L-CV(2, 3).
           PERFORM SHOW-RECORD.
           WRITE LAYOUTS.
           CLOSE LAY-FILE.
           STOP RUN.
       SHOW-RECORD.
           DISPLAY L-LSEP " " L-PK1 " " L-TSEP " " L-PK2 " " L-V99 " "
               L-PPP9 " " L-9PP " " L-SV5 " " L-OVER " " L-BIN.
