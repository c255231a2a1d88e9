      * Reads the records of readback.cpy in the file its argument names
      * and DISPLAYs each record's numbers on one line, then its text
      * between brackets on the next.
       IDENTIFICATION DIVISION.
       PROGRAM-ID. READRBK.
       ENVIRONMENT DIVISION.
       INPUT-OUTPUT SECTION.
       FILE-CONTROL.
           SELECT RBK-FILE ASSIGN TO IN-NAME
               ORGANIZATION SEQUENTIAL
               FILE STATUS IS RBK-STATUS.
       DATA DIVISION.
       FILE SECTION.
       FD RBK-FILE.
           COPY "readback.cpy".
       WORKING-STORAGE SECTION.
       01 IN-NAME PIC X(1024).
       01 RBK-STATUS PIC XX.
       PROCEDURE DIVISION.
           ACCEPT IN-NAME FROM ARGUMENT-VALUE.
           OPEN INPUT RBK-FILE.
           IF RBK-STATUS NOT = "00"
               DISPLAY "open failed: " RBK-STATUS UPON SYSERR
               STOP RUN RETURNING 1
           END-IF.
           PERFORM UNTIL RBK-STATUS NOT = "00"
               READ RBK-FILE
                   AT END CONTINUE
                   NOT AT END PERFORM SHOW
               END-READ
           END-PERFORM.
           IF RBK-STATUS NOT = "10"
               DISPLAY "read failed: " RBK-STATUS UPON SYSERR
               STOP RUN RETURNING 1
           END-IF.
           CLOSE RBK-FILE.
           STOP RUN.
       SHOW.
           DISPLAY R-C-S1 " " R-C-U2 " " R-C-S4 " " R-C4-U4 " "
               R-B-S9 " " R-B-U9 " " R-C-S18 " " R-C-U18 " "
               R-C5-S4 " " R-C5-U9 " " R-C5-S18 " " R-P-S5 " "
               R-P-S4V2 " " R-P-U4 " " R-P-S18 " " R-P-S31 " "
               R-Z-T " " R-Z-L " " R-Z-LS " " R-Z-TS " " R-Z-U " "
               R-Z-31 " "
               R-TV(1) " " R-TV(2) " " R-TV(3) " " R-YEAR " " R-MD.
           DISPLAY "[" R-TEXT "]".
