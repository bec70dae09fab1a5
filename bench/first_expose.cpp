// first_expose PROGRAM [ARGUMENT...]: starts PROGRAM on the X display named by
// DISPLAY and prints two numbers: the microseconds from its start to the first
// Expose event of one of its top-level windows, and its peak resident memory
// in KiB half a second later, when the first paint is done. Then it ends the
// program. No window manager may run: this client watches the root window for
// new top-level windows and asks for their Expose events itself, which must
// happen before the window is mapped; a window that is already visible when
// it is seen makes the run fail (status 1) rather than report a late Expose.

#include <X11/Xlib.h>

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>

namespace {

long long NowMicroseconds() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return now.tv_sec * 1000000LL + now.tv_nsec / 1000;
}

// VmHWM from /proc/PID/status, in KiB; -1 when it cannot be read.
long PeakResidentKiB(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
    return -1;
}

// A window may be gone again before its attributes are asked for.
int IgnoreError(Display*, XErrorEvent*) { return 0; }

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fputs("usage: first_expose PROGRAM [ARGUMENT...]\n", stderr);
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::fputs("first_expose: cannot open the display\n", stderr);
        return 1;
    }
    XSetErrorHandler(IgnoreError);
    const Window root = DefaultRootWindow(display);
    XSelectInput(display, root, SubstructureNotifyMask);
    XSync(display, False);

    const long long start = NowMicroseconds();
    const pid_t child = fork();
    if (child == 0) {
        execvp(argv[1], argv + 1);
        std::perror("first_expose: exec");
        _exit(127);
    }
    if (child < 0) {
        std::perror("first_expose: fork");
        return 1;
    }

    long long exposed = -1;
    while (exposed < 0) {
        if (XPending(display) == 0) {
            pollfd connection{ConnectionNumber(display), POLLIN, 0};
            poll(&connection, 1, 100);
            int status = 0;
            if (waitpid(child, &status, WNOHANG) == child) {
                std::fprintf(stderr, "first_expose: %s ended before a window was exposed (status %d)\n", argv[1],
                             WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status));
                return 1;
            }
            if (NowMicroseconds() - start > 20000000) {
                std::fputs("first_expose: no window exposed within 20 s\n", stderr);
                kill(child, SIGKILL);
                waitpid(child, nullptr, 0);
                return 1;
            }
            continue;
        }
        XEvent event;
        XNextEvent(display, &event);
        if (event.type == CreateNotify && event.xcreatewindow.parent == root) {
            const Window window = event.xcreatewindow.window;
            XSelectInput(display, window, ExposureMask);
            XWindowAttributes attributes{};
            // The round trip also makes sure the selection is in place.
            if (XGetWindowAttributes(display, window, &attributes) != 0 && attributes.map_state != IsUnmapped) {
                std::fputs("first_expose: a window was mapped before its Expose events could be selected\n", stderr);
                kill(child, SIGKILL);
                waitpid(child, nullptr, 0);
                return 1;
            }
        } else if (event.type == Expose) {
            exposed = NowMicroseconds() - start;
        }
    }
    usleep(500000);
    const long peak = PeakResidentKiB(child);
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    XCloseDisplay(display);
    std::printf("%lld %ld\n", exposed, peak);
    return 0;
}
