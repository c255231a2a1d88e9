      * Writes two records of big.cpy to the file its argument names:
      * each row its number, packed, and a text that ends in it.
       IDENTIFICATION DIVISION.
       PROGRAM-ID. WRITEBIG.
       ENVIRONMENT DIVISION.
       INPUT-OUTPUT SECTION.
       FILE-CONTROL.
           SELECT BIG-FILE ASSIGN TO OUT-NAME
               ORGANIZATION SEQUENTIAL.
       DATA DIVISION.
       FILE SECTION.
       FD BIG-FILE.
           COPY "big.cpy".
       WORKING-STORAGE SECTION.
       01 OUT-NAME PIC X(1024).
       01 ROW-INDEX PIC 9(4) COMP.
       01 RECORD-INDEX PIC 9 COMP.
       PROCEDURE DIVISION.
           ACCEPT OUT-NAME FROM ARGUMENT-VALUE.
           OPEN OUTPUT BIG-FILE.
           PERFORM VARYING RECORD-INDEX FROM 1 BY 1
                   UNTIL RECORD-INDEX > 2
             MOVE SPACES TO BIG
             MOVE "HEAD" TO B-HEAD
             PERFORM VARYING ROW-INDEX FROM 1 BY 1
                     UNTIL ROW-INDEX > 1024
               COMPUTE B-NUM(ROW-INDEX) = ROW-INDEX * RECORD-INDEX
               MOVE ROW-INDEX TO B-TEXT(ROW-INDEX)(58:4)
             END-PERFORM
             MOVE -99999 TO B-NUM(1024)
             MOVE 654321 TO B-TAIL
             WRITE BIG
           END-PERFORM.
           CLOSE BIG-FILE.
           STOP RUN.
