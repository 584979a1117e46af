/*
 * Chooses the name printed for a holder: the first non-empty of uname, unameall and name, returned
 * as a reference to the caller's own string.
 */
#include "worker/documents/document_names.h"

namespace tv::worker {

const std::string& HolderName(const std::string& uname, const std::string& unameall, const std::string& name) {
  if (!uname.empty()) return uname;
  if (!unameall.empty()) return unameall;
  return name;
}

}  // namespace tv::worker
