      * Tables of floats, which a user's XML Schema holds as lists
      * (float_lists.xsd), FL-NARROW's COMP-2 rows as a list of xs:float.
       01 FLOAT-LISTS.
          05 FL-TAG        PIC X(4).
          05 FL-SINGLE     COMP-1 OCCURS 3 TIMES.
          05 FL-WIDE       COMP-2 OCCURS 2 TIMES.
          05 FL-NARROW     COMP-2 OCCURS 2 TIMES.
