// Start-up benchmark: from exec to the first window mapped by the X server, and the resident
// memory at that moment, for two programs run alternately.
//
//   startup_bench <runs> <program A> <program B>
//
// Needs DISPLAY to name an X server without a window manager (so the program's own top-level is
// what gets mapped under the root window). Prints the median and worst of each and the ratios of
// the medians, A over B.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "startup_common.h"

namespace {

using startup::Sample;

bool RunOnce(xcb_connection_t* connection, const char* program, Sample& sample) {
    xcb_flush(connection);
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, STDOUT_FILENO);
        dup2(null, STDERR_FILENO);
        execl(program, program, static_cast<char*>(nullptr));
        _exit(127);
    }
    bool mapped = false;
    const int fd = xcb_get_file_descriptor(connection);
    while (!mapped) {
        xcb_generic_event_t* event = nullptr;
        while (!mapped && (event = xcb_poll_for_event(connection)) != nullptr) {
            if ((event->response_type & 0x7f) == XCB_MAP_NOTIFY) {
                sample.milliseconds = std::chrono::duration<double, std::milli>(
                                          std::chrono::steady_clock::now() - start)
                                          .count();
                sample.rssKiB = startup::ResidentKiB(pid);
                mapped = true;
            }
            std::free(event);
        }
        if (mapped) {
            break;
        }
        pollfd waiting{fd, POLLIN, 0};
        if (poll(&waiting, 1, 20000) <= 0) {
            break;  // no window within 20 seconds
        }
    }
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
    // Let the unmapping settle so that its events do not count for the next run.
    usleep(100000);
    while (xcb_generic_event_t* event = xcb_poll_for_event(connection)) {
        std::free(event);
    }
    return mapped;
}

}  // namespace

int main(int argc, char* argv[]) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s <runs> <program A> <program B>\n", argv[0]);
        return 2;
    }
    const int runs = std::atoi(argv[1]);
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection)) {
        std::fprintf(stderr, "cannot connect to the X server\n");
        return 1;
    }
    xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(connection, screen->root, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(connection);

    const int status = startup::CompareAlternately(
        runs, argv[2], argv[3],
        [&](const char* program, Sample& sample) { return RunOnce(connection, program, sample); });
    xcb_disconnect(connection);
    return status;
}
