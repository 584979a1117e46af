#pragma once
// A shared library opened on the first call into it rather than with the program, for libraries the window
// may run for hours without (their pages, and their dependencies', stay out of memory until then). A file
// defines the library's functions under their own names with TV_LAZY_CALL / TV_LAZY_VOID; each finds the
// real function once and passes the call on, or gives the failure it names when the library cannot be
// opened. Callers keep calling the library as usual.

#include <dlfcn.h>

namespace tv::os {

// The library of that file name, opened by the first ask (a later one gets the same handle); nullptr when
// it cannot be opened.
inline void* LazyLibrary(const char* soname) { return dlopen(soname, RTLD_NOW | RTLD_LOCAL); }

// The function `name` of the library `handle` (nullptr: the library could not be opened).
template <typename Fn>
Fn* LazyFunction(void* handle, const char* name) {
  return handle == nullptr ? nullptr : reinterpret_cast<Fn*>(dlsym(handle, name));
}

}  // namespace tv::os

// `soname` is the library's file name. The function's name is written in parentheses so that a
// function-like macro of the library's header of the same name is not expanded.
#define TV_LAZY_CALL(soname, ret, name, failed, params, args)                                          \
  extern "C" ret(name) params {                                                                        \
    static auto* const fn = ::tv::os::LazyFunction<ret params>(::tv::os::LazyLibrary(soname), #name);  \
    if (fn == nullptr) return failed;                                                                  \
    return fn args;                                                                                    \
  }
#define TV_LAZY_VOID(soname, name, params, args)                                                       \
  extern "C" void(name) params {                                                                       \
    static auto* const fn = ::tv::os::LazyFunction<void params>(::tv::os::LazyLibrary(soname), #name); \
    if (fn != nullptr) fn args;                                                                        \
  }
