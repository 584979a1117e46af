#pragma once
// Runs of one single-row write (the same INSERT, UPDATE or DELETE text, new parameters each time) sent to
// the engine as EXECUTE BLOCK statements of several rows: the engine's cost of starting a statement is
// paid once a block instead of once a row. Each row's parameters keep their own typed block parameter,
// declared with the type the engine describes for the single statement's parameter, so every value is
// bound and converted exactly as it would be for the single statement; no value ever enters the text.
// The rows run in the order they came, in the transaction open on this thread.
//
// Rows wait until a block is full, another text comes, or Flush: a failing row's error (the engine's
// message) is thrown by the call that sends its block, and the rows of that block before it are undone
// with it. Statements that cannot go in a block (reads, statements that change the structure, types a
// block cannot declare) are flushed behind the waiting rows and run on their own at once.

#include <cstddef>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/sql/connection.h"
#include "platform/sql/query.h"

namespace tv::sql {

// Whether blocks pay on the connection: through a server every statement is a round trip, which a block
// saves for all its rows but one (at 20 000 rows through a server on the same machine about 12 times
// faster); the embedded engine has no round trip to save and runs a block's rows no faster than one by one.
bool RowBlocksPay(const Connection& connection);

class RowBlocks {
 public:
  static constexpr size_t kRowsPerBlock = 64;

  explicit RowBlocks(Connection& connection, size_t rows_per_block = kRowsPerBlock);
  RowBlocks(const RowBlocks&) = delete;
  RowBlocks& operator=(const RowBlocks&) = delete;

  void Run(const Statement& statement);
  // Sends every waiting row.
  void Flush();
  // Forgets the waiting rows unsent (their transaction is being rolled back).
  void Drop();

 private:
  struct Shape {
    bool blocks = false;                      // the text can go in a block
    size_t params = 0;                        // per row
    size_t rows = 0;                          // per full block: a power of two
    std::vector<std::string> pieces;          // the text around its markers
    std::vector<std::string> declarations;    // each parameter's type as a block declares it
    std::map<size_t, std::string> texts;      // block texts by rows
  };
  Shape& ShapeOf(const std::string& text);
  Shape Describe(const std::string& text);
  const std::string& BlockText(Shape& shape, size_t rows);
  std::string CharacterSetName(short id, int& bytes_per_character);
  // Sends `rows` waiting rows starting at row `first` as one statement.
  void Send(size_t first, size_t rows);

  Connection& connection_;
  size_t rows_per_block_;
  std::unordered_map<std::string, Shape> shapes_;
  struct CharacterSet {
    std::string name;
    int bytes = 1;
  };
  std::unordered_map<short, CharacterSet> character_sets_;
  // The waiting rows: all of one text.
  std::string text_;
  Shape* shape_ = nullptr;
  std::vector<Value> params_;
  size_t rows_ = 0;
  Statement block_;  // reused for every block sent
};

}  // namespace tv::sql
