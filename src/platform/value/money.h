#pragma once
// The one bound of every amount of money and every quantity the program takes in: typed on the card, read
// from a bank or cash-centre file, a workbook or a first load. Amounts are roubles held in double precision
// columns, so a value must stay far enough under 2^53 kopecks that a month's sums of many of them still come
// out to the kopeck.

namespace tv {

// 99 999 999,99: beyond any water bill, and nine hundred thousand such values sum within 2^53 kopecks.
inline constexpr double kLargestAmount = 99'999'999.99;
// Cubic metres, readings, kilowatt-hours: whole thousandths up to the same bound.
inline constexpr double kLargestQuantity = 99'999'999.999;

// Finite, whole kopecks and no larger than kLargestAmount either way (a tiny 1e-300 is no amount).
bool IsMoneyAmount(double value);
// Finite, whole thousandths and no larger than kLargestQuantity either way.
bool IsQuantity(double value);

}  // namespace tv
