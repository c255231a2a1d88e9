      * Tables of 8-byte binaries, which a user's XML Schema holds as
      * lists (wide_lists.xsd): WL-WIDE's rows as xs:double items, the
      * rows of WL-LONG as xs:long ones.
       01 WIDE-LISTS.
          05 WL-TAG        PIC X(4).
          05 WL-WIDE       PIC S9(18) COMP OCCURS 4 TIMES.
          05 WL-LONG       PIC 9(18) COMP-5 OCCURS 2 TIMES.
