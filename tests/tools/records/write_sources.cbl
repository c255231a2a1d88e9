      * Writes three records of sources.cpy (its members beside it) to
      * the file its argument names, and DISPLAYs the literal that the
      * copybook continues over two lines.
       IDENTIFICATION DIVISION.
       PROGRAM-ID. WRITESRC.
       ENVIRONMENT DIVISION.
       INPUT-OUTPUT SECTION.
       FILE-CONTROL.
           SELECT ORDERS ASSIGN TO OUT-NAME
               ORGANIZATION SEQUENTIAL.
       DATA DIVISION.
       FILE SECTION.
       FD ORDERS.
           COPY "sources.cpy".
       WORKING-STORAGE SECTION.
       01 OUT-NAME PIC X(1024).
       01 I        PIC 9.
       PROCEDURE DIVISION.
           ACCEPT OUT-NAME FROM ARGUMENT-VALUE.
           OPEN OUTPUT ORDERS.
           PERFORM VARYING I FROM 1 BY 1 UNTIL I > 3
               MOVE SPACES TO ORDER-REC
               INITIALIZE ORD-NOTE ORD-LIMIT ORD-TITLE ORD-MEMO
                   ALL TO VALUE
               DISPLAY ORD-MEMO
               DISPLAY ORD-NOTE
               STRING "ORDER-" I DELIMITED BY SIZE INTO ORD-ID
               COMPUTE ORD-COUNT = I * 111
               COMPUTE ORD-TOTAL = I * -1234.56
               MOVE "Y" TO ORD-FLAG
               MOVE "AB" TO ORD-CODE
               WRITE ORDER-REC
           END-PERFORM.
           CLOSE ORDERS.
           STOP RUN.
