      * Writes ten records of bytes.cpy to the file its argument names:
      * the binary fields at the ends of their native range (compiled
      * with -fnotrunc), all 0x00, all 0xFF, every byte value in turn,
      * and the bytes of line ends, EOF, NUL and undefined characters.
       IDENTIFICATION DIVISION.
       PROGRAM-ID. WRITEBYT.
       ENVIRONMENT DIVISION.
       INPUT-OUTPUT SECTION.
       FILE-CONTROL.
           SELECT BYTES-FILE ASSIGN TO OUT-NAME
               ORGANIZATION SEQUENTIAL.
       DATA DIVISION.
       FILE SECTION.
       FD BYTES-FILE.
           COPY "bytes.cpy".
       01 RAW-REC.
          05 RAW-TAG     PIC X(3).
          05 RAW-BYTE    PIC X OCCURS 56.
          05 RAW-END     PIC X.
       WORKING-STORAGE SECTION.
       01 OUT-NAME       PIC X(1024).
       01 R              PIC 99.
       01 K              PIC 99.
       01 V              PIC 999.
       01 ODD-BYTES.
          05 FILLER      PIC X(7) VALUE X"0A0D1A00251585".
          05 FILLER      PIC X(7) VALUE X"818D8F909D0D0A".
       01 ODD-TABLE REDEFINES ODD-BYTES.
          05 ODD-BYTE    PIC X OCCURS 14.
       PROCEDURE DIVISION.
           ACCEPT OUT-NAME FROM ARGUMENT-VALUE.
           OPEN OUTPUT BYTES-FILE.
           MOVE "MAX" TO B-TAG.
           MOVE 999999999999999999 TO B-S18.
           MOVE 18446744073709551615 TO B-U18.
           MOVE 9223372036854775807 TO B-S18-N.
           MOVE 18446744073709551615 TO B-U18-N.
           MOVE 2147483647 TO B-S9.
           MOVE 4294967295 TO B-U9-N.
           MOVE 32767 TO B-S4.
           MOVE 65535 TO B-U4-N.
           SET B-IDX TO 2147483647.
           SET B-PTR TO NULL.
           MOVE "." TO B-END.
           DISPLAY B-S18 " " B-U18 " " B-S18-N " " B-U18-N.
           WRITE BYTES-REC.
           MOVE "MIN" TO B-TAG.
           MOVE -999999999999999999 TO B-S18.
           MOVE 0 TO B-U18.
           MOVE -9223372036854775808 TO B-S18-N.
           MOVE 0 TO B-U18-N.
           MOVE -2147483648 TO B-S9.
           MOVE 0 TO B-U9-N.
           MOVE -32768 TO B-S4.
           MOVE 0 TO B-U4-N.
           SET B-IDX TO 1.
           SET B-PTR TO ADDRESS OF OUT-NAME.
           DISPLAY B-S18 " " B-U18 " " B-S18-N " " B-U18-N.
           WRITE BYTES-REC.
           PERFORM VARYING R FROM 0 BY 1 UNTIL R > 7
               MOVE "B" TO RAW-TAG
               MOVE R TO RAW-TAG(2:2)
               PERFORM VARYING K FROM 1 BY 1 UNTIL K > 56
                   EVALUATE R
                       WHEN 0 MOVE LOW-VALUE TO RAW-BYTE(K)
                       WHEN 1 MOVE HIGH-VALUE TO RAW-BYTE(K)
                       WHEN 7
                           COMPUTE V = FUNCTION MOD(K - 1, 14) + 1
                           MOVE ODD-BYTE(V) TO RAW-BYTE(K)
                       WHEN OTHER
                           COMPUTE V = FUNCTION MOD(
                               (R - 2) * 56 + K - 1, 256)
                           MOVE FUNCTION CHAR(V + 1) TO RAW-BYTE(K)
                   END-EVALUATE
               END-PERFORM
               MOVE "." TO RAW-END
               WRITE RAW-REC
           END-PERFORM.
           CLOSE BYTES-FILE.
           STOP RUN.
