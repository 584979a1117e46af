#pragma once
// The size in units the form is laid out for on a screen of a given size in pixels. The screens are designed
// for 1920 x 1080 and need the full height of it (the account card alone is 944 units high); a lower screen
// (1366 x 768, the smallest the program serves) gets the same units, painted scaled down to fit.

namespace tv::form {

struct ScreenSize {
  int width = 0;
  int height = 0;
};

inline constexpr int kLayoutMinWidth = 1600;
inline constexpr int kLayoutMinHeight = 1080;

ScreenSize LayoutScreen(int pixels_wide, int pixels_high);

}  // namespace tv::form
