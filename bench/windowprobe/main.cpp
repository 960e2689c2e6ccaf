// Watches the client from outside, as a person at the screen would: starts the given command, reports how long
// after the process start its window first shows something other than one flat colour, and, with --idle, how much
// of one core the process uses while nobody touches it. Needs an X display (run it under xvfb-run).
//
//   windowprobe [--title TITLE] [--idle SECONDS] [--settle SECONDS] -- COMMAND [ARGUMENTS...]
//
// Prints "first-frame-ms N" and, with --idle, "idle-cpu-percent N"; then ends the command with SIGTERM.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// A window that is being mapped or destroyed while it is read answers with an error; the next poll tries again.
int IgnoreXError(Display*, XErrorEvent*) {
    return 0;
}

std::optional<Window> FindWindow(Display* display, Window parent, std::string_view title) {
    Window root = 0, ignored = 0;
    Window* children = nullptr;
    unsigned count = 0;
    if (XQueryTree(display, parent, &root, &ignored, &children, &count) == 0) return std::nullopt;
    std::optional<Window> found;
    for (unsigned i = 0; i < count && !found; ++i) {
        char* name = nullptr;
        if (XFetchName(display, children[i], &name) != 0 && name != nullptr) {
            if (title == name) found = children[i];
            XFree(name);
        }
        if (!found) found = FindWindow(display, children[i], title);
    }
    if (children != nullptr) XFree(children);
    return found;
}

// Whether the window is on screen and shows more than one colour.
bool ShowsContent(Display* display, Window window) {
    XWindowAttributes attributes;
    if (XGetWindowAttributes(display, window, &attributes) == 0 || attributes.map_state != IsViewable) return false;
    XImage* image =
        XGetImage(display, window, 0, 0, unsigned(attributes.width), unsigned(attributes.height), AllPlanes, ZPixmap);
    if (image == nullptr) return false;
    bool content = false;
    unsigned long first = XGetPixel(image, 0, 0);
    for (int y = 0; y < image->height && !content; ++y) {
        for (int x = 0; x < image->width; ++x) {
            if (XGetPixel(image, x, y) != first) {
                content = true;
                break;
            }
        }
    }
    XDestroyImage(image);
    return content;
}

// User plus system time of the process and all its threads, in seconds.
std::optional<double> CpuSeconds(pid_t pid) {
    std::ifstream file("/proc/" + std::to_string(pid) + "/stat");
    std::string stat((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // The command name may hold spaces; the fields after it are numbered from 3 (state).
    std::size_t close = stat.rfind(')');
    if (close == std::string::npos) return std::nullopt;
    std::istringstream fields(stat.substr(close + 2));
    std::vector<std::string> values;
    for (std::string field; fields >> field;) values.push_back(field);
    if (values.size() < 13) return std::nullopt;
    double ticks = std::stod(values[11]) + std::stod(values[12]);  // utime (14), stime (15)
    return ticks / double(sysconf(_SC_CLK_TCK));
}

[[noreturn]] void Fail(const std::string& message, pid_t child = 0) {
    std::fprintf(stderr, "windowprobe: %s\n", message.c_str());
    if (child > 0) {
        kill(child, SIGTERM);
        waitpid(child, nullptr, 0);
    }
    std::exit(1);
}

}  // namespace

int main(int argc, char** argv) {
    std::string title = "Quorvel Mobile";
    double idleSeconds = 0;
    double settleSeconds = 2;
    int commandAt = -1;
    for (int i = 1; i < argc; ++i) {
        std::string_view argument = argv[i];
        if (argument == "--") {
            commandAt = i + 1;
            break;
        }
        if (i + 1 >= argc) Fail("option without a value: " + std::string(argument));
        if (argument == "--title") {
            title = argv[++i];
        } else if (argument == "--idle") {
            idleSeconds = std::atof(argv[++i]);
        } else if (argument == "--settle") {
            settleSeconds = std::atof(argv[++i]);
        } else {
            Fail("unknown option: " + std::string(argument));
        }
    }
    if (commandAt < 0 || commandAt >= argc) Fail("usage: windowprobe [--title T] [--idle S] [--settle S] -- COMMAND...");

    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) Fail("no X display (run under xvfb-run)");
    XSetErrorHandler(IgnoreXError);

    Clock::time_point started = Clock::now();
    pid_t child = fork();
    if (child < 0) Fail("fork failed");
    if (child == 0) {
        execvp(argv[commandAt], argv + commandAt);
        std::fprintf(stderr, "windowprobe: cannot run %s: %s\n", argv[commandAt], std::strerror(errno));
        _exit(127);
    }

    constexpr auto Patience = std::chrono::seconds(30);
    std::optional<Window> window;
    for (;;) {
        if (waitpid(child, nullptr, WNOHANG) == child) Fail("the command ended before its window showed anything");
        if (Clock::now() - started > Patience) Fail("no content within 30 s", child);
        if (!window) window = FindWindow(display, DefaultRootWindow(display), title);
        if (window && ShowsContent(display, *window)) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    double firstFrame = std::chrono::duration<double, std::milli>(Clock::now() - started).count();
    std::printf("first-frame-ms %.1f\n", firstFrame);
    std::fflush(stdout);

    if (idleSeconds > 0) {
        std::this_thread::sleep_for(std::chrono::duration<double>(settleSeconds));
        std::optional<double> before = CpuSeconds(child);
        Clock::time_point from = Clock::now();
        std::this_thread::sleep_for(std::chrono::duration<double>(idleSeconds));
        std::optional<double> after = CpuSeconds(child);
        double wall = std::chrono::duration<double>(Clock::now() - from).count();
        if (!before || !after) Fail("the command ended while it was measured", child);
        std::printf("idle-cpu-percent %.1f\n", (*after - *before) / wall * 100);
    }
    kill(child, SIGTERM);
    waitpid(child, nullptr, 0);
    XCloseDisplay(display);
    return 0;
}
