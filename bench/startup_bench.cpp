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
// The first complete frame is the first read-back of the window's contents (GetImage, every
// couple of milliseconds from the map on) that equals what the window shows once it has settled,
// that is once its contents have not changed for a second.
//
// With STARTUP_BENCH_CHANGES set, prints every change of the window's contents as it is read back.
//
// Needs DISPLAY to name an X server without a window manager (so the program's own top-level is
// what gets mapped under the root window). Prints the medians and worst cases of each program and
// the first program's medians over each yardstick's, and the load average before and after.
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

double Since(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// FNV-1a over the window's pixels, or 0 when they cannot be read.
std::uint64_t ContentsHash(xcb_connection_t* connection, xcb_window_t window) {
    xcb_get_geometry_reply_t* geometry =
        xcb_get_geometry_reply(connection, xcb_get_geometry(connection, window), nullptr);
    if (geometry == nullptr) {
        return 0;
    }
    xcb_get_image_reply_t* image =
        xcb_get_image_reply(connection,
                            xcb_get_image(connection, XCB_IMAGE_FORMAT_Z_PIXMAP, window, 0, 0,
                                          geometry->width, geometry->height, ~0u),
                            nullptr);
    std::free(geometry);
    if (image == nullptr) {
        return 0;
    }
    const std::uint8_t* data = xcb_get_image_data(image);
    const int length = xcb_get_image_data_length(image);
    std::uint64_t hash = 1469598103934665603ull;
    for (int i = 0; i < length; ++i) {
        hash = (hash ^ data[i]) * 1099511628211ull;
    }
    std::free(image);
    return hash == 0 ? 1 : hash;
}

struct Reading {
    double milliseconds;
    std::uint64_t hash;
    long rssKiB;
};

// From the map on, reads the window back until it has settled; the first complete frame is the
// first reading equal to the settled one.
void MeasureFirstFrame(xcb_connection_t* connection, xcb_window_t window, pid_t pid,
                       Clock::time_point start, Sample& sample) {
    std::vector<Reading> changes;
    const double mapped = Since(start);
    while (Since(start) - mapped < kGiveUpMs) {
        const std::uint64_t hash = ContentsHash(connection, window);
        const double now = Since(start);
        if (hash != 0 && (changes.empty() || changes.back().hash != hash)) {
            changes.push_back({now, hash, startup::ResidentKiB(pid)});
        }
        if (!changes.empty() && now - changes.back().milliseconds >= kSettledMs) {
            break;
        }
        usleep(2000);
    }
    if (changes.empty()) {
        return;
    }
    if (std::getenv("STARTUP_BENCH_CHANGES") != nullptr) {
        for (const Reading& reading : changes) {
            std::fprintf(stderr, "  contents changed at %7.1f ms (RSS %ld KiB)\n",
                         reading.milliseconds, reading.rssKiB);
        }
    }
    for (const Reading& reading : changes) {
        if (reading.hash == changes.back().hash) {
            sample.frameMilliseconds = reading.milliseconds;
            sample.frameRssKiB = reading.rssKiB;
            return;
        }
    }
}

bool RunOnce(xcb_connection_t* connection, const char* program, Sample& sample) {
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
        return RunOnce(connection, program, s);
    });
    std::printf("load average after: %s\n", LoadAverage().c_str());
    xcb_disconnect(connection);
    return status;
}
