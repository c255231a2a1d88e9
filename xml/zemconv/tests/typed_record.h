// The typed record of the stored format ":conv:ORDER" and the XML document
// of ":conv:orderxml" that it converts to.
#pragma once
#include <string>

namespace conv_test {

// id (8 characters), amount (packed 12345.67), qty (zoned 12), day, and
// three lines of sku (6 characters) and n (zoned, 3 digits).
inline const std::string kOrderRecord = std::string("ORD00042") +
                                        std::string("\x12\x34\x56\x7C", 4) + "00012" +
                                        "2026-12-17" + "AAA001007" + "BBB002011" + "CCC003999";

inline const std::string kOrderXml =
    "<?xml version=\"1.0\" ?>\n<ORDER>\n  <id>ORD00042</id>\n  <amount>12345.67</amount>\n"
    "  <qty>12</qty>\n  <day>2026-12-17</day>\n"
    "  <line>\n    <sku>AAA001</sku>\n    <n>7</n>\n  </line>\n"
    "  <line>\n    <sku>BBB002</sku>\n    <n>11</n>\n  </line>\n"
    "  <line>\n    <sku>CCC003</sku>\n    <n>999</n>\n  </line>\n</ORDER>\n";

}  // namespace conv_test
