           05  ln-flag     pic x.
           05  ln-memo     pic x(50) value "memo
      * a comment between a literal and its continuation
      -    "text".
