      * Writes three records of synced_rows.cpy to the file its argument
      * names, the record filled with dots first (what the slack bytes
      * then hold), and DISPLAYs its integers, a line a record, in the
      * order of the copybook.
       IDENTIFICATION DIVISION.
       PROGRAM-ID. WRITEROW.
       ENVIRONMENT DIVISION.
       INPUT-OUTPUT SECTION.
       FILE-CONTROL.
           SELECT ROWS-FILE ASSIGN TO OUT-NAME
               ORGANIZATION SEQUENTIAL.
       DATA DIVISION.
       FILE SECTION.
       FD ROWS-FILE.
           COPY "synced_rows.cpy".
       WORKING-STORAGE SECTION.
       01 OUT-NAME PIC X(1024).
       01 W-N      PIC S9(5).
       01 I        PIC 9.
       01 J        PIC 9.
       PROCEDURE DIVISION.
           ACCEPT OUT-NAME FROM ARGUMENT-VALUE.
           OPEN OUTPUT ROWS-FILE.
           MOVE 12345 TO W-N.
           PERFORM WRITE-ROWS.
           MOVE -7 TO W-N.
           PERFORM WRITE-ROWS.
           MOVE 0 TO W-N.
           PERFORM WRITE-ROWS.
           CLOSE ROWS-FILE.
           STOP RUN.
       WRITE-ROWS.
           MOVE ALL "." TO SYNCED-ROWS.
           MOVE "T" TO R-TAG MOVE "E" TO R-END.
           PERFORM VARYING I FROM 1 BY 1 UNTIL I > 3
               MOVE "P" TO R-P-MARK(I) MOVE "pn" TO R-P-NOTE(I)
               COMPUTE R-P-WORD(I) = W-N * 1000 + I
               COMPUTE R-HALVES(I) = W-N / 10 - I
               DISPLAY R-P-WORD(I) " " WITH NO ADVANCING
           END-PERFORM.
           PERFORM VARYING I FROM 1 BY 1 UNTIL I > 2
               MOVE "t" TO R-T-MARK(I) MOVE "n" TO R-N-MARK(I)
               MOVE "r" TO R-R-MARK(I) MOVE "q" TO R-R-NOTE(I)
               MOVE "nnn" TO R-N-NOTE(I) MOVE "o" TO R-O-MARK(I)
               MOVE "x" TO R-O-END(I)
               MOVE "a" TO R-A-MARK(I) MOVE "cc" TO R-A-CODE(I)
               MOVE "z" TO R-A-LAST(I)
               COMPUTE R-A-WORD(I) = W-N * 100 - I
               COMPUTE R-T-HALF(I) = W-N / 100 + I
               COMPUTE R-N-LONG(I) = W-N * 1000000 - I
               COMPUTE R-R-WORD(I) = FUNCTION ABS(W-N) * 10 + I
               PERFORM VARYING J FROM 1 BY 1 UNTIL J > 2
                   MOVE "i" TO R-I-MARK(I, J)
                   COMPUTE R-I-FLOAT(I, J) = W-N + I * 10 + J
               END-PERFORM
               DISPLAY R-T-HALF(I) " " R-N-LONG(I) " " R-R-WORD(I) " "
                   R-A-WORD(I) " " WITH NO ADVANCING
           END-PERFORM.
           DISPLAY R-HALVES(1) " " R-HALVES(2) " " R-HALVES(3).
           WRITE SYNCED-ROWS.
