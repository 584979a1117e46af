// The embedded Firebird engine looks for a Unicode library to convert with by trying about two hundred
// version names (libicuuc.so.4_19, libicuuc.so.419, ... up to the one installed), one dlopen each, when a
// process first attaches a database. Each failed try maps and unmaps the loader's cache, which in a process
// with the engine's threads running costs a flush of every core's address cache: most of a short test
// process's system time. The test programs link this library ahead of the C library, so that their dlopen
// answers such a try at once: a Unicode library name that is not one already loaded (the programs link the
// installed version) fails without a search. Every other name goes to the C library's dlopen unchanged.

#include <dlfcn.h>
#include <link.h>

#include <cstring>

namespace {

constexpr const char* kIcuPrefixes[] = {"libicuuc.so.", "libicui18n.so."};

bool IsIcuVersionProbe(const char* name) {
  if (name == nullptr || std::strchr(name, '/') != nullptr) return false;
  for (const char* prefix : kIcuPrefixes)
    if (std::strncmp(name, prefix, std::strlen(prefix)) == 0) return true;
  return false;
}

struct LoadedSearch {
  const char* name;        // the file name asked for
  bool any_icu = false;    // some version of the library family is loaded
  bool found = false;      // that very file is loaded
};

int VisitLoadedObject(struct dl_phdr_info* info, size_t, void* data) {
  auto* search = static_cast<LoadedSearch*>(data);
  const char* path = info->dlpi_name;
  if (path == nullptr) return 0;
  const char* slash = std::strrchr(path, '/');
  const char* base = slash != nullptr ? slash + 1 : path;
  if (IsIcuVersionProbe(base)) search->any_icu = true;
  if (std::strcmp(base, search->name) == 0) search->found = true;
  return 0;
}

using DlopenFn = void* (*)(const char*, int);

DlopenFn CLibraryDlopen() {
  static const DlopenFn real = reinterpret_cast<DlopenFn>(dlsym(RTLD_NEXT, "dlopen"));
  return real;
}

}  // namespace

extern "C" __attribute__((visibility("default"))) void* dlopen(const char* name, int flags) {
  if (IsIcuVersionProbe(name)) {
    LoadedSearch search{name};
    dl_iterate_phdr(VisitLoadedObject, &search);
    // With no Unicode library loaded at all, the search goes on as the engine wants it.
    if (search.any_icu && !search.found) return nullptr;
  }
  return CLibraryDlopen()(name, flags);
}
