      * Pictures with insertion characters, and an alphabetic text: a
      * date with slashes, blanks in a text and a number, zeros before
      * digits. 42 bytes.
       01 INSERTED.
          05 I-TAG       PIC X(2).
          05 I-ALPHA     PIC A(5).
          05 I-DATE      PIC 99/99/99.
          05 I-TEXT      PIC X(3)BX(2).
          05 I-NUMBER    PIC 9(3)B9(3).
          05 I-ZEROS     PIC 000999.
          05 I-CODE      PIC XXBXX/XX.
