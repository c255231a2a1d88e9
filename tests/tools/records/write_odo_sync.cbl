      * Writes five records of odo_sync.cpy to the sequential file its
      * argument names, each after its header, at counts 0 to 4: GnuCOBOL
      * puts slack bytes before each synchronized field.
       IDENTIFICATION DIVISION.
       PROGRAM-ID. WRITEOS.
       ENVIRONMENT DIVISION.
       INPUT-OUTPUT SECTION.
       FILE-CONTROL.
           SELECT OS-FILE ASSIGN TO OUT-NAME ORGANIZATION SEQUENTIAL.
       DATA DIVISION.
       FILE SECTION.
       FD OS-FILE RECORD VARYING FROM 3 TO 200 CHARACTERS.
           COPY "odo_sync.cpy".
       WORKING-STORAGE SECTION.
       01 OUT-NAME PIC X(1024).
       01 I PIC 9.
       PROCEDURE DIVISION.
           ACCEPT OUT-NAME FROM ARGUMENT-VALUE
           OPEN OUTPUT OS-FILE
           MOVE "T" TO OS-TAG
           PERFORM VARYING I FROM 1 BY 1 UNTIL I > 4
             MOVE "f" TO OS-FLAG(I) OS-FLAG2(I) OS-FLAG3(I)
             COMPUTE OS-U1(I) = 250 + I
             COMPUTE OS-S2(I) = -9999 + I
             COMPUTE OS-U4(I) = 999999990 + I
             COMPUTE OS-S8(I) = -9223372036854775807 + I
             COMPUTE OS-U8(I) = 999999999999999990 + I
           END-PERFORM
           PERFORM VARYING I FROM 0 BY 1 UNTIL I > 4
             MOVE I TO OS-COUNT
             WRITE ODOSYNC
           END-PERFORM
           CLOSE OS-FILE
           STOP RUN.
