#pragma once
// Whether an account can change what a file says: write it, or put another file in its place through a
// folder on its path it may write. A setting that must hold against the account running the program (one
// that gives rights the account has not got) is taken only from a file that account cannot change.

#include <sys/types.h>

#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

namespace tv::os {

struct Account {
  uid_t uid = 0;
  std::vector<gid_t> groups;  // its primary group among them
  // The account this process acts as: its effective user and group and its supplementary groups.
  static Account Running();
};

// The file itself, or the folder on its path, that lets the account change it; nullopt when nothing
// does. Judged by owners and modes: an account may write what it owns (it may change the mode), what its
// group or everyone may write; a folder it may write lets it rename any entry unless the folder is sticky
// and neither the folder nor the entry is the account's. Root's files count as another's even to root,
// which holds every file anyway: the rule keeps an operator's account from a setting, not the
// administrator. Both the path as given and the path its links lead to are judged; a file that is missing
// or cannot be examined counts as changeable (the file itself is returned).
std::optional<std::filesystem::path> ChangeableBy(const std::filesystem::path& file, const Account& account);

// Whether this process runs in a user namespace (`unshare -r`, a rootless container). Owners seen from
// there are not the real ones: the account's own files show as root's (uid 0 inside), root's as nobody's,
// so ChangeableBy cannot judge a file for it. True also when the kernel's uid map cannot be read from its
// own /proc (a file mounted over it is not taken for it).
bool InUserNamespace();
// Whether a uid map, as /proc/PID/uid_map gives it, is the whole identity: the initial namespace's.
bool IdentityUidMap(std::string_view map);

}  // namespace tv::os
