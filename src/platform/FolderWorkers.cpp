#include "FolderWorkers.h"

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

bool EachFolderOnAWorker(int count, const std::function<void(int, std::atomic<bool>&)>& work,
                         const std::function<bool()>& going, std::chrono::milliseconds interval) {
    std::atomic<int> nextFolder{0};
    std::atomic<bool> stop{false};
    std::mutex waitLock;
    std::condition_variable finished;
    int workersDone = 0;
    const auto worker = [&] {
        for (int f; !stop && (f = nextFolder++) < count;)
            work(f, stop);
        const std::lock_guard<std::mutex> hold(waitLock);
        ++workersDone;
        finished.notify_one();
    };
    const int workers = std::min(kMostFolderWorkers, count);
    std::vector<std::thread> threads;
    threads.reserve(workers);
    for (int w = 0; w < workers; ++w)
        threads.emplace_back(worker);
    {
        std::unique_lock<std::mutex> hold(waitLock);
        while (workersDone < workers) {
            finished.wait_for(hold, interval);
            hold.unlock();
            if (!stop && !going())
                stop = true;
            hold.lock();
        }
    }
    for (std::thread& t : threads)
        t.join();
    return !stop;
}
