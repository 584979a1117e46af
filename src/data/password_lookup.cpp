#include "data/password_lookup.h"

#include <algorithm>
#include <atomic>
#include <thread>

#include "data/password_hash.h"
#include "platform/text/text.h"

namespace tv::data {

bool StoredPasswordMatches(std::string_view typed, const std::string& stored) {
  if (IsPasswordHash(stored)) return PasswordMatches(typed, stored);
  return text::EqualNoCase(typed, stored);
}

std::optional<size_t> FirstMatchingPassword(std::string_view typed,
                                            const std::vector<std::optional<std::string>>& stored,
                                            unsigned workers) {
  constexpr size_t kNone = static_cast<size_t>(-1);
  const size_t rows = stored.size();
  if (rows == 0) return std::nullopt;
  if (workers == 0) workers = std::max(1u, std::thread::hardware_concurrency());
  workers = static_cast<unsigned>(std::min<size_t>(workers, rows));

  // Rows are handed out in order, so when row `best` matches every earlier row has been taken already:
  // a worker stops at the first row past the best match so far, and the earlier ones finish.
  std::atomic<size_t> next{0};
  std::atomic<size_t> best{kNone};
  auto work = [&] {
    for (size_t i = next++; i < rows && i < best.load(); i = next++) {
      if (!stored[i] || !StoredPasswordMatches(typed, *stored[i])) continue;
      size_t current = best.load();
      while (i < current && !best.compare_exchange_weak(current, i)) {
      }
    }
  };
  {
    std::vector<std::jthread> pool;
    for (unsigned w = 1; w < workers; ++w) pool.emplace_back(work);
    work();
  }
  const size_t found = best.load();
  return found == kNone ? std::nullopt : std::optional<size_t>(found);
}

}  // namespace tv::data
