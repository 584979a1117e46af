/*
 * Scales a pixel size by one factor until it meets both the minimum width and height, keeping its
 * proportions. For 1366 x 768 the factor is 1080 / 768 = 1.40625, giving 1921 x 1080.
 */
#include "platform/form/screen_size.h"

#include <algorithm>
#include <cmath>

namespace tv::form {

ScreenSize LayoutScreen(int pixels_wide, int pixels_high) {
  // A non-positive size comes back unchanged, which also avoids dividing by zero.
  if (pixels_wide <= 0 || pixels_high <= 0) return {pixels_wide, pixels_high};
  const double grow = std::max({1.0, static_cast<double>(kLayoutMinWidth) / pixels_wide,
                                static_cast<double>(kLayoutMinHeight) / pixels_high});
  return {static_cast<int>(std::lround(pixels_wide * grow)), static_cast<int>(std::lround(pixels_high * grow))};
}

}  // namespace tv::form
