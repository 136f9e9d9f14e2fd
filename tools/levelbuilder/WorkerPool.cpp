/*
 * Spreads runs over forked worker processes and gathers the results by run index. Each worker has
 * two pipes: the parent sends an index down, the worker sends the same index and a RunResult back,
 * and only then gets its next run. playAll polls the result pipes, replaces workers that die and
 * stops them all at the end. The caller must have SIGPIPE ignored, or writing to a dead worker
 * would kill the parent.
 */
#include "WorkerPool.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <deque>

#include <poll.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

namespace levels {

namespace {

// The parent's view of one worker; both descriptors are -1 once it is stopped.
struct Worker {
    pid_t pid = -1;
    int toWorker = -1;    // the parent writes run indices here
    int fromWorker = -1;  // and reads results here
    int job = -1;         // the run it plays now, -1: idle
};

// A pipe may accept fewer bytes than asked, so this loops until all are written. False means the
// other end is gone or the write failed.
bool writeAll(int fd, const void* data, size_t size) {
    const auto* p = static_cast<const char*>(data);
    while (size > 0) {
        ssize_t n = ::write(fd, p, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        p += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

// End of file counts as failure even after part of the data, so a half-sent result is never
// accepted.
bool readAll(int fd, void* data, size_t size) {
    auto* p = static_cast<char*>(data);
    while (size > 0) {
        ssize_t n = ::read(fd, p, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        p += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

// Specs and play come from the memory copied at the fork, so only an index has to travel. A closed
// pipe, a negative index or one past the end finishes the loop.
[[noreturn]] void workerLoop(int in, int out, const std::vector<RunSpec>& specs,
                             const std::function<RunResult(const RunSpec&)>& play) {
    std::int32_t index = 0;
    while (readAll(in, &index, sizeof index) && index >= 0 && static_cast<size_t>(index) < specs.size()) {
        const RunResult r = play(specs[static_cast<size_t>(index)]);
        if (!writeAll(out, &index, sizeof index) || !writeAll(out, &r, sizeof r)) break;
    }
    // _exit skips the stdio flush, so it is done by hand first.
    std::fflush(nullptr);
    ::_exit(0);  // no static destructors: they belong to the parent
}

bool start(Worker& w, std::vector<Worker>& all, const std::vector<RunSpec>& specs,
           const std::function<RunResult(const RunSpec&)>& play) {
    int down[2], up[2];
    if (::pipe(down) != 0) return false;
    if (::pipe(up) != 0) {
        ::close(down[0]);
        ::close(down[1]);
        return false;
    }
    // Text still buffered at the fork would be copied into the child and printed twice.
    std::fflush(nullptr);
    const pid_t pid = ::fork();
    if (pid < 0) {
        for (int fd : {down[0], down[1], up[0], up[1]})
            ::close(fd);
        return false;
    }
    if (pid == 0) {
        // A sibling holding a copy of toWorker would keep that pipe open, and closing it in stop
        // would no longer bring the worker its end of file.
        for (Worker& other : all) {  // the other workers' pipes are not this one's business
            if (other.toWorker >= 0) ::close(other.toWorker);
            if (other.fromWorker >= 0) ::close(other.fromWorker);
        }
        ::close(down[1]);
        ::close(up[0]);
        workerLoop(down[0], up[1], specs, play);
    }
    ::close(down[0]);
    ::close(up[1]);
    // With the child's ends closed in the parent, the worker's death shows as a hang-up on
    // fromWorker.
    w.pid = pid;
    w.toWorker = down[1];
    w.fromWorker = up[0];
    w.job = -1;
    return true;
}

// Closing the pipes comes before waiting: an idle worker blocked in read then sees end of file and
// exits. One in the middle of a run is waited for until that run ends.
void stop(Worker& w) {
    if (w.toWorker >= 0) ::close(w.toWorker);
    if (w.fromWorker >= 0) ::close(w.fromWorker);
    w.toWorker = w.fromWorker = -1;
    if (w.pid > 0) {
        int status = 0;
        while (::waitpid(w.pid, &status, 0) < 0 && errno == EINTR) {
        }
    }
    w.pid = -1;
}

}  // namespace

std::vector<RunResult> playAll(const std::vector<RunSpec>& specs, int jobs,
                               const std::function<RunResult(const RunSpec&)>& play,
                               const std::function<void(int, int)>& progress) {
    const int total = static_cast<int>(specs.size());
    std::vector<RunResult> results(specs.size());
    if (total == 0) return results;
    if (jobs < 1) jobs = 1;
    // More workers than runs would have nothing to do.
    if (jobs > total) jobs = total;

    std::deque<std::int32_t> queue;
    for (std::int32_t i = 0; i < total; ++i)
        queue.push_back(i);
    // Counts how often each run was handed out, not how often it failed.
    std::vector<int> attempts(specs.size(), 0);
    std::vector<Worker> workers(static_cast<size_t>(jobs));
    int running = 0;
    for (Worker& w : workers) {
        if (start(w, workers, specs, play)) {
            ++running;
        } else {
            std::fprintf(stderr, "twofold-levels: cannot start a worker process\n");
        }
    }
    if (running == 0) {  // no processes at all: play here, one after another
        int done = 0;
        for (size_t i = 0; i < specs.size(); ++i) {
            results[i] = play(specs[i]);
            progress(++done, total);
        }
        return results;
    }

    auto dispatch = [&](Worker& w) {
        if (queue.empty() || w.pid < 0) return;
        const std::int32_t job = queue.front();
        // The job leaves the queue only after a full write, so a failed one stays there for
        // another worker.
        if (!writeAll(w.toWorker, &job, sizeof job)) return;  // its death shows on the read side
        queue.pop_front();
        ++attempts[static_cast<size_t>(job)];
        w.job = job;
    };
    for (Worker& w : workers)
        dispatch(w);

    int done = 0;
    std::vector<pollfd> fds;
    while (done < total) {
        fds.clear();
        // Rebuilt each round because a replaced worker has new descriptors. Entry k belongs to
        // worker k, and poll skips a descriptor of -1.
        for (const Worker& w : workers)
            fds.push_back({w.fromWorker, POLLIN, 0});
        if (::poll(fds.data(), fds.size(), -1) < 0) {
            if (errno == EINTR) continue;
            std::perror("twofold-levels: poll");
            break;
        }
        for (size_t k = 0; k < workers.size(); ++k) {
            Worker& w = workers[k];
            if (w.fromWorker < 0 || !(fds[k].revents & (POLLIN | POLLHUP | POLLERR))) continue;
            std::int32_t index = -1;
            RunResult r;
            // The echoed index must match the job handed out; a short read or a mismatch is
            // treated like a death.
            if (readAll(w.fromWorker, &index, sizeof index) && readAll(w.fromWorker, &r, sizeof r) && index == w.job) {
                results[static_cast<size_t>(index)] = r;
                w.job = -1;
                progress(++done, total);
                dispatch(w);
                continue;
            }
            // The worker died (a crash in a run): its run is tried once more, then given up.
            const int lost = w.job;
            stop(w);
            if (lost >= 0) {
                const RunSpec& s = specs[static_cast<size_t>(lost)];
                // The first death finds attempts at 1 and puts the run back at the front; the
                // second finds 2 and gives up.
                if (attempts[static_cast<size_t>(lost)] < 2) {
                    queue.push_front(lost);
                } else {
                    std::fprintf(stderr, "\ntwofold-levels: level %d (seed %u) ended its worker twice; counted stuck\n",
                                 s.level, s.seed);
                    results[static_cast<size_t>(lost)] = RunResult{};
                    // A run given up still counts as done, otherwise the loop would never reach
                    // total.
                    progress(++done, total);
                }
            }
            if (done < total && start(w, workers, specs, play)) dispatch(w);
        }
        bool any = false;
        for (const Worker& w : workers)
            any = any || w.pid > 0;
        // With every descriptor at -1, poll would wait forever. Runs not played keep the default
        // result, Stuck.
        if (!any && done < total) {
            std::fprintf(stderr, "twofold-levels: no worker left; %d run(s) not played\n", total - done);
            break;
        }
    }
    for (Worker& w : workers) {
        if (w.toWorker >= 0) {
            // A negative index ends workerLoop. A failed write does not matter, as stop closes the
            // pipe anyway.
            const std::int32_t quit = -1;
            writeAll(w.toWorker, &quit, sizeof quit);
        }
        stop(w);
    }
    return results;
}

}  // namespace levels
