#pragma once
// The one rounding of the program: a number to so many decimal places, halves away from zero, on the
// value's 15 significant digits (as many as a double holds faithfully), so that an amount computed as
// 2.675 rounds to 2.68. Every number shown, printed, written to SQL or to a file rounds through here.

#include <string>

namespace tv::os {

struct DecimalDigits {
  std::string integer;   // without leading zeros; empty when the whole part is zero
  std::string fraction;  // exactly `decimals` digits
  bool Zero() const { return integer.empty() && fraction.find_first_not_of('0') == std::string::npos; }
};

// The digits of |value| rounded to `decimals` places (0 or more). value must be finite.
DecimalDigits RoundDecimal(double value, int decimals);

// value rounded to `decimals` places, as a number: Round(2.675, 2) is 2.68, Round(-0.5, 0) is -1.
double Round(double value, int decimals);

// Whether a and b show the same rounded to `decimals` places (FormatFloat's texts are equal). Rounded
// values have fifteen significant digits at most, which a double tells apart, so equal texts and equal
// rounded numbers go together; only the comparison is cheaper.
bool SameRounded(double a, double b, int decimals);

// Adds value to sum in whole units of `decimals` places (kopecks 2, thousandths 3): both are rounded to
// the unit and added as integers, so a long column adds up to its exact sum (9237.975, never
// 9237.97499999 that shows as 9237,97). sum then holds the double nearest to that exact sum.
void AddExact(double& sum, double value, int decimals);

}  // namespace tv::os
