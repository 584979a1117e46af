#pragma once
// The state housing system's import templates are told apart by a phrase the system puts in their file
// names. Only the file's own name is read: a folder named after one template holds the others too.

#include <filesystem>
#include <optional>
#include <string>

namespace tv::worker {

enum class UploadKind { kReadings, kMeters, kAccounts, kPaymentDocuments };

// The phrase in the template's file name; the done message is the phrase + " выгружен!".
const char* UploadPhrase(UploadKind kind);

// The first kind, in the order above, whose phrase the file's name holds; nothing when it holds none.
std::optional<UploadKind> UploadKindOfName(const std::filesystem::path& file);

}  // namespace tv::worker
