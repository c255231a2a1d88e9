      * Writes two records of replacing_picture.cpy to the file its
      * argument names, as GnuCOBOL lays out the replaced pictures.
       IDENTIFICATION DIVISION.
       PROGRAM-ID. WRITERP.
       ENVIRONMENT DIVISION.
       INPUT-OUTPUT SECTION.
       FILE-CONTROL.
           SELECT RP-FILE ASSIGN TO OUT-NAME ORGANIZATION SEQUENTIAL.
       DATA DIVISION.
       FILE SECTION.
       FD RP-FILE.
           COPY "replacing_picture.cpy".
       WORKING-STORAGE SECTION.
       01 OUT-NAME PIC X(1024).
       PROCEDURE DIVISION.
           ACCEPT OUT-NAME FROM ARGUMENT-VALUE.
           OPEN OUTPUT RP-FILE
           MOVE "a" TO RP-KEY
           MOVE 12345 TO PM-WHOLE
           MOVE 12345.67 TO PM-PART
           COMPUTE PM-SIGNED = 0 - 123
           MOVE 98765 TO PM-EDITED
           MOVE "wxyz" TO PM-TEXT
           MOVE 54321 TO PM-BINARY
           DISPLAY PM-WHOLE " " PM-PART " " PM-SIGNED " " PM-BINARY
           WRITE REPPIC
           MOVE "b" TO RP-KEY
           MOVE 0 TO PM-WHOLE PM-PART PM-SIGNED PM-EDITED PM-BINARY
           MOVE SPACES TO PM-TEXT
           DISPLAY PM-WHOLE " " PM-PART " " PM-SIGNED " " PM-BINARY
           WRITE REPPIC
           CLOSE RP-FILE
           STOP RUN.
