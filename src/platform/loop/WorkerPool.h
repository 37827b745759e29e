#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace quillon::platform {

// A few threads that share the pieces of one loop with the thread that asks. Each call runs the whole
// loop before it returns, so the caller never sees half of it; with no threads the caller runs it alone.
class WorkerPool {
public:
    // `threads` besides the caller (0: the caller does all the work).
    explicit WorkerPool(int threads);
    ~WorkerPool();
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    int Threads() const { return static_cast<int>(threads_.size()); }
    // Lanes that may run at once: the threads and the caller.
    int Lanes() const { return Threads() + 1; }

    // Runs `body(begin, end, lane)` over [0, count) in pieces of at most `grain` items; `lane` is 0 for
    // the caller and 1.. for the threads, and no two pieces run on one lane at once. Piece p goes to
    // lane p % Lanes() unless that lane is late and another takes it over, so a loop given out again
    // over the same items mostly finds them in the cache of the lane that had them last.
    void For(int count, int grain, const std::function<void(int, int, int)>& body);

    // Gets sleeping threads up ahead of a For that follows soon, hiding the time they take to wake.
    void Wake();

    // Threads worth having on this machine: one fewer than the processors this process may use, at most 3.
    static int DefaultThreads();

private:
    struct Job {
        const std::function<void(int, int, int)>* Body = nullptr;
        int Count = 0;
        int Grain = 1;
        int Pieces = 0;
        int Lanes = 1;
        std::unique_ptr<std::atomic<bool>[]> Taken;
        std::atomic<int> Done{0};
        void Run(int lane);
        void RunPiece(int piece, int lane);
    };

    void Loop(int lane);

    std::vector<std::thread> threads_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::shared_ptr<Job> job_;            // guarded by mutex_
    std::atomic<std::uint64_t> posted_{0};  // jobs posted so far
    bool stopping_ = false;               // guarded by mutex_
};

}  // namespace quillon::platform
