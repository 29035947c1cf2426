// In a build with AddressSanitizer, a library loaded with dlopen stays loaded
// to the end of the process: dlclose, called by the program or by any library
// in it, does nothing and reports success.
//
// LeakSanitizer looks for leaks when the process ends. A library unloaded
// before then takes two things with it: its name, so a leak of its own is
// reported from "<unknown module>" and no suppression by the library's name
// can match it; and its data, so memory that only its globals still pointed
// to is reported as a direct leak although nothing lost it. Qt's Wayland
// platform is one such case: it sets up EGL at start, and at the end
// eglTerminate unloads the GL driver that the machine's EGL picked (Mesa's
// libEGL_mesa and one of its *_dri.so drivers, with their libraries).
//
// The definition takes the place of the C library's dlclose, and of the
// sanitizer's own, which only passes the call on. Without AddressSanitizer
// the file is empty.

#include <dlfcn.h>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define PLATFORM_KEEP_LIBRARIES_LOADED 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define PLATFORM_KEEP_LIBRARIES_LOADED 1
#endif

#ifdef PLATFORM_KEEP_LIBRARIES_LOADED
extern "C" int dlclose(void* /*handle*/) noexcept { return 0; }
#endif
