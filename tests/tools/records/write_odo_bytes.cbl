      * Writes four records of odo_bytes.cpy, with 0, 1, 9 and 3 rows,
      * to the file its argument names: a sequential file of records of
      * varying length, each after the header GnuCOBOL gives it. The
      * binary fields hold the ends of their range and the bytes of line
      * ends, EOF and NUL (compiled with -fnotrunc); the texts are texts.
       IDENTIFICATION DIVISION.
       PROGRAM-ID. WRITEODB.
       ENVIRONMENT DIVISION.
       INPUT-OUTPUT SECTION.
       FILE-CONTROL.
           SELECT ODO-FILE ASSIGN TO OUT-NAME
               ORGANIZATION SEQUENTIAL.
       DATA DIVISION.
       FILE SECTION.
       FD ODO-FILE RECORD VARYING FROM 3 TO 138 CHARACTERS.
           COPY "odo_bytes.cpy".
       WORKING-STORAGE SECTION.
       01 OUT-NAME       PIC X(1024).
       01 I              PIC 99.
       PROCEDURE DIVISION.
           ACCEPT OUT-NAME FROM ARGUMENT-VALUE.
           OPEN OUTPUT ODO-FILE.
           MOVE "A" TO OB-TAG.
           MOVE 0 TO OB-COUNT.
           WRITE ODOBYTES.
           MOVE "B" TO OB-TAG.
           MOVE 1 TO OB-COUNT.
           MOVE 168630784 TO OB-S9(1).
           MOVE X"FF" TO OB-FLAG(1).
           MOVE 724263703001007489 TO OB-U18(1).
           MOVE 3338 TO OB-S4(1).
           WRITE ODOBYTES.
           MOVE "C" TO OB-TAG.
           MOVE 9 TO OB-COUNT.
           PERFORM VARYING I FROM 1 BY 1 UNTIL I > 9
               EVALUATE FUNCTION MOD(I, 3)
                   WHEN 0
                       MOVE -2147483648 TO OB-S9(I)
                       MOVE 0 TO OB-U18(I)
                       MOVE -32768 TO OB-S4(I)
                   WHEN 1
                       MOVE 2147483647 TO OB-S9(I)
                       MOVE 18446744073709551615 TO OB-U18(I)
                       MOVE 32767 TO OB-S4(I)
                   WHEN OTHER
                       MOVE -16118502 TO OB-S9(I)
                       MOVE 10200530685220489741 TO OB-U18(I)
                       MOVE -1 TO OB-S4(I)
               END-EVALUATE
               MOVE "Y" TO OB-FLAG(I)
           END-PERFORM.
           WRITE ODOBYTES.
           MOVE "D" TO OB-TAG.
           MOVE 3 TO OB-COUNT.
           WRITE ODOBYTES.
           CLOSE ODO-FILE.
           STOP RUN.
