#pragma once
// buf.txt, the size of the preview window: two lines in Windows-1251 with CR LF, the width and then the
// height in points as whole numbers, each followed by "=1".

#include <filesystem>
#include <optional>

namespace tv::office {

struct PreviewSize {
  long width = 0;
  long height = 0;
};

// Whole points, halves away from zero.
long RoundPoints(double points);

void WritePreviewSize(const std::filesystem::path& file, PreviewSize size);
// nullopt when the file is missing or its first two lines do not start with whole numbers.
std::optional<PreviewSize> ReadPreviewSize(const std::filesystem::path& file);

}  // namespace tv::office
