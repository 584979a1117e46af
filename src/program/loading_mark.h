#pragma once
// A share of Program::loading: counted from its making until Done, or until its last copy goes, so that a
// loader thread counts from the moment its starter decides to start it (no gap in which "wait idle" sees
// nothing loading) to the end of its loading work. Copies share the one count.

#include <memory>

namespace tv::program {

class Program;

class LoadingMark {
 public:
  explicit LoadingMark(Program& program);
  // Ends the count; later calls do nothing.
  void Done();

 private:
  class Share;
  std::shared_ptr<Share> share_;
};

}  // namespace tv::program
