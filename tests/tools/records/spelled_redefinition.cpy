      * Names as users write them, in lower case and with _ of their
      * own: a text redefined by a longer one (GnuCOBOL's
      * -flarger-redefines-ok), and a group of them.
       01 spelled-redef.
          05 s-tag        pic x.
          05 s_code       pic x.
          05 s-long       redefines s_code pic x(3).
          05 s-mid        pic x.
          05 s_pair       pic x(2).
          05 s_parts      redefines s_pair.
             10 s_p-head  pic x(3).
             10 s_p-tail  pic x.
          05 s-end        pic x.
