      * Writes two records of mixed.cpy (the native ends of each binary
      * usage, separate signs at their ends, high-values in a text) to
      * the file its argument names; compiled with -fnotrunc, so that
      * COMP-5 holds its whole native range.
       IDENTIFICATION DIVISION.
       PROGRAM-ID. WRITEMIX.
       ENVIRONMENT DIVISION.
       INPUT-OUTPUT SECTION.
       FILE-CONTROL.
           SELECT MIX-FILE ASSIGN TO OUT-NAME
               ORGANIZATION SEQUENTIAL.
       DATA DIVISION.
       FILE SECTION.
       FD MIX-FILE.
           COPY "mixed.cpy".
       WORKING-STORAGE SECTION.
       01 OUT-NAME PIC X(1024).
       PROCEDURE DIVISION.
           ACCEPT OUT-NAME FROM ARGUMENT-VALUE.
           OPEN OUTPUT MIX-FILE.
           MOVE SPACES TO MIXED.
           MOVE 9999 TO M-C4-S4.
           MOVE 999999999 TO M-C4-U9.
           MOVE 999999999999999999 TO M-C4-S18.
           MOVE 65535 TO M-C5-U4.
           MOVE 32767 TO M-C5-S4.
           MOVE 4294967295 TO M-C5-U9.
           MOVE 2147483647 TO M-C5-S9.
           MOVE 99999 TO M-SEP-L.
           MOVE -99999 TO M-SEP-T.
           MOVE HIGH-VALUES TO M-HIGH.
           MOVE 20261231 TO M-DATE.
           MOVE "text" TO M-TEXT.
           WRITE MIXED.
           MOVE SPACES TO MIXED.
           MOVE -9999 TO M-C4-S4.
           MOVE 0 TO M-C4-U9.
           MOVE -999999999999999999 TO M-C4-S18.
           MOVE 0 TO M-C5-U4.
           MOVE -32768 TO M-C5-S4.
           MOVE 0 TO M-C5-U9.
           MOVE -2147483648 TO M-C5-S9.
           MOVE -99999 TO M-SEP-L.
           MOVE 99999 TO M-SEP-T.
           MOVE HIGH-VALUES TO M-HIGH.
           MOVE 00010101 TO M-DATE.
           MOVE "  ab" TO M-TEXT.
           WRITE MIXED.
           CLOSE MIX-FILE.
           STOP RUN.
