      * Writes five records of edited.cpy to the file its argument
      * names: each value moved into every item, as a program shows it.
       IDENTIFICATION DIVISION.
       PROGRAM-ID. WRITEEDT.
       ENVIRONMENT DIVISION.
       INPUT-OUTPUT SECTION.
       FILE-CONTROL.
           SELECT EDITED-FILE ASSIGN TO OUT-NAME
               ORGANIZATION SEQUENTIAL.
       DATA DIVISION.
       FILE SECTION.
       FD EDITED-FILE.
           COPY "edited.cpy".
       WORKING-STORAGE SECTION.
       01 OUT-NAME PIC X(1024).
       01 VALUES-MOVED.
          05 FILLER PIC S9(3)V99 VALUE 12.5.
          05 FILLER PIC S9(3)V99 VALUE -12.5.
          05 FILLER PIC S9(3)V99 VALUE 0.
          05 FILLER PIC S9(3)V99 VALUE 999.99.
          05 FILLER PIC S9(3)V99 VALUE -999.99.
       01 MOVED REDEFINES VALUES-MOVED PIC S9(3)V99 OCCURS 5.
       01 I PIC 9.
       PROCEDURE DIVISION.
           ACCEPT OUT-NAME FROM ARGUMENT-VALUE.
           OPEN OUTPUT EDITED-FILE.
           PERFORM VARYING I FROM 1 BY 1 UNTIL I > 5
               MOVE MOVED(I) TO N-FLOAT-MINUS N-FLOAT-DEC N-GROUPED
                 N-FLOAT-PLUS N-FIXED-MINUS N-TRAIL-MINUS N-CREDIT
                 N-DOLLAR N-SUPPRESSED N-STARS N-BLANK-ZERO
                 N-REPEAT-MINUS N-REPEAT-PLUS
               WRITE EDITED
           END-PERFORM.
           CLOSE EDITED-FILE.
           STOP RUN.
