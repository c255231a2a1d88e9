      * Writes two records of spelled.cpy to the file its argument
      * names: as the VALUE clauses leave it, then with values moved in.
       IDENTIFICATION DIVISION.
       PROGRAM-ID. WRITESPL.
       ENVIRONMENT DIVISION.
       INPUT-OUTPUT SECTION.
       FILE-CONTROL.
           SELECT SPELLED-FILE ASSIGN TO OUT-NAME
               ORGANIZATION SEQUENTIAL.
       DATA DIVISION.
       FILE SECTION.
       FD SPELLED-FILE.
       01 SPELLED-OUT PIC X(38).
       WORKING-STORAGE SECTION.
       01 OUT-NAME PIC X(1024).
           COPY "spelled.cpy".
       PROCEDURE DIVISION.
           ACCEPT OUT-NAME FROM ARGUMENT-VALUE.
           OPEN OUTPUT SPELLED-FILE.
           MOVE "ab" TO S-TAG.
           MOVE N"xyz" TO S-NAT.
           MOVE 123 TO S-NUM.
           MOVE 0 TO S-KEY(1) S-KEY(2) S-KEY(3).
           MOVE 0 TO S-VAL(1) S-VAL(2) S-VAL(3).
           MOVE "!" TO S-END.
           WRITE SPELLED-OUT FROM SPELLED.
           MOVE 7 TO S-V-S4.
           MOVE 1 TO S-V-U2.
           MOVE 9 TO S-V-S1.
           SET S-IX TO 1.
           MOVE 10 TO S-KEY(S-IX).
           MOVE -5 TO S-VAL(S-IX).
           SET S-IX UP BY 1.
           MOVE 20 TO S-KEY(S-IX).
           MOVE 9999 TO S-VAL(S-IX).
           SET S-IX2 TO 3.
           MOVE 30 TO S-KEY(S-IX2).
           MOVE -9999 TO S-VAL(S-IX2).
           WRITE SPELLED-OUT FROM SPELLED.
           CLOSE SPELLED-FILE.
           STOP RUN.
