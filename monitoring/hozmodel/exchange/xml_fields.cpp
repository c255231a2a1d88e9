#include "exchange/xml_fields.h"

namespace hoz {
namespace {

constexpr XmlForm N = XmlForm::Number;
constexpr XmlForm T = XmlForm::Text;

constexpr XmlField kRecord[] = {
    {"V", N, XmlPiece::Record, 0, 0},
    {"SCP", N, XmlPiece::Flag, 4, 0},
    {"ET", N, XmlPiece::Record, 1, 28},
    {"I", N, XmlPiece::Record, 1, 32},
    {"TS", N, XmlPiece::Record, 1, 36},
    {"TM", N, XmlPiece::Record, 1, 40},
    {"ML", N, XmlPiece::Record, 1, 44},
    {"MF", N, XmlPiece::Record, 1, 48},
    {"TI", XmlForm::Theme, XmlPiece::Record, 1, 4},
    {"S", T, XmlPiece::Record, 1, 52},
    {"C", T, XmlPiece::Record, 1, 185},
    {"Q", T, XmlPiece::Record, 1, 318},
    {"Tag", T, XmlPiece::Record, 1, 584},
    {"FN", T, XmlPiece::Record, 2, 717},
    {"NN", T, XmlPiece::Extra, 3, 0},
    {"E", T, XmlPiece::Extra, 3, 133},
    {"CN", T, XmlPiece::Record, 3, 860},
    {"IS", N, XmlPiece::Record, 3, 852},
    {"IM", N, XmlPiece::Record, 3, 856},
    {"MN", T, XmlPiece::Record, 3, 993},
    {"ENV", N, XmlPiece::Extra, 3, 266},
    {"CBS", T, XmlPiece::Record, 4, 1126},
    {"CBF", T, XmlPiece::Record, 4, 1259},
    {"CON", T, XmlPiece::Record, 4, 1392},
};

constexpr XmlField kHeader[] = {
    {"SCV", N, XmlPiece::Header, 4, 0},
    {"SCN", N, XmlPiece::Header, 4, 4},
};

constexpr XmlField kRoute[] = {
    {"SCRRT", N, XmlPiece::Route, 4, 0},   {"SCRTQ", T, XmlPiece::Route, 4, 4},
    {"SCRTE", T, XmlPiece::Route, 4, 137}, {"SCRTC", T, XmlPiece::Route, 4, 270},
    {"SCRRF", N, XmlPiece::Route, 4, 404}, {"SCRNV", N, XmlPiece::Route, 4, 408},
    {"SCRTP", T, XmlPiece::Route, 4, 412}, {"SCRBS", T, XmlPiece::Route, 4, 545},
    {"SCRBF", T, XmlPiece::Route, 4, 678}, {"SCRON", T, XmlPiece::Route, 4, 811},
};

}  // namespace

std::span<const XmlField> RecordFields() { return kRecord; }
std::span<const XmlField> HeaderFields() { return kHeader; }
std::span<const XmlField> RouteFields() { return kRoute; }

}  // namespace hoz
