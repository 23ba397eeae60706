// SPDX-FileCopyrightText: 2026 Fuwariko developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Start-up benchmark on Wayland: from exec to the program's first toplevel mapped by sway (sway's
// "window" event with the change "new", sent when the toplevel's first frame is shown), and the
// resident memory at that moment, for two programs run alternately.
//
//   wayland_startup_bench <runs> <program A> <program B>
//
// Needs SWAYSOCK (sway's IPC socket) and WAYLAND_DISPLAY; the programs run as native Wayland
// clients (QT_QPA_PLATFORM=wayland). bench/wayland_startup.sh sets up a headless sway for it.
// Prints the median and worst of each and the ratios of the medians, A over B.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "startup_common.h"

namespace {

using startup::Sample;

constexpr char kMagic[] = "i3-ipc";
constexpr std::size_t kMagicSize = 6;
constexpr std::uint32_t kSubscribe = 2;
constexpr std::uint32_t kWindowEvent = 0x80000003;

bool ReadFully(int fd, void* data, std::size_t size) {
    auto* bytes = static_cast<char*>(data);
    while (size > 0) {
        const ssize_t got = read(fd, bytes, size);
        if (got <= 0) {
            return false;
        }
        bytes += got;
        size -= static_cast<std::size_t>(got);
    }
    return true;
}

bool Send(int fd, std::uint32_t type, const std::string& payload) {
    std::string message(kMagic, kMagicSize);
    const auto length = static_cast<std::uint32_t>(payload.size());
    message.append(reinterpret_cast<const char*>(&length), 4);
    message.append(reinterpret_cast<const char*>(&type), 4);
    message += payload;
    return write(fd, message.data(), message.size()) == static_cast<ssize_t>(message.size());
}

bool Receive(int fd, std::uint32_t& type, std::string& payload) {
    char header[kMagicSize + 8];
    if (!ReadFully(fd, header, sizeof header) || std::memcmp(header, kMagic, kMagicSize) != 0) {
        return false;
    }
    std::uint32_t length = 0;
    std::memcpy(&length, header + kMagicSize, 4);
    std::memcpy(&type, header + kMagicSize + 4, 4);
    payload.resize(length);
    return ReadFully(fd, payload.data(), length);
}

// The string value that follows "key": in a JSON text, or the digits of a number there.
std::string ValueAfter(const std::string& json, const std::string& key) {
    std::size_t at = json.find("\"" + key + "\"");
    if (at == std::string::npos) {
        return {};
    }
    at = json.find(':', at);
    if (at == std::string::npos) {
        return {};
    }
    at = json.find_first_not_of(" \t\n\"", at + 1);
    const std::size_t end = at == std::string::npos ? at : json.find_first_of(",\"} \n", at);
    return at == std::string::npos ? std::string() : json.substr(at, end - at);
}

bool WaitReadable(int fd, int milliseconds) {
    pollfd waiting{fd, POLLIN, 0};
    return poll(&waiting, 1, milliseconds) > 0;
}

bool RunOnce(int ipc, const char* program, Sample& sample) {
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, STDOUT_FILENO);
        dup2(null, STDERR_FILENO);
        setenv("QT_QPA_PLATFORM", "wayland", 1);
        execl(program, program, static_cast<char*>(nullptr));
        _exit(127);
    }
    bool mapped = false;
    while (!mapped && WaitReadable(ipc, 20000)) {  // no window within 20 seconds: give up
        std::uint32_t type = 0;
        std::string payload;
        if (!Receive(ipc, type, payload)) {
            break;
        }
        // The first window of this program, not a late event of the previous run.
        if (type == kWindowEvent && ValueAfter(payload, "change") == "new" &&
            ValueAfter(payload, "pid") == std::to_string(pid)) {
            sample.milliseconds =
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                    .count();
            sample.rssKiB = startup::ResidentKiB(pid);
            mapped = true;
        }
    }
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
    // Let the closing settle so that its events do not count for the next run.
    while (WaitReadable(ipc, 100)) {
        std::uint32_t type = 0;
        std::string payload;
        if (!Receive(ipc, type, payload)) {
            break;
        }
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
    const char* socketPath = std::getenv("SWAYSOCK");
    if (socketPath == nullptr || std::getenv("WAYLAND_DISPLAY") == nullptr) {
        std::fprintf(stderr, "SWAYSOCK and WAYLAND_DISPLAY must name a running sway\n");
        return 1;
    }
    const int ipc = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, socketPath, sizeof address.sun_path - 1);
    if (ipc < 0 || connect(ipc, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        std::fprintf(stderr, "cannot connect to sway at %s\n", socketPath);
        return 1;
    }
    std::uint32_t type = 0;
    std::string reply;
    if (!Send(ipc, kSubscribe, "[\"window\"]") || !Receive(ipc, type, reply) ||
        reply.find("true") == std::string::npos) {
        std::fprintf(stderr, "sway refused the subscription to window events\n");
        return 1;
    }
    const int status = startup::CompareAlternately(
        runs, argv[2], argv[3],
        [&](const char* program, Sample& sample) { return RunOnce(ipc, program, sample); });
    close(ipc);
    return status;
}
