#include "platform/loop/WorkerPool.h"

#include <algorithm>
#include <chrono>

#include <sched.h>

namespace quillon::platform {

namespace {

// A thread that finished a job looks for the next one this long before it sleeps: the pieces of one
// update follow each other within microseconds, and waking a sleeping thread takes tens of them.
constexpr auto SPIN_BEFORE_SLEEP = std::chrono::microseconds(300);

// Waiting a moment: a few pause instructions first, then handing the processor to any other thread
// that wants it (a waiting thread must not crowd out the one it waits for).
inline void Relax(int spins) {
#if defined(__x86_64__) || defined(__i386__)
    if (spins < 64) {
        __builtin_ia32_pause();
        return;
    }
#endif
    (void)spins;
    std::this_thread::yield();
}

}  // namespace

void WorkerPool::Job::RunPiece(int piece, int lane) {
    if (Taken[static_cast<std::size_t>(piece)].exchange(true, std::memory_order_acq_rel)) return;
    const int begin = piece * Grain;
    (*Body)(begin, std::min(Count, begin + Grain), lane);
    Done.fetch_add(1, std::memory_order_release);
}

void WorkerPool::Job::Run(int lane) {
    // The lane's own pieces first, then whatever is left of the others'.
    for (int piece = lane; piece < Pieces; piece += Lanes) RunPiece(piece, lane);
    for (int piece = 0; piece < Pieces; ++piece) RunPiece(piece, lane);
}

WorkerPool::WorkerPool(int threads) {
    for (int i = 0; i < threads; ++i) threads_.emplace_back([this, lane = i + 1] { Loop(lane); });
}

WorkerPool::~WorkerPool() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    posted_.fetch_add(1, std::memory_order_release);
    wake_.notify_all();
    for (std::thread& t : threads_) t.join();
}

int WorkerPool::DefaultThreads() {
    cpu_set_t set;
    CPU_ZERO(&set);
    int cpus = sched_getaffinity(0, sizeof set, &set) == 0 ? CPU_COUNT(&set) : 1;
    return std::clamp(cpus - 1, 0, 3);
}

void WorkerPool::Wake() {
    if (threads_.empty()) return;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        job_.reset();
    }
    posted_.fetch_add(1, std::memory_order_release);
    wake_.notify_all();
}

void WorkerPool::For(int count, int grain, const std::function<void(int, int, int)>& body) {
    if (count <= 0) return;
    grain = std::max(grain, 1);
    const int pieces = (count + grain - 1) / grain;
    if (threads_.empty() || pieces == 1) {
        for (int begin = 0; begin < count; begin += grain) body(begin, std::min(count, begin + grain), 0);
        return;
    }
    auto job = std::make_shared<Job>();
    job->Body = &body;
    job->Count = count;
    job->Grain = grain;
    job->Pieces = pieces;
    job->Lanes = Lanes();
    job->Taken = std::make_unique<std::atomic<bool>[]>(static_cast<std::size_t>(pieces));
    {
        std::lock_guard<std::mutex> lock(mutex_);
        job_ = job;
    }
    posted_.fetch_add(1, std::memory_order_release);
    wake_.notify_all();
    job->Run(0);
    for (int spins = 0; job->Done.load(std::memory_order_acquire) < pieces; ++spins) Relax(spins);
}

void WorkerPool::Loop(int lane) {
    std::uint64_t seen = 0;
    for (;;) {
        const auto until = std::chrono::steady_clock::now() + SPIN_BEFORE_SLEEP;
        for (int spins = 0; posted_.load(std::memory_order_acquire) == seen; ++spins) {
            Relax(spins);
            if ((spins & 63) == 63 && std::chrono::steady_clock::now() > until) break;
        }
        std::shared_ptr<Job> job;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            wake_.wait(lock, [&] { return stopping_ || posted_.load(std::memory_order_acquire) != seen; });
            if (stopping_) return;
            seen = posted_.load(std::memory_order_acquire);
            job = job_;
        }
        if (job) job->Run(lane);
    }
}

}  // namespace quillon::platform
