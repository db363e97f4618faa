#pragma once
// Number rules shared by the economy: every balance and pile is a whole number
// (halves to even), and no amount that left the range of a double may reach a
// balance, a save or a formatter as infinity or NaN.
#include <cstdint>
#include <string_view>

class EconomyMath {
public:
    // Nearest whole number, halves to even (2.5 -> 2, 3.5 -> 4, -2.5 -> -2).
    static double RoundHalfEven(double value);

    // `value` when it is finite; otherwise the largest finite amount of the same
    // sign (NaN reads as 0). An out-of-range amount is logged once per `where`,
    // so a broken table cannot flood the log every frame.
    static double Finite(double value, std::string_view where);
    // Finite(), then RoundHalfEven(): the form every stored amount takes.
    static double WholeAmount(double value, std::string_view where);

    // 10 to the power n, exact for the powers the economy uses.
    static double Pow10(int n);

    // Forget which places have already reported an out-of-range amount (tests).
    static void ResetReports();
};
