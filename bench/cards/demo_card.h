#pragma once
// A program on a copy of the 50 000-account demo's databases, with the open month's accounts and the
// books the card reads, for benchmarks that open cards: the list walks the month with a stride so that
// every account comes in turn from anywhere in the file.

#include <filesystem>
#include <memory>
#include <string>

#include "program/program.h"

namespace tv::bench {

class DemoCard {
 public:
  explicit DemoCard(const std::string& scratch_name);
  ~DemoCard();  // closes the program and removes the copy
  DemoCard(const DemoCard&) = delete;
  DemoCard& operator=(const DemoCard&) = delete;

  program::Program& P() { return *program_; }
  // Puts the list on the next account and the screen on the list, as the card opens from there.
  void NextAccount();

 private:
  std::filesystem::path dir_;
  std::unique_ptr<program::Program> program_;
  int next_ = 1;
};

}  // namespace tv::bench
