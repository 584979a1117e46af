#pragma once
// The keys from an open card's menu to the act set's number: the print panel with February as the first
// month, then the act number's panel.

namespace tv::cards::test {

inline constexpr const char* kToActNumber =
    "key Down x5\nkey Enter\nkey Backspace\ntype 02.2025\nkey Enter\nkey Enter\nkey Right\nkey Enter\n";

}  // namespace tv::cards::test
