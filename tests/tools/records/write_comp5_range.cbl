      * Writes three records of comp5_range.cpy to the file its argument
      * names, compiled with GnuCOBOL's defaults (binary-truncate on):
      * COMP-5 fields at the ends of their binary range, beyond their
      * pictures' digits, then at 0 and -1, then across the signed ends.
       IDENTIFICATION DIVISION.
       PROGRAM-ID. WRITEC5.
       ENVIRONMENT DIVISION.
       INPUT-OUTPUT SECTION.
       FILE-CONTROL.
           SELECT C5-FILE ASSIGN TO OUT-NAME ORGANIZATION SEQUENTIAL.
       DATA DIVISION.
       FILE SECTION.
       FD C5-FILE.
           COPY "comp5_range.cpy".
       WORKING-STORAGE SECTION.
       01 OUT-NAME PIC X(1024).
       PROCEDURE DIVISION.
           ACCEPT OUT-NAME FROM ARGUMENT-VALUE.
           OPEN OUTPUT C5-FILE
           MOVE 65535 TO C5-U4 MOVE -32768 TO C5-S4
           MOVE 65535 TO C5-U3 MOVE 32767 TO C5-S3
           MOVE 4294967295 TO C5-U9 MOVE -2147483648 TO C5-S9
           MOVE 4294967295 TO C5-U5
           COMPUTE C5-U18 = 18446744073709551615
           COMPUTE C5-S18 = -9223372036854775808
           COMPUTE C5-U10 = 18446744073709551615
           COMPUTE C5-S10 = 9223372036854775807
           PERFORM SHOW-AND-WRITE
           MOVE 0 TO C5-U4 C5-U3 C5-U9 C5-U5 C5-U18 C5-U10
           MOVE -1 TO C5-S4 C5-S3 C5-S9 C5-S18 C5-S10
           PERFORM SHOW-AND-WRITE
           MOVE 32768 TO C5-U4 MOVE 32767 TO C5-S4 MOVE -32768 TO C5-S3
           MOVE 2147483647 TO C5-S9 MOVE 9223372036854775807 TO C5-S18
           COMPUTE C5-S10 = -9223372036854775808
           PERFORM SHOW-AND-WRITE
           CLOSE C5-FILE
           STOP RUN.
       SHOW-AND-WRITE.
           DISPLAY C5-U4 " " C5-S4 " " C5-U3 " " C5-S3 " " C5-U9 " "
             C5-S9 " " C5-U5 " " C5-U18 " " C5-S18 " " C5-U10 " " C5-S10
           WRITE C5REC.
