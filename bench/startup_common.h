// SPDX-FileCopyrightText: 2026 Fuwariko developers
// SPDX-License-Identifier: GPL-3.0-or-later

// What the start-up benchmarks share: a sample per run, the resident memory of a process, and the
// report of programs run in turn (medians, worst cases, what was drawn after the first paint where
// measured, and the first program's medians over each other's).
#pragma once

#include <sys/types.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace startup {

// Pixels of a window's contents, and the rectangle around them.
struct Region {
    long pixels = 0;
    int left = 0, top = 0, right = -1, bottom = -1;  // inclusive; empty while right < left

    void Add(int x, int y) {
        if (pixels++ == 0) {
            left = right = x;
            top = bottom = y;
            return;
        }
        left = std::min(left, x);
        right = std::max(right, x);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
    }
    // The rectangle around both; the larger count of pixels.
    void Join(const Region& other) {
        if (other.pixels == 0) {
            return;
        }
        if (pixels == 0) {
            *this = other;
            return;
        }
        pixels = std::max(pixels, other.pixels);
        left = std::min(left, other.left);
        top = std::min(top, other.top);
        right = std::max(right, other.right);
        bottom = std::max(bottom, other.bottom);
    }
    std::string Text() const {
        if (pixels == 0) {
            return "no pixel";
        }
        return std::to_string(pixels) + " pixels within " + std::to_string(right - left + 1) + "x" +
               std::to_string(bottom - top + 1) + " at (" + std::to_string(left) + "," +
               std::to_string(top) + ")";
    }
};

struct Sample {
    double milliseconds = 0;  // exec to the window shown (mapped, or the compositor's first frame)
    long rssKiB = 0;          // resident memory then
    // Exec to the first complete frame and the resident memory then; negative where not measured.
    double frameMilliseconds = -1;
    long frameRssKiB = -1;
    // Exec to the first paint (the first contents drawn, complete or not), negative where not
    // measured, and what differs between it and the complete frame.
    double paintMilliseconds = -1;
    Region drawnAfterPaint;
};

// VmRSS of the process in KiB, or -1 when it cannot be read.
inline long ResidentKiB(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) == 0) {
            return std::strtol(line.c_str() + 6, nullptr, 10);
        }
    }
    return -1;
}

template <typename T, typename Key>
double Median(std::vector<T> values, Key key) {
    std::sort(values.begin(), values.end(),
              [&](const T& a, const T& b) { return key(a) < key(b); });
    const std::size_t n = values.size();
    return n % 2 ? key(values[n / 2]) : (key(values[n / 2 - 1]) + key(values[n / 2])) / 2.0;
}

template <typename Key>
double Worst(const std::vector<Sample>& samples, Key key) {
    double worst = 0;
    for (const Sample& s : samples) {
        worst = std::max(worst, double(key(s)));
    }
    return worst;
}

inline double MapTime(const Sample& s) {
    return s.milliseconds;
}
inline double MapRss(const Sample& s) {
    return double(s.rssKiB);
}
inline double FrameTime(const Sample& s) {
    return s.frameMilliseconds;
}
inline double FrameRss(const Sample& s) {
    return double(s.frameRssKiB);
}

inline double PaintTime(const Sample& s) {
    return s.paintMilliseconds;
}
inline double PaintToFrame(const Sample& s) {
    return s.frameMilliseconds - s.paintMilliseconds;
}

inline bool HasFrames(const std::vector<Sample>& samples) {
    return !samples.empty() && samples.front().frameMilliseconds >= 0;
}

// Whether every run found a first paint (an empty window shows one colour throughout).
inline bool HasPaints(const std::vector<Sample>& samples) {
    return !samples.empty() && std::all_of(samples.begin(), samples.end(), [](const Sample& s) {
        return s.paintMilliseconds >= 0;
    });
}

// The first paint, and what was still drawn after it in how many of the runs.
inline void ReportPaints(const std::vector<Sample>& samples) {
    Region drawn;
    int later = 0;
    for (const Sample& s : samples) {
        if (s.drawnAfterPaint.pixels > 0) {
            ++later;
            drawn.Join(s.drawnAfterPaint);
        }
    }
    std::printf(
        "  first paint  median %8.1f ms  worst %8.1f ms  |  complete a median %.1f ms later\n",
        Median(samples, PaintTime), Worst(samples, PaintTime), Median(samples, PaintToFrame));
    std::printf("  drawn after the first paint in %d of %zu runs: %s\n", later, samples.size(),
                later > 0 ? ("at most " + drawn.Text()).c_str() : "nothing");
}

inline void Report(const char* name, const std::vector<Sample>& samples) {
    std::printf("%s\n", name);
    std::printf(
        "  shown        median %8.1f ms  worst %8.1f ms  |  RSS median %7.0f KiB  max %7.0f KiB\n",
        Median(samples, MapTime), Worst(samples, MapTime), Median(samples, MapRss),
        Worst(samples, MapRss));
    if (HasFrames(samples)) {
        std::printf(
            "  first frame  median %8.1f ms  worst %8.1f ms  |  RSS median %7.0f KiB  max %7.0f "
            "KiB\n",
            Median(samples, FrameTime), Worst(samples, FrameTime), Median(samples, FrameRss),
            Worst(samples, FrameRss));
    }
    if (HasPaints(samples)) {
        ReportPaints(samples);
    }
}

// Runs the programs in turn, runs times each after one unmeasured run of each (which warms the
// file cache), and prints the report (with STARTUP_BENCH_SAMPLES set, each run's sample as well,
// to pool the runs of several benchmarks): each program's medians and worst cases, then the first
// program's medians over each other program's. runOnce starts the program, fills in the sample
// when its window is shown (and, where it measures it, its first complete frame) and ends it; it
// returns false when no window came. Returns the exit status: 0, or 1 when a program showed no
// window.
inline int CompareInTurn(int runs, const std::vector<const char*>& programs,
                         const std::function<bool(const char*, Sample&)>& runOnce) {
    std::vector<std::vector<Sample>> samples(programs.size());
    Sample warm;
    for (const char* program : programs) {
        runOnce(program, warm);
    }
    for (int i = 0; i < runs; ++i) {
        for (std::size_t p = 0; p < programs.size(); ++p) {
            Sample s;
            if (!runOnce(programs[p], s)) {
                std::fprintf(stderr, "%s showed no window\n", programs[p]);
                return 1;
            }
            if (std::getenv("STARTUP_BENCH_SAMPLES") != nullptr) {
                std::fprintf(stderr, "sample %s shown %.1f ms %ld KiB frame %.1f ms %ld KiB\n",
                             programs[p], s.milliseconds, s.rssKiB, s.frameMilliseconds,
                             s.frameRssKiB);
            }
            samples[p].push_back(s);
        }
    }
    for (std::size_t p = 0; p < programs.size(); ++p) {
        Report(programs[p], samples[p]);
    }
    for (std::size_t p = 1; p < programs.size(); ++p) {
        std::printf("ratio %s / %s (%d runs each): shown %.3f, RSS %.3f", programs[0], programs[p],
                    runs, Median(samples[0], MapTime) / Median(samples[p], MapTime),
                    Median(samples[0], MapRss) / Median(samples[p], MapRss));
        if (HasFrames(samples[0]) && HasFrames(samples[p])) {
            std::printf("; first frame %.3f, RSS %.3f",
                        Median(samples[0], FrameTime) / Median(samples[p], FrameTime),
                        Median(samples[0], FrameRss) / Median(samples[p], FrameRss));
        }
        std::printf("\n");
    }
    return 0;
}

// CompareInTurn() of two programs.
inline int CompareAlternately(int runs, const char* a, const char* b,
                              const std::function<bool(const char*, Sample&)>& runOnce) {
    return CompareInTurn(runs, {a, b}, runOnce);
}

}  // namespace startup
