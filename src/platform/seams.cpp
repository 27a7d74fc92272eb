#include "platform/seams.h"

#include <chrono>
#include <cstdio>
#include <mutex>
#include <thread>

namespace bv::platform {

namespace {

std::mutex& seamMutex() {
    static std::mutex m;
    return m;
}

void realSleep(int ms) {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

// Without a window system to ask, the bell goes to the terminal. The window
// layer installs QApplication::beep in its place at start-up.
void realBeep() {
    std::fputc('\a', stderr);
    std::fflush(stderr);
}

SleepFn& sleepFn() {
    static SleepFn fn = realSleep;
    return fn;
}

BeepFn& beepFn() {
    static BeepFn fn = realBeep;
    return fn;
}

} // namespace

void sleepMs(int ms) {
    SleepFn fn;
    {
        std::lock_guard<std::mutex> g(seamMutex());
        fn = sleepFn();
    }
    fn(ms);
}

void beep() {
    BeepFn fn;
    {
        std::lock_guard<std::mutex> g(seamMutex());
        fn = beepFn();
    }
    fn();
}

SleepFn setSleep(SleepFn fn) {
    std::lock_guard<std::mutex> g(seamMutex());
    SleepFn old = sleepFn();
    sleepFn() = fn ? std::move(fn) : SleepFn(realSleep);
    return old;
}

BeepFn setBeep(BeepFn fn) {
    std::lock_guard<std::mutex> g(seamMutex());
    BeepFn old = beepFn();
    beepFn() = fn ? std::move(fn) : BeepFn(realBeep);
    return old;
}

} // namespace bv::platform
