// What the start-up benchmarks share: a sample per run, the resident memory of a process, and the
// report of two programs run alternately (medians, worst cases and the ratios of the medians).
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

struct Sample {
    double milliseconds = 0;
    long rssKiB = 0;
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

inline void Report(const char* name, const std::vector<Sample>& samples) {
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

// Runs A and B alternately, runs times each after one unmeasured run of each (which warms the file
// cache), and prints the report. runOnce starts the program, fills in the sample when its window
// is mapped and ends it; it returns false when no window came. Returns the exit status: 0, or 1
// when a program mapped no window.
inline int CompareAlternately(int runs, const char* a, const char* b,
                              const std::function<bool(const char*, Sample&)>& runOnce) {
    std::vector<Sample> samplesA;
    std::vector<Sample> samplesB;
    Sample warm;
    runOnce(a, warm);
    runOnce(b, warm);
    for (int i = 0; i < runs; ++i) {
        for (const char* program : {a, b}) {
            Sample s;
            if (!runOnce(program, s)) {
                std::fprintf(stderr, "%s mapped no window\n", program);
                return 1;
            }
            (program == a ? samplesA : samplesB).push_back(s);
        }
    }
    Report(a, samplesA);
    Report(b, samplesB);
    const double timeRatio = Median(samplesA, [](const Sample& s) { return s.milliseconds; }) /
                             Median(samplesB, [](const Sample& s) { return s.milliseconds; });
    const double rssRatio = Median(samplesA, [](const Sample& s) { return double(s.rssKiB); }) /
                            Median(samplesB, [](const Sample& s) { return double(s.rssKiB); });
    std::printf("ratio A/B: start-up time %.3f, resident memory %.3f (%d runs each)\n", timeRatio,
                rssRatio, runs);
    return 0;
}

}  // namespace startup
