      * Writes three records of synced_longer.cpy to the file its
      * argument names, the slack bytes holding dots and the binary
      * field bytes of digits, so that the text it redefines holds them.
       IDENTIFICATION DIVISION.
       PROGRAM-ID. WRITESLG.
       ENVIRONMENT DIVISION.
       INPUT-OUTPUT SECTION.
       FILE-CONTROL.
           SELECT SYNCED-FILE ASSIGN TO OUT-NAME
               ORGANIZATION SEQUENTIAL.
       DATA DIVISION.
       FILE SECTION.
       FD SYNCED-FILE.
           COPY "synced_longer.cpy".
       WORKING-STORAGE SECTION.
       01 OUT-NAME PIC X(1024).
       01 ROW-NUMBER PIC 9.
       PROCEDURE DIVISION.
           ACCEPT OUT-NAME FROM ARGUMENT-VALUE.
           OPEN OUTPUT SYNCED-FILE.
           PERFORM VARYING ROW-NUMBER FROM 1 BY 1 UNTIL ROW-NUMBER > 3
               MOVE ALL "." TO SYNCED-LONGER
               MOVE "m" TO L-P-MARK
               COMPUTE L-P-WORD = 825373492 + ROW-NUMBER
               MOVE "zz" TO L-END
               WRITE SYNCED-LONGER
           END-PERFORM.
           CLOSE SYNCED-FILE.
           STOP RUN.
