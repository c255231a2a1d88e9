      * Writes records of extremes.cpy to the file its argument names:
      * the numbers at their largest, at their smallest, at their least
      * steps from zero and at zero, then records whose text of bytes
      * holds in turn every byte a windows-1252 text may hold (the
      * numbers holding the record's number), one with high-values and one
      * with a binary in the redefined text. DISPLAYs each record's
      * numbers, a line each: the tag, then NAME=VALUE.
       IDENTIFICATION DIVISION.
       PROGRAM-ID. WRITEXTR.
       ENVIRONMENT DIVISION.
       INPUT-OUTPUT SECTION.
       FILE-CONTROL.
           SELECT X-FILE ASSIGN TO OUT-NAME
               ORGANIZATION SEQUENTIAL.
       DATA DIVISION.
       FILE SECTION.
       FD X-FILE.
           COPY "extremes.cpy".
       WORKING-STORAGE SECTION.
       01 OUT-NAME PIC X(1024).
       01 REC-NO   PIC 99.
       01 B        PIC 999.
       01 AT-BYTE  PIC 99.
       PROCEDURE DIVISION.
           ACCEPT OUT-NAME FROM ARGUMENT-VALUE.
           OPEN OUTPUT X-FILE.
           MOVE SPACES TO EXTREMES.
           MOVE "HI" TO X-TAG.
           MOVE 999999999999999999 TO X-C5-S18 X-C5-U18 X-C-S18
               X-C-U18.
           MOVE 9999999999 TO X-C-U10.
           MOVE 9 TO X-C5-S1.
           MOVE 9999 TO X-C-S4 X-P-EVEN X-P-U.
           MOVE 999 TO X-Z-T X-Z-L X-Z-LS X-Z-TS.
           MOVE 9999999999999.999999999999999999 TO X-Z-31 X-P-31.
           MOVE 99.9999999999999999 TO X-P-SC.
           MOVE 99999 TO X-P-ODD.
           MOVE "ABCD" TO X-TEXT.
           PERFORM WRITE-RECORD.
           MOVE "LO" TO X-TAG.
           MOVE -999999999999999999 TO X-C5-S18 X-C-S18.
           MOVE 0 TO X-C5-U18 X-C-U18 X-C-U10 X-P-U.
           MOVE -9 TO X-C5-S1.
           MOVE -9999 TO X-C-S4 X-P-EVEN.
           MOVE -999 TO X-Z-T X-Z-L X-Z-LS X-Z-TS.
           MOVE -9999999999999.999999999999999999 TO X-Z-31 X-P-31.
           MOVE -99.9999999999999999 TO X-P-SC.
           MOVE -99999 TO X-P-ODD.
           PERFORM WRITE-RECORD.
           MOVE "ST" TO X-TAG.
           MOVE -1 TO X-C5-S18 X-C-S18 X-C5-S1 X-C-S4 X-Z-T X-Z-L
               X-Z-LS X-Z-TS X-P-ODD X-P-EVEN.
           MOVE 1 TO X-C5-U18 X-C-U18 X-C-U10 X-P-U.
           MOVE -0.000000000000000001 TO X-Z-31 X-P-31.
           MOVE 0.0000000000000001 TO X-P-SC.
           PERFORM WRITE-RECORD.
           MOVE "ZE" TO X-TAG.
           MOVE 0 TO X-C5-S18 X-C5-U18 X-C-S18 X-C-U18 X-C-U10 X-C5-S1
               X-C-S4 X-Z-T X-Z-L X-Z-LS X-Z-TS X-Z-31 X-P-ODD
               X-P-EVEN X-P-U X-P-31 X-P-SC.
           PERFORM WRITE-RECORD.
      * The text bytes: tab, line feed, carriage return, then 0x20 to
      * 0xFF but those windows-1252 has no character for.
           MOVE 0 TO REC-NO.
           MOVE 1 TO AT-BYTE.
           MOVE SPACES TO X-BYTES.
           PERFORM VARYING B FROM 0 BY 1 UNTIL B > 255
             IF B = 9 OR B = 10 OR B = 13 OR
                 (B >= 32 AND B NOT = 129 AND B NOT = 141
                   AND B NOT = 143 AND B NOT = 144 AND B NOT = 157)
               MOVE FUNCTION CHAR(B + 1) TO X-BYTES(AT-BYTE:1)
               ADD 1 TO AT-BYTE
               IF AT-BYTE > 24
                 PERFORM WRITE-BYTES
               END-IF
             END-IF
           END-PERFORM.
           IF AT-BYTE > 1
             PERFORM WRITE-BYTES
           END-IF.
           CLOSE X-FILE.
           STOP RUN.
       WRITE-BYTES.
           ADD 1 TO REC-NO.
           MOVE REC-NO TO X-TAG X-C5-S18 X-C5-U18 X-C-S18 X-C-U18
               X-C-U10 X-C5-S1 X-C-S4 X-Z-T X-Z-L X-Z-LS X-Z-TS
               X-Z-31 X-P-ODD X-P-EVEN X-P-U X-P-31 X-P-SC.
           EVALUATE REC-NO
             WHEN 1 MOVE HIGH-VALUES TO X-TEXT
             WHEN 2
               MOVE -12345 TO X-TR-N
               MOVE "zz" TO X-TR-X
             WHEN OTHER MOVE "WXYZ" TO X-TEXT
           END-EVALUATE.
           PERFORM WRITE-RECORD.
           MOVE SPACES TO X-BYTES.
           MOVE 1 TO AT-BYTE.
       WRITE-RECORD.
           DISPLAY X-TAG " X-C5-S18=" X-C5-S18 " X-C5-U18=" X-C5-U18
               " X-C-S18=" X-C-S18 " X-C-U18=" X-C-U18
               " X-C-U10=" X-C-U10 " X-C5-S1=" X-C5-S1
               " X-C-S4=" X-C-S4 " X-Z-T=" X-Z-T " X-Z-L=" X-Z-L
               " X-Z-LS=" X-Z-LS " X-Z-TS=" X-Z-TS " X-Z-31=" X-Z-31
               " X-P-ODD=" X-P-ODD " X-P-EVEN=" X-P-EVEN
               " X-P-U=" X-P-U " X-P-31=" X-P-31 " X-P-SC=" X-P-SC.
           WRITE EXTREMES.
