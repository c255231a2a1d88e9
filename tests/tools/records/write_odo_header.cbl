      * Writes five records of odo_header.cpy, of 0 to 4 rows, to the
      * file its argument names: a sequential file of records of varying
      * length, each after the header GnuCOBOL gives it.
       IDENTIFICATION DIVISION.
       PROGRAM-ID. WRITEOH.
       ENVIRONMENT DIVISION.
       INPUT-OUTPUT SECTION.
       FILE-CONTROL.
           SELECT OUT-FILE ASSIGN TO OUT-NAME
               ORGANIZATION SEQUENTIAL.
       DATA DIVISION.
       FILE SECTION.
       FD OUT-FILE RECORD VARYING FROM 6 TO 30 CHARACTERS.
           COPY "odo_header.cpy".
       WORKING-STORAGE SECTION.
       01 OUT-NAME PIC X(1024).
       01 I PIC 9.
       PROCEDURE DIVISION.
           ACCEPT OUT-NAME FROM ARGUMENT-VALUE.
           OPEN OUTPUT OUT-FILE.
           PERFORM VARYING I FROM 0 BY 1 UNTIL I > 4
               MOVE "TG" TO OH-TAG
               MOVE I TO OH-COUNT
               MOVE 12 TO OH-MID
               MOVE "ABC" TO OH-R-CODE(1) OH-R-CODE(2) OH-R-CODE(3)
                   OH-R-CODE(4)
               MOVE 123 TO OH-R-AMT(1) OH-R-AMT(2)
               MOVE -45 TO OH-R-AMT(3) OH-R-AMT(4)
               WRITE ODO-HEADER
           END-PERFORM.
           CLOSE OUT-FILE.
           STOP RUN.
