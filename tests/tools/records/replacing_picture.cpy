      * A member copied with replacements inside its pictures: 9(3)
      * becomes 9(5) where it stands alone in the picture's text (not in
      * S9(3)), and (2) becomes (4).
       01 REPPIC.
          05 RP-KEY       PIC X.
           COPY pic-member REPLACING ==9(3)== BY ==9(5)==
                                         ==(2)== BY ==(4)==.
