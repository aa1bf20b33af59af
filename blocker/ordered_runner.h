// Work done in parallel, results given out in order: tasks are taken one
// by one from a source, done by a pool of worker threads, and their results
// handed to the caller in the order the tasks were taken. A task posts its
// results in parts as it goes; the parts of the first task not yet given
// out are handed on at once, those of later tasks as soon as every task
// before them is done. At most a few tasks per worker are taken ahead of
// the first one not given out, so memory does not grow with the number of
// tasks, nor with the results of the task being given out.
#pragma once

#include <algorithm>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <sched.h>
#include <thread>
#include <vector>

// The processors the program may run on: the number of jobs when none is
// asked for.
inline unsigned processor_count() {
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) == 0 && CPU_COUNT(&set) > 0)
        return static_cast<unsigned>(CPU_COUNT(&set));
    return std::max(1u, std::thread::hardware_concurrency());
}

// Tasks taken ahead per worker: enough that a worker never waits for the
// output of a slow task to free a place while there is work to do, nor for
// the giver to wake and take more when tasks are short (a small file takes
// some 20 microseconds).
inline constexpr std::size_t tasks_ahead_per_worker = 64;

// Parts a task may have posted and not yet seen given out; a worker that
// posts more waits for the giver, so that a task whose results come faster
// than they can be given out holds only so many.
inline constexpr std::size_t parts_posted_at_most = 8;

// Takes tasks with `next(task)` (false when there are no more) and does
// each with `work(task, state, post)` on one of `jobs` threads; `post(part)`
// hands a part of its results on. On the calling thread, in the order the
// tasks were taken, each part is given out with `give_part(task, part)`
// and each task, once done and all its parts given, with `give(task)`;
// `pause()` is called each time the giver is about to wait for the
// workers (to send on what it has given out). Each worker has a `State` of
// its own that lives as long as it does, for what its tasks can reuse
// (buffers). With one job every task is taken, done and given out in turn
// on the calling thread. `next`, `give_part`, `give` and `pause` run on the
// calling thread only; `work` must not throw.
template <class Task, class Part, class State, class Next, class Work, class GivePart, class Give,
          class Pause>
void run_in_order(unsigned jobs, Next&& next, Work&& work, GivePart&& give_part, Give&& give,
                  Pause&& pause) {
    if (jobs <= 1) {
        State state;
        for (Task task; next(task); task = Task()) {
            std::function<void(Part &&)> post = [&](Part&& part) {
                give_part(task, part);
                pause();
            };
            work(task, state, post);
            give(task);
        }
        pause();
        return;
    }
    struct Slot {
        Task task;
        std::vector<Part> posted; // parts not yet given out
        bool done = false;
    };
    std::mutex mutex;
    std::condition_variable to_workers; // a task waits, or the end
    std::condition_variable to_giver;   // the first task posted a part or is done
    std::condition_variable to_posters; // the giver took the first task's parts
    std::deque<Slot> slots;             // taken and not given out, in order
    std::size_t first_waiting = 0;      // index in `slots` of the first task no worker took
    bool ended = false;
    auto worker = [&] {
        State state;
        std::unique_lock lock(mutex);
        for (;;) {
            to_workers.wait(lock, [&] { return ended || first_waiting < slots.size(); });
            if (first_waiting >= slots.size())
                return;
            // A deque keeps its elements in place while others are added at
            // its end or taken from its front.
            Slot& slot = slots[first_waiting++];
            lock.unlock();
            std::function<void(Part &&)> post = [&](Part&& part) {
                std::lock_guard posting(mutex);
                slot.posted.push_back(std::move(part));
                if (&slot == &slots.front())
                    to_giver.notify_one();
            };
            work(slot.task, state, post);
            lock.lock();
            slot.done = true;
            // The giver waits for the first task only.
            if (&slot == &slots.front())
                to_giver.notify_one();
        }
    };
    std::vector<std::jthread> workers;
    // The workers end whether the giving ends normally or by an exception.
    struct EndWorkers {
        std::mutex& mutex;
        std::condition_variable& to_workers;
        bool& ended;
        std::vector<std::jthread>& workers;
        ~EndWorkers() {
            {
                std::lock_guard lock(mutex);
                ended = true;
            }
            to_workers.notify_all();
            workers.clear();
        }
    } end_workers{mutex, to_workers, ended, workers};
    for (unsigned i = 0; i < jobs; ++i)
        workers.emplace_back(worker);
    const std::size_t ahead = jobs * tasks_ahead_per_worker;
    bool more = true;
    std::vector<Part> parts; // the first task's parts, given out together
    std::vector<Slot> ready; // done tasks at the front, given out together
    for (;;) {
        while (more && slots.size() < ahead) {
            Task task;
            more = next(task);
            if (!more)
                break;
            std::lock_guard lock(mutex);
            slots.push_back({std::move(task), {}, false});
            to_workers.notify_one();
        }
        std::unique_lock lock(mutex);
        if (slots.empty()) {
            lock.unlock();
            pause();
            return;
        }
        auto first_ready = [&] { return slots.front().done || !slots.front().posted.empty(); };
        if (!first_ready()) {
            lock.unlock();
            pause();
            lock.lock();
            to_giver.wait(lock, first_ready);
        }
        if (!slots.front().done) {
            // The first task's parts so far; its worker goes on posting.
            parts.swap(slots.front().posted);
            to_posters.notify_all();
            Task& task = slots.front().task;
            lock.unlock();
            for (Part& part : parts)
                give_part(task, part);
            parts.clear();
            continue;
        }
        // Every done task at the front is taken at once, so that the giver
        // wakes once for many short tasks, not once for each.
        while (!slots.empty() && slots.front().done) {
            ready.push_back(std::move(slots.front()));
            slots.pop_front();
            --first_waiting;
        }
        // The task now first may have parts waiting to be taken.
        to_posters.notify_all();
        lock.unlock();
        for (Slot& slot : ready) {
            for (Part& part : slot.posted)
                give_part(slot.task, part);
            give(slot.task);
        }
        ready.clear();
    }
}
