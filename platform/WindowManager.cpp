#include "platform/WindowManager.h"

#include <SDL_syswm.h>

#if defined(SDL_VIDEO_DRIVER_X11) && defined(MATCH3_HAVE_X11)
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#endif

namespace platform {

bool HasWindowManager(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info)) return true;
#if defined(SDL_VIDEO_DRIVER_X11) && defined(MATCH3_HAVE_X11)
    if (info.subsystem == SDL_SYSWM_X11) {
        // A window manager that follows the desktop conventions names its
        // check window on the root; no name, nobody to ask.
        Display* d = info.info.x11.display;
        Atom check = XInternAtom(d, "_NET_SUPPORTING_WM_CHECK", True);
        if (check == None) return false;
        Atom type = None;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        int status = XGetWindowProperty(d, DefaultRootWindow(d), check, 0, 1, False, XA_WINDOW,
                                        &type, &format, &count, &after, &data);
        bool found = status == Success && data && count == 1;
        if (data) XFree(data);
        return found;
    }
#endif
    return true;
}

}  // namespace platform
