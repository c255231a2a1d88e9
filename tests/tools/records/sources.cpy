000100* Orders as a shop keeps them: sequence numbers, a comment        SRC00001
000200* page, a debugging line, continued values, members               SRC00002
000300 01  order-rec.                                                   SRC00003
000400D    05  ord-debug   pic x(4).                                    SRC00004
000500     05  ord-id      pic x(8).                                    SRC00005
000600     05  ord-note    pic x(41) value 'a note that runs past the enSRC00006
000700-    'd of the line'.                                             SRC00007
000750     05  ord-limit   pic 9(7) value 12                            SRC00075
000760-    345.                                                         SRC00076
000770     05  ord-title   pic x(6) value 'abc' & 'def'.                SRC00077
000800/ the lines of an order                                           SRC00008
000900     copy src-lines replacing leading ==ln-== by ==ord-==.        SRC00009
001000     05  ord-code	pic x(3).                                       SRC00010
