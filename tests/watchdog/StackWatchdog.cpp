// Leaves the stacks of all threads behind when a test runs past its time: shortly before
// ctest would kill the test program, gdb prints every thread's stack on standard error,
// which ctest keeps with the test's output. Linked into every test program as an object
// of its own (its listener registers itself before main), so no test needs to ask for it.
//
// Each stretch of the program is watched: its start up to the first test, each test, and
// what follows a test (the suite's teardown, the next suite's setup, the program's end with
// its static objects and the database engine's shutdown). A stretch may take
// BRYM_TEST_STACKS_AFTER seconds before the stacks are printed, by default kDefaultSeconds:
// a little under ctest's timeout of a test, so that gdb has time to attach while the
// program still hangs. 0 turns it off.

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr int kDefaultSeconds = 100; // ctest's timeout of a test is 120 s

using Clock = std::chrono::steady_clock;

int allowedSeconds()
{
    const char *text = std::getenv("BRYM_TEST_STACKS_AFTER");
    if (!text || !*text)
        return kDefaultSeconds;
    return std::atoi(text);
}

// Runs gdb on this process and waits for it; its output goes to standard error.
void printAllStacks(const std::string &stretch, int seconds)
{
    std::fprintf(stderr, "\n*** %s: still running after %d s; the stacks of all threads follow ***\n",
                 stretch.c_str(), seconds);
    std::fflush(stderr);
    std::fflush(stdout);
    // Where a security module limits tracing to a process's ancestors, let gdb in.
    ::prctl(PR_SET_PTRACER, PR_SET_PTRACER_ANY, 0, 0, 0);
    const std::string pid = std::to_string(::getpid());
    const pid_t child = ::fork();
    if (child == 0) {
        ::dup2(STDERR_FILENO, STDOUT_FILENO);
        ::execlp("gdb", "gdb", "-p", pid.c_str(), "-batch", "-nx", "-ex", "thread apply all bt",
                 static_cast<char *>(nullptr));
        std::fprintf(stderr, "*** gdb could not be started: the stacks are not shown ***\n");
        ::_exit(127);
    }
    if (child > 0) {
        int status = 0;
        while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
        }
    }
    std::fprintf(stderr, "*** end of the stacks (%s) ***\n", stretch.c_str());
    std::fflush(stderr);
}

// The test running now and when its time is up; a thread of its own watches the time. Never
// destroyed: the thread watching may outlive main's return.
class Watch {
public:
    explicit Watch(int seconds) : seconds_(seconds) {}

    // A stretch of the program begins (what it is, for the report).
    void started(const std::string &stretch)
    {
        {
            std::lock_guard lock(mutex_);
            test_ = stretch;
            deadline_ = Clock::now() + std::chrono::seconds(seconds_);
            if (!running_) {
                running_ = true;
                std::thread([this] { watch(); }).detach();
            }
        }
        changed_.notify_all();
    }
private:
    void watch()
    {
        std::unique_lock lock(mutex_);
        for (;;) {
            if (!deadline_) {
                changed_.wait(lock);
                continue;
            }
            const Clock::time_point deadline = *deadline_;
            if (changed_.wait_until(lock, deadline) == std::cv_status::no_timeout
                || deadline_ != deadline)
                continue; // another stretch began
            const std::string test = test_;
            deadline_.reset(); // once per stretch
            lock.unlock();
            printAllStacks(test, seconds_);
            lock.lock();
        }
    }

    const int seconds_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::optional<Clock::time_point> deadline_;
    std::string test_;
    bool running_ = false;
};

// Tells the watch when a test starts and ends (owned, and deleted at exit, by GoogleTest).
class Listener : public ::testing::EmptyTestEventListener {
public:
    explicit Listener(Watch *watch) : watch_(watch) {}
    void OnTestStart(const ::testing::TestInfo &info) override { watch_->started(name(info)); }
    void OnTestEnd(const ::testing::TestInfo &info) override
    {
        watch_->started("the program after " + name(info));
    }

private:
    static std::string name(const ::testing::TestInfo &info)
    {
        return std::string(info.test_suite_name()) + "." + info.name();
    }

private:
    Watch *watch_;
};

const bool registered = [] {
    const int seconds = allowedSeconds();
    if (seconds > 0) {
        auto *watch = new Watch(seconds);
        watch->started("the program's start");
        ::testing::UnitTest::GetInstance()->listeners().Append(new Listener(watch));
    }
    return true;
}();

} // namespace
