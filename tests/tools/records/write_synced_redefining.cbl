      * Writes three records of synced_redefining.cpy to the file its
      * argument names, the redefinition's binary fields holding bytes
      * of letters, so that the text they redefine holds them too, and
      * DISPLAYs the redefinition's length and its values, one record a
      * line.
       IDENTIFICATION DIVISION.
       PROGRAM-ID. WRITESRG.
       ENVIRONMENT DIVISION.
       INPUT-OUTPUT SECTION.
       FILE-CONTROL.
           SELECT SYNCED-FILE ASSIGN TO OUT-NAME
               ORGANIZATION SEQUENTIAL.
       DATA DIVISION.
       FILE SECTION.
       FD SYNCED-FILE.
           COPY "synced_redefining.cpy".
       WORKING-STORAGE SECTION.
       01 OUT-NAME PIC X(1024).
       PROCEDURE DIVISION.
           ACCEPT OUT-NAME FROM ARGUMENT-VALUE.
           OPEN OUTPUT SYNCED-FILE.
           MOVE "AB" TO G-TAG.
           MOVE 9770 TO G-P-HALF.
           MOVE 1178944579 TO G-P-WORD.
           PERFORM WRITE-PARTS.
           MOVE "CD" TO G-TAG.
           MOVE 8512 TO G-P-HALF.
           MOVE 1684234849 TO G-P-WORD.
           PERFORM WRITE-PARTS.
           MOVE "EF" TO G-TAG.
           MOVE 8996 TO G-P-HALF.
           MOVE 959985462 TO G-P-WORD.
           PERFORM WRITE-PARTS.
           CLOSE SYNCED-FILE.
           STOP RUN.
       WRITE-PARTS.
           MOVE "." TO G-TEXT(2:1) G-TEXT(5:2).
           MOVE "m" TO G-P-MARK.
           MOVE "e" TO G-END.
           DISPLAY LENGTH OF G-PARTS " " G-P-HALF " " G-P-WORD.
           WRITE SYNCED-REDEFINING.
