#include "export/sweeps/frame_pipeline.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <thread>

#include "render/fast_pass.h"
#include "render/pass_control.h"

namespace pexolar {

namespace {

// Frames drawn ahead may hold this much at most; beyond it, a sweep holds
// only two.
constexpr uint64_t kFramesInHandBytes = uint64_t{512} << 20;

// The state the workers and the taking thread share.
struct TShared {
  std::mutex mutex;
  std::condition_variable changed;
  int64_t next = 0;   // the next frame a worker takes up
  int64_t taken = 0;  // frames handed over so far
  bool stop = false;
  std::map<int64_t, TDrawnFrame> ready;
  std::vector<TPassControl*> running;
};

void Work(const TFrameJob& job, TShared& shared, int64_t lead) {
  for (;;) {
    int64_t frame = 0;
    TPassControl control;
    {
      std::unique_lock lock(shared.mutex);
      shared.changed.wait(lock, [&] { return shared.stop || shared.next >= job.frames || shared.next < shared.taken + lead; });
      if (shared.stop || shared.next >= job.frames) return;
      frame = shared.next++;
      shared.running.push_back(&control);
    }
    TDrawnFrame drawn;
    try {
      drawn.canvas = TCanvas(job.layout.size, job.layout.size);
      RunFastDrawingPass(drawn.canvas, [&] { return job.paramsOf(frame); }, &control,
                         job.layoutOf ? job.layoutOf(frame) : job.layout);
      if (job.encode) drawn.bytes = job.encode(frame, drawn.canvas);
    } catch (...) {
      drawn.error = std::current_exception();
    }
    std::lock_guard lock(shared.mutex);
    shared.running.erase(std::find(shared.running.begin(), shared.running.end(), &control));
    shared.ready.emplace(frame, std::move(drawn));
    shared.changed.notify_all();
  }
}

}  // namespace

void RunFramePipeline(const TFrameJob& job) {
  TShared shared;
  // Passes share the cores among themselves; a few frames in hand keep
  // every core busy without holding many pictures.
  int64_t workers =
      std::clamp<int64_t>(static_cast<int64_t>(std::thread::hardware_concurrency()), 1, std::max<int64_t>(job.frames, 1));
  int64_t lead = 2 * workers;
  // Each pass uses every core by itself, so one worker loses little on a
  // large frame, and the frames in hand are two: the one being written and
  // the next.
  const uint64_t frameBytes = std::max<uint64_t>(job.frameBytes, uint64_t{3} * static_cast<uint64_t>(job.layout.size) *
                                                                     static_cast<uint64_t>(job.layout.size));
  if (frameBytes * static_cast<uint64_t>(lead) > kFramesInHandBytes) workers = 1, lead = 2;
  std::vector<std::thread> threads;
  auto stopAll = [&] {
    {
      std::lock_guard lock(shared.mutex);
      shared.stop = true;
      for (TPassControl* control : shared.running) control->cancelRequested = true;
      shared.changed.notify_all();
    }
    for (std::thread& t : threads) t.join();
  };
  try {
    // Should starting a worker fail, those already started are stopped below.
    for (int64_t i = 0; i < workers; ++i) threads.emplace_back(Work, std::cref(job), std::ref(shared), lead);
    for (int64_t frame = 0; frame < job.frames; ++frame) {
      TDrawnFrame drawn;
      {
        std::unique_lock lock(shared.mutex);
        while (!shared.changed.wait_for(lock, std::chrono::milliseconds(100), [&] { return shared.ready.count(frame) > 0; })) {
          if (job.interrupted && *job.interrupted) throw EPassCancelled();
          lock.unlock();
          if (job.progress) job.progress(frame);
          lock.lock();
        }
        drawn = std::move(shared.ready.at(frame));
        shared.ready.erase(frame);
      }
      if (job.interrupted && *job.interrupted) throw EPassCancelled();
      job.take(frame, drawn);
      {
        std::lock_guard lock(shared.mutex);
        shared.taken = frame + 1;
        shared.changed.notify_all();
      }
      if (job.progress) job.progress(frame + 1);
    }
  } catch (...) {
    stopAll();
    throw;
  }
  stopAll();
}

}  // namespace pexolar
