      * Writes three records of synced_redefined.cpy to the file its
      * argument names, the record filled with dots first (what the slack
      * bytes then hold), and DISPLAYs its integers, a line a record.
       IDENTIFICATION DIVISION.
       PROGRAM-ID. WRITERED.
       ENVIRONMENT DIVISION.
       INPUT-OUTPUT SECTION.
       FILE-CONTROL.
           SELECT REDEF-FILE ASSIGN TO OUT-NAME
               ORGANIZATION SEQUENTIAL.
       DATA DIVISION.
       FILE SECTION.
       FD REDEF-FILE.
           COPY "synced_redefined.cpy".
       WORKING-STORAGE SECTION.
       01 OUT-NAME PIC X(1024).
       01 W-N      PIC S9(5).
       PROCEDURE DIVISION.
           ACCEPT OUT-NAME FROM ARGUMENT-VALUE.
           OPEN OUTPUT REDEF-FILE.
           MOVE 12345 TO W-N.
           PERFORM WRITE-REDEF.
           MOVE -7 TO W-N.
           PERFORM WRITE-REDEF.
           MOVE 0 TO W-N.
           PERFORM WRITE-REDEF.
           CLOSE REDEF-FILE.
           STOP RUN.
       WRITE-REDEF.
           MOVE ALL "." TO SYNCED-REDEF.
           MOVE "T" TO D-TAG MOVE "P" TO D-P-MARK.
           MOVE "M" TO D-MID MOVE "E" TO D-END.
           COMPUTE D-P-WORD = W-N * 1000 + 1.
           COMPUTE D-P-HALF = W-N / 10.
           COMPUTE D-S-LONG = W-N * 1000000 - 3.
           DISPLAY D-P-WORD " " D-P-HALF " " D-S-LONG.
           WRITE SYNCED-REDEF.
