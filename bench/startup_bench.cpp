// SPDX-FileCopyrightText: 2026 Fuwariko developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Start-up benchmark on X11: for each program, from exec to its window mapped by the X server, and
// from exec to its first complete frame, with the resident memory at both moments; the programs
// run in turn.
//
//   startup_bench <runs> [<program> <yardstick>...]
//
// Without programs named, the program of the same build (../app/fuwariko beside this benchmark's
// folder) against the yardsticks built beside the benchmark: its main window built the plain way
// (plain_main_window), the one-label window and the empty window.
//
// The first complete frame is the frame a child sees as complete: the first read-back of the
// window's contents (GetImage, every couple of milliseconds from the map on) that equals what the
// window shows once it has settled, that is once its contents have not changed for a second. The
// time and the resident memory are those of that read-back's reply. The first paint is the first
// read-back of more than one colour (an undrawn window shows the X server's fill); whatever the
// program drew after it, until the settled frame, is reported as the pixels that differ and the
// rectangle around them.
//
// With STARTUP_BENCH_CHANGES set, prints every change of the window's contents as it is read back,
// with the pixels each change drew.
//
// Needs DISPLAY to name an X server without a window manager (so the program's own top-level is
// what gets mapped under the root window) and with no window shown (each run checks). Prints the
// medians and worst cases of each program and the first program's medians over each yardstick's,
// and the load average before and after.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "startup_common.h"

namespace {

using startup::Sample;
using Clock = std::chrono::steady_clock;

constexpr double kSettledMs = 1000;  // unchanged this long: the window shows what it will show
constexpr double kGiveUpMs = 8000;   // after the map, at the latest
constexpr std::size_t kMostReadings = 64;  // distinct contents kept per run

double Since(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// One read-back of the window: when its reply came, the program's resident memory then, and the
// pixels (32 bits each, rows of `width`).
struct Reading {
    double milliseconds = 0;
    long rssKiB = -1;
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;
};

// Reads the window's contents back; false when they cannot be read. The time and the memory are
// taken as the reply arrives, before anything else is done with it.
bool ReadBack(xcb_connection_t* connection, xcb_window_t window, pid_t pid, Clock::time_point start,
              Reading& reading) {
    xcb_get_geometry_reply_t* geometry =
        xcb_get_geometry_reply(connection, xcb_get_geometry(connection, window), nullptr);
    if (geometry == nullptr) {
        return false;
    }
    reading.width = geometry->width;
    reading.height = geometry->height;
    std::free(geometry);
    xcb_get_image_reply_t* image =
        xcb_get_image_reply(connection,
                            xcb_get_image(connection, XCB_IMAGE_FORMAT_Z_PIXMAP, window, 0, 0,
                                          reading.width, reading.height, ~0u),
                            nullptr);
    reading.milliseconds = Since(start);
    reading.rssKiB = startup::ResidentKiB(pid);
    if (image == nullptr) {
        return false;
    }
    const std::uint8_t* data = xcb_get_image_data(image);
    reading.pixels.assign(data, data + xcb_get_image_data_length(image));
    std::free(image);
    return reading.pixels.size() == std::size_t(reading.width) * reading.height * 4;
}

bool SameContents(const Reading& a, const Reading& b) {
    return a.width == b.width && a.height == b.height && a.pixels == b.pixels;
}

std::uint32_t Pixel(const Reading& reading, int x, int y) {
    std::uint32_t value;
    std::memcpy(&value, &reading.pixels[(std::size_t(y) * reading.width + x) * 4], 4);
    return value & 0xffffffu;  // the depth-24 window's padding byte left out
}

// A window the program has not drawn into yet shows one colour (the X server's fill).
bool Unpainted(const Reading& reading) {
    for (int y = 0; y < reading.height; ++y) {
        for (int x = 0; x < reading.width; ++x) {
            if (Pixel(reading, x, y) != Pixel(reading, 0, 0)) {
                return false;
            }
        }
    }
    return true;
}

// The pixels that differ between two readings of one size, and the rectangle around them.
startup::Region Difference(const Reading& a, const Reading& b) {
    startup::Region region;
    for (int y = 0; y < a.height; ++y) {
        for (int x = 0; x < a.width; ++x) {
            if (Pixel(a, x, y) != Pixel(b, x, y)) {
                region.Add(x, y);
            }
        }
    }
    return region;
}

// From the map on, reads the window back until it has settled. The first complete frame is the
// first reading equal to the settled one; the first paint the first reading of more than one
// colour; what the program drew between them is the difference of the two.
void MeasureFirstFrame(xcb_connection_t* connection, xcb_window_t window, pid_t pid,
                       Clock::time_point start, Sample& sample) {
    std::vector<Reading> changes;
    const double mapped = Since(start);
    while (Since(start) - mapped < kGiveUpMs) {
        Reading reading;
        if (ReadBack(connection, window, pid, start, reading) &&
            (changes.empty() || !SameContents(changes.back(), reading))) {
            if (changes.size() == kMostReadings) {
                changes.erase(changes.begin() + 1);  // the unpainted window's stays
            }
            changes.push_back(std::move(reading));
        }
        if (!changes.empty() && Since(start) - changes.back().milliseconds >= kSettledMs) {
            break;
        }
        usleep(2000);
    }
    if (changes.empty()) {
        return;
    }
    const bool listed = std::getenv("STARTUP_BENCH_CHANGES") != nullptr;
    for (std::size_t i = 0; i < changes.size(); ++i) {
        const Reading& reading = changes[i];
        if (listed) {
            std::fprintf(stderr, "  contents changed at %7.1f ms (RSS %ld KiB)",
                         reading.milliseconds, reading.rssKiB);
            if (Unpainted(reading)) {
                std::fprintf(stderr, ": one colour\n");
            } else if (i == 0 || Unpainted(changes[i - 1])) {
                std::fprintf(stderr, ": first paint\n");
            } else {
                std::fprintf(stderr, ": %s\n", Difference(changes[i - 1], reading).Text().c_str());
            }
        }
    }
    const Reading& settled = changes.back();
    for (const Reading& reading : changes) {
        if (SameContents(reading, settled)) {
            sample.frameMilliseconds = reading.milliseconds;
            sample.frameRssKiB = reading.rssKiB;
            break;
        }
    }
    for (const Reading& reading : changes) {
        if (!Unpainted(reading)) {
            sample.paintMilliseconds = reading.milliseconds;
            sample.drawnAfterPaint = Difference(reading, settled);
            break;
        }
    }
}

// Whether a window shows on the screen already. A window not yet drawn shows what lies under it:
// a program left over from an earlier run (its window the same size, in the same place) would pass
// for this run's first paint, or even its complete frame.
bool ScreenHasWindows(xcb_connection_t* connection, xcb_window_t root) {
    xcb_query_tree_reply_t* tree =
        xcb_query_tree_reply(connection, xcb_query_tree(connection, root), nullptr);
    if (tree == nullptr) {
        return false;
    }
    const xcb_window_t* children = xcb_query_tree_children(tree);
    bool shown = false;
    for (int i = 0; i < xcb_query_tree_children_length(tree) && !shown; ++i) {
        xcb_get_window_attributes_reply_t* attributes = xcb_get_window_attributes_reply(
            connection, xcb_get_window_attributes(connection, children[i]), nullptr);
        shown = attributes != nullptr && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
        std::free(attributes);
    }
    std::free(tree);
    return shown;
}

bool RunOnce(xcb_connection_t* connection, xcb_window_t root, const char* program, Sample& sample) {
    if (ScreenHasWindows(connection, root)) {
        std::fprintf(stderr, "a window shows on the screen already: the X server must be empty\n");
        return false;
    }
    xcb_flush(connection);
    const auto start = Clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, STDOUT_FILENO);
        dup2(null, STDERR_FILENO);
        execl(program, program, static_cast<char*>(nullptr));
        _exit(127);
    }
    xcb_window_t window = XCB_NONE;
    const int fd = xcb_get_file_descriptor(connection);
    while (window == XCB_NONE) {
        xcb_generic_event_t* event = nullptr;
        while (window == XCB_NONE && (event = xcb_poll_for_event(connection)) != nullptr) {
            if ((event->response_type & 0x7f) == XCB_MAP_NOTIFY) {
                sample.milliseconds = Since(start);
                sample.rssKiB = startup::ResidentKiB(pid);
                window = reinterpret_cast<xcb_map_notify_event_t*>(event)->window;
            }
            std::free(event);
        }
        if (window != XCB_NONE) {
            break;
        }
        pollfd waiting{fd, POLLIN, 0};
        if (poll(&waiting, 1, 20000) <= 0) {
            break;  // no window within 20 seconds
        }
    }
    if (window != XCB_NONE) {
        MeasureFirstFrame(connection, window, pid, start, sample);
    }
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
    // Let the unmapping settle so that its events do not count for the next run.
    usleep(100000);
    while (xcb_generic_event_t* event = xcb_poll_for_event(connection)) {
        std::free(event);
    }
    return window != XCB_NONE && sample.frameMilliseconds >= 0;
}

// The program of this build and the yardsticks beside this benchmark.
std::vector<std::string> OwnBuild() {
    const std::filesystem::path here =
        std::filesystem::read_symlink("/proc/self/exe").parent_path();
    return {(here.parent_path() / "app" / "fuwariko").string(),
            (here / "plain_main_window").string(), (here / "one_label_window").string(),
            (here / "bare_window").string()};
}

std::string LoadAverage() {
    std::ifstream file("/proc/loadavg");
    std::string one, five, fifteen;
    file >> one >> five >> fifteen;
    return one + " " + five + " " + fifteen;
}

}  // namespace

int main(int argc, char* argv[]) {
    if (argc != 2 && argc < 4) {
        std::fprintf(stderr, "usage: %s <runs> [<program> <yardstick>...]\n", argv[0]);
        return 2;
    }
    const int runs = std::atoi(argv[1]);
    const std::vector<std::string> paths =
        argc == 2 ? OwnBuild() : std::vector<std::string>(argv + 2, argv + argc);
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection)) {
        std::fprintf(stderr, "cannot connect to the X server\n");
        return 1;
    }
    xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(connection, screen->root, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(connection);

    std::vector<const char*> programs;
    for (const std::string& path : paths) {
        programs.push_back(path.c_str());
    }
    std::printf("load average before: %s\n", LoadAverage().c_str());
    const int status = startup::CompareInTurn(runs, programs, [&](const char* program, Sample& s) {
        return RunOnce(connection, screen->root, program, s);
    });
    std::printf("load average after: %s\n", LoadAverage().c_str());
    xcb_disconnect(connection);
    return status;
}
