      * Writes three records of redefined_byte.cpy through the redefining
      * binaries to the file its argument names, and DISPLAYs the values
      * they were given.
       IDENTIFICATION DIVISION.
       PROGRAM-ID. WRITERDB.
       ENVIRONMENT DIVISION.
       INPUT-OUTPUT SECTION.
       FILE-CONTROL.
           SELECT BYTE-FILE ASSIGN TO OUT-NAME
               ORGANIZATION SEQUENTIAL.
       DATA DIVISION.
       FILE SECTION.
       FD BYTE-FILE.
           COPY "redefined_byte.cpy".
       WORKING-STORAGE SECTION.
       01 OUT-NAME PIC X(1024).
       PROCEDURE DIVISION.
           ACCEPT OUT-NAME FROM ARGUMENT-VALUE.
           OPEN OUTPUT BYTE-FILE.
           MOVE "A" TO R-TAG.
           MOVE 65 TO R-SIGNED.
           MOVE 122 TO R-UNSIGNED.
           MOVE 201 TO R-HIGH.
           MOVE -2 TO R-LOW.
           MOVE 12336 TO R-WORD.
           PERFORM WRITE-BYTES.
           MOVE "B" TO R-TAG.
           MOVE -1 TO R-SIGNED.
           MOVE 200 TO R-UNSIGNED.
           MOVE 48 TO R-HIGH.
           MOVE 57 TO R-LOW.
           MOVE 8224 TO R-WORD.
           PERFORM WRITE-BYTES.
           MOVE "C" TO R-TAG.
           MOVE -64 TO R-SIGNED.
           MOVE 48 TO R-UNSIGNED.
           MOVE 255 TO R-HIGH.
           MOVE -128 TO R-LOW.
           MOVE 16706 TO R-WORD.
           PERFORM WRITE-BYTES.
           CLOSE BYTE-FILE.
           STOP RUN.
       WRITE-BYTES.
           DISPLAY R-SIGNED " " R-UNSIGNED " " R-HIGH " " R-LOW " "
               R-WORD.
           WRITE REDEFINED-BYTE.
