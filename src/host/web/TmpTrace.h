/*
 * Buffers timestamped trace lines within each process and writes them to stderr fifty at a time.
 */
#pragma once
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <mutex>
#include <string>
inline void TmpTrace(const char* label) {
    static std::mutex m;
    static std::string buf;
    static int n = 0;
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    char line[96];
    int len = std::snprintf(line, sizeof line, "T %d %s %lld\n", getpid(), label,
                            (long long)ts.tv_sec * 1000000000LL + ts.tv_nsec);
    /* The time is read before this lock, so lines from different threads can land out of time
       order. */
    std::lock_guard l(m);
    buf.append(line, len);
    if (++n % 50 == 0) {
        std::fputs(buf.c_str(), stderr);
        buf.clear();
    }
}
