/*
 * Starts a program with fork and exec and sends its standard output and error into one pipe. A
 * reader thread drains the pipe into a string, which WaitForLine searches and Output copies, both
 * under the same mutex. The end of the pipe sets a flag that wakes waiters early. Wait collects
 * the exit status and keeps it, and Kill consults that status before it sends a signal. The
 * destructor kills whatever still runs, so the program does not outlive the object in normal use.
 */
#pragma once
// A program run alongside the test, its output gathered as it comes: start it, wait for a line,
// kill it, wait for its end with a time-out.
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace onlinetest {

class ChildProcess {
public:
    explicit ChildProcess(std::vector<std::string> argv) {
        int out[2];
        // When this fails, pid_ and fd_ stay -1, and Wait, Kill and the destructor have nothing to
        // act on.
        if (pipe(out) != 0) return;
        pid_ = fork();
        if (pid_ < 0) return;
        if (pid_ == 0) {
            dup2(out[1], 1);
            dup2(out[1], 2);
            close(out[0]);
            close(out[1]);
            std::vector<char*> args;
            for (std::string& a : argv) args.push_back(a.data());
            // execv needs a null pointer at the end of the list. It takes the first argument as a
            // path and does not search PATH.
            args.push_back(nullptr);
            execv(args[0], args.data());
            // Reached only if execv failed. _exit skips the exit handlers and stream buffers
            // inherited from the test process; 127 is the shell's code for a command not found.
            _exit(127);
        }
        // As long as the parent held this end open, read would never report the end of the output
        // and the reader could not finish.
        close(out[1]);
        fd_ = out[0];
        reader_ = std::thread([this] {
            char buf[4096];
            ssize_t n;
            while ((n = read(fd_, buf, sizeof buf)) > 0) {
                // The blocking read is done without the lock, so waiters can search the text in
                // the meantime.
                std::lock_guard<std::mutex> lock(mutex_);
                output_.append(buf, static_cast<size_t>(n));
                changed_.notify_all();
            }
            std::lock_guard<std::mutex> lock(mutex_);
            eof_ = true;
            changed_.notify_all();
        });
    }
    ~ChildProcess() {
        Kill();
        Wait(std::chrono::seconds(10));
        // The thread reads from fd_, so the descriptor is closed only after the join.
        if (reader_.joinable()) reader_.join();
        if (fd_ >= 0) close(fd_);
    }
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // The rest of the line after the first occurrence of `marker`, once it has been printed.
    std::optional<std::string> WaitForLine(const std::string& marker, std::chrono::seconds timeout) {
        std::unique_lock<std::mutex> lock(mutex_);
        std::optional<std::string> found;
        // Marker and line end must both have arrived. With the marker "port=", the output
        // "port=80" keeps waiting; once the newline at index 7 is there, the result is 7 - 0 - 5 =
        // 2 characters, "80".
        changed_.wait_for(lock, timeout, [&] {
            const size_t at = output_.find(marker);
            if (at != std::string::npos) {
                const size_t end = output_.find('\n', at);
                if (end != std::string::npos) {
                    found = output_.substr(at + marker.size(), end - at - marker.size());
                    return true;
                }
            }
            // After the end of the output no further line can come, so the wait stops early with
            // nothing found.
            return eof_;
        });
        return found;
    }
    // The exit status once the program has ended, or nothing when it is still running then.
    std::optional<int> Wait(std::chrono::seconds timeout) {
        // The system hands out a child's status only once, so later calls are answered from the
        // kept value.
        if (exit_) return exit_;
        if (pid_ <= 0) return std::nullopt;
        const auto until = std::chrono::steady_clock::now() + timeout;
        while (std::chrono::steady_clock::now() < until) {
            int status = 0;
            const pid_t done = waitpid(pid_, &status, WNOHANG);
            if (done == pid_) {
                // A program ended by a signal gets 128 plus its number, as in shells: SIGKILL, 9,
                // gives 137.
                exit_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
                return exit_;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return std::nullopt;
    }
    void Kill(int signal = SIGKILL) {
        // Once the status is collected the system may reuse the process id, so no signal is sent
        // any more. A pid of -1 must not get through either: kill would address every process it
        // may signal.
        if (pid_ > 0 && !exit_) ::kill(pid_, signal);
    }
    std::string Output() {
        std::lock_guard<std::mutex> lock(mutex_);
        return output_;
    }

private:
    pid_t pid_ = -1;
    int fd_ = -1;
    std::thread reader_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::string output_;
    bool eof_ = false;
    std::optional<int> exit_;
};

}  // namespace onlinetest
