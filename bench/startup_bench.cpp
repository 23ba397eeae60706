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

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace {

struct Sample {
    double milliseconds = 0;
    long rssKiB = 0;
};

long ResidentKiB(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) == 0) {
            return std::strtol(line.c_str() + 6, nullptr, 10);
        }
    }
    return -1;
}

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
                sample.rssKiB = ResidentKiB(pid);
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

template <typename T, typename Key>
double Median(std::vector<T> values, Key key) {
    std::sort(values.begin(), values.end(),
              [&](const T& a, const T& b) { return key(a) < key(b); });
    const std::size_t n = values.size();
    return n % 2 ? key(values[n / 2]) : (key(values[n / 2 - 1]) + key(values[n / 2])) / 2.0;
}

void Report(const char* name, const std::vector<Sample>& samples) {
    double worst = 0;
    long worstRss = 0;
    for (const Sample& s : samples) {
        worst = std::max(worst, s.milliseconds);
        worstRss = std::max(worstRss, s.rssKiB);
    }
    std::printf(
        "%-40s  map median %8.1f ms  worst %8.1f ms  |  RSS median %7.0f KiB  max %7ld KiB\n", name,
        Median(samples, [](const Sample& s) { return s.milliseconds; }), worst,
        Median(samples, [](const Sample& s) { return double(s.rssKiB); }), worstRss);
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

    std::vector<Sample> a;
    std::vector<Sample> b;
    // One unmeasured run of each warms the file cache.
    Sample warm;
    RunOnce(connection, argv[2], warm);
    RunOnce(connection, argv[3], warm);
    for (int i = 0; i < runs; ++i) {
        Sample s;
        if (!RunOnce(connection, argv[2], s)) {
            std::fprintf(stderr, "%s mapped no window\n", argv[2]);
            return 1;
        }
        a.push_back(s);
        if (!RunOnce(connection, argv[3], s)) {
            std::fprintf(stderr, "%s mapped no window\n", argv[3]);
            return 1;
        }
        b.push_back(s);
    }
    Report(argv[2], a);
    Report(argv[3], b);
    const double timeRatio = Median(a, [](const Sample& s) { return s.milliseconds; }) /
                             Median(b, [](const Sample& s) { return s.milliseconds; });
    const double rssRatio = Median(a, [](const Sample& s) { return double(s.rssKiB); }) /
                            Median(b, [](const Sample& s) { return double(s.rssKiB); });
    std::printf("ratio A/B: start-up time %.3f, resident memory %.3f (%d runs each)\n", timeRatio,
                rssRatio, runs);
    xcb_disconnect(connection);
    return 0;
}
