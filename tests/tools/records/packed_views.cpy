      * Packed fields as a copybook describes them, read from records a
      * program wrote with other pictures of the same bytes
      * (write_packed_views.cbl): five digits where four are described,
      * signed values where none are. 8 bytes.
       01 PACKED-VIEWS.
          05 PV-TAG      PIC X(2).
          05 PV-EVEN     PIC S9(4) COMP-3.
          05 PV-UNSIGNED PIC 9(5) COMP-3.
