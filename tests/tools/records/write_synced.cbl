      * Writes three records of synced.cpy to the file its argument
      * names, the record filled with dots first (what the slack bytes
      * then hold), and DISPLAYs the values of its integers.
       IDENTIFICATION DIVISION.
       PROGRAM-ID. WRITESYN.
       ENVIRONMENT DIVISION.
       INPUT-OUTPUT SECTION.
       FILE-CONTROL.
           SELECT SYNCED-FILE ASSIGN TO OUT-NAME
               ORGANIZATION SEQUENTIAL.
       DATA DIVISION.
       FILE SECTION.
       FD SYNCED-FILE.
           COPY "synced.cpy".
       WORKING-STORAGE SECTION.
       01 OUT-NAME PIC X(1024).
       01 W-N      PIC S9(5).
       PROCEDURE DIVISION.
           ACCEPT OUT-NAME FROM ARGUMENT-VALUE.
           OPEN OUTPUT SYNCED-FILE.
           MOVE 12345 TO W-N.
           PERFORM WRITE-SYNCED.
           MOVE -1 TO W-N.
           PERFORM WRITE-SYNCED.
           MOVE 0 TO W-N.
           PERFORM WRITE-SYNCED.
           CLOSE SYNCED-FILE.
           STOP RUN.
       WRITE-SYNCED.
           MOVE ALL "." TO SYNCED.
           MOVE "T" TO Y-TAG MOVE "M" TO Y-MARK MOVE "abc" TO Y-NOTE.
           MOVE "L" TO Y-LEAD MOVE "E" TO Y-END MOVE "Z" TO Y-LAST.
           MOVE W-N TO Y-FLOAT Y-DOUBLE Y-PACKED Y-WORD.
           COMPUTE Y-HALF = W-N / 10.
           COMPUTE Y-LONG = W-N * 1000000.
           COMPUTE Y-BYTE = FUNCTION MOD(W-N, 100).
           SET Y-INDEX TO 7.
           COMPUTE Y-U4 = FUNCTION ABS(W-N) / 10.
           DISPLAY Y-PACKED " " Y-HALF " " Y-WORD " " Y-LONG " "
               Y-BYTE " " Y-U4.
           WRITE SYNCED.
