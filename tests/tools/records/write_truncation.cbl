      * Writes two records of truncation.cpy, each field given a value
      * beyond its picture's digits and at the end of its bytes' range,
      * to the file its argument names, and shows what it holds then.
       IDENTIFICATION DIVISION.
       PROGRAM-ID. WRITETRC.
       ENVIRONMENT DIVISION.
       INPUT-OUTPUT SECTION.
       FILE-CONTROL.
           SELECT TRUNC-FILE ASSIGN TO OUT-NAME
               ORGANIZATION SEQUENTIAL.
       DATA DIVISION.
       FILE SECTION.
       FD TRUNC-FILE.
           COPY "truncation.cpy".
       WORKING-STORAGE SECTION.
       01 OUT-NAME PIC X(1024).
       PROCEDURE DIVISION.
           ACCEPT OUT-NAME FROM ARGUMENT-VALUE.
           OPEN OUTPUT TRUNC-FILE.
           MOVE 32767 TO T-S4.
           MOVE 65535 TO T-U4.
           MOVE 2147483647 TO T-S9.
           MOVE 255 TO T-U2.
           MOVE 127 TO T-S2.
           MOVE 18446744073709551615 TO T-U18.
           PERFORM SHOW-AND-WRITE.
           MOVE -32768 TO T-S4.
           MOVE 10000 TO T-U4.
           MOVE -2147483648 TO T-S9.
           MOVE 100 TO T-U2.
           MOVE -128 TO T-S2.
           MOVE 1000000000000000000 TO T-U18.
           PERFORM SHOW-AND-WRITE.
           CLOSE TRUNC-FILE.
           STOP RUN.
       SHOW-AND-WRITE.
           DISPLAY T-S4 " " T-U4 " " T-S9 " " T-U2 " " T-S2 " " T-U18.
           WRITE TRUNCATION.
