      * Writes twenty records of overpunch.cpy to the file its argument
      * names: each digit 0 to 9 in each signed place, negative, then
      * positive; DISPLAYs the numbers of each.
       IDENTIFICATION DIVISION.
       PROGRAM-ID. WRITEOVP.
       ENVIRONMENT DIVISION.
       INPUT-OUTPUT SECTION.
       FILE-CONTROL.
           SELECT OVP-FILE ASSIGN TO OUT-NAME
               ORGANIZATION SEQUENTIAL.
       DATA DIVISION.
       FILE SECTION.
       FD OVP-FILE.
           COPY "overpunch.cpy".
       WORKING-STORAGE SECTION.
       01 OUT-NAME PIC X(1024).
       01 DIGIT PIC 9 COMP.
       01 SIGN-FACTOR PIC S9 COMP.
       PROCEDURE DIVISION.
           ACCEPT OUT-NAME FROM ARGUMENT-VALUE.
           OPEN OUTPUT OVP-FILE.
           PERFORM VARYING SIGN-FACTOR FROM -1 BY 2
                   UNTIL SIGN-FACTOR > 1
             PERFORM VARYING DIGIT FROM 0 BY 1 UNTIL DIGIT > 9
               MOVE "digit" TO O-NAME
               COMPUTE O-TRAIL = SIGN-FACTOR * (120 + DIGIT)
               COMPUTE O-LEAD = SIGN-FACTOR * (DIGIT * 100 + 45)
               COMPUTE O-FRAC = SIGN-FACTOR * (DIGIT / 10 + .05)
               COMPUTE O-SEP = SIGN-FACTOR * DIGIT
               DISPLAY O-TRAIL " " O-LEAD " " O-FRAC " " O-SEP
               WRITE OVERPUNCH
             END-PERFORM
           END-PERFORM.
           CLOSE OVP-FILE.
           STOP RUN.
