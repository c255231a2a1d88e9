      * Writes four records of elementary.cpy to the file its argument
      * names, and DISPLAYs their values.
       IDENTIFICATION DIVISION.
       PROGRAM-ID. WRITEELM.
       ENVIRONMENT DIVISION.
       INPUT-OUTPUT SECTION.
       FILE-CONTROL.
           SELECT ONE-FILE ASSIGN TO OUT-NAME
               ORGANIZATION SEQUENTIAL.
       DATA DIVISION.
       FILE SECTION.
       FD ONE-FILE.
           COPY "elementary.cpy".
       WORKING-STORAGE SECTION.
       01 OUT-NAME PIC X(1024).
       01 VALUES-SHOWN.
          05 FILLER PIC S9(4) VALUE 1234.
          05 FILLER PIC S9(4) VALUE -1.
          05 FILLER PIC S9(4) VALUE 0.
          05 FILLER PIC S9(4) VALUE -9999.
       01 SHOWN REDEFINES VALUES-SHOWN PIC S9(4) OCCURS 4.
       01 I PIC 9.
       PROCEDURE DIVISION.
           ACCEPT OUT-NAME FROM ARGUMENT-VALUE.
           OPEN OUTPUT ONE-FILE.
           PERFORM VARYING I FROM 1 BY 1 UNTIL I > 4
               MOVE SHOWN(I) TO ONE-NUMBER
               DISPLAY ONE-NUMBER
               WRITE ONE-NUMBER
           END-PERFORM.
           CLOSE ONE-FILE.
           STOP RUN.
