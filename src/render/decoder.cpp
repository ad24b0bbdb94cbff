#include "render/decoder.hpp"

#include "render/disk_cache.hpp"

#include <algorithm>
#include <chrono>
#include <system_error>
#include <utility>

#if defined(__linux__)
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

namespace render {

namespace {
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
constexpr bool kThreads = false;
#else
constexpr bool kThreads = true;
#endif
// How long a closing app waits for the worker to put down what it is doing.
constexpr std::chrono::milliseconds kWorkerDeadline{500};
}  // namespace

Decoder::Decoder(bool threaded) {
  if (!threaded || !kThreads) return;
  try {
    worker_ = std::thread([state = s_] { run(state); });
  } catch (const std::system_error&) {
    // No thread to be had: the work is done where it is waited for.
  }
}

Decoder::~Decoder() {
  {
    std::lock_guard<std::mutex> lock(s_->mutex);
    s_->stopping = true;
  }
  s_->wake.notify_all();
  if (worker_.joinable()) {
    // A worker that does not come back in time is blocked in a read that may never end (a
    // FIFO where a cache file should be): the app closes without it.
    std::unique_lock<std::mutex> lock(s_->mutex);
    const bool back = s_->done.wait_for(lock, kWorkerDeadline, [&] { return s_->exited; });
    lock.unlock();
    if (back) {
      worker_.join();
    } else {
      worker_.detach();
    }
  }
  // Files asked to be written are written still: the cache they fill is for the next run.
  std::deque<Write> writes;
  {
    std::lock_guard<std::mutex> lock(s_->mutex);
    writes.swap(s_->writes);
  }
  for (const Write& w : writes) DiskCache::write(w.cache, w.levels, w.sourceWidth, w.sourceHeight);
}

Decoder::Result Decoder::decode(const std::filesystem::path& file, int width, bool srgb,
                                bool mipmaps, const std::filesystem::path& cache) {
  Result r;
  if (!cache.empty() && DiskCache::read(cache, r.levels, r.sourceWidth, r.sourceHeight)) return r;
  r.levels.clear();
  Image image;
  if (!readImage(file, image, r.error)) return r;
  r.sourceWidth = image.width;
  r.sourceHeight = image.height;
  if (width > 0) shrinkToFit(image, width, image.height, srgb);
  if (mipmaps) {
    r.levels = mipChain(std::move(image), srgb);
  } else {
    r.levels.push_back(std::move(image));
  }
  if (!cache.empty())
    DiskCache::write(cache, r.levels, r.sourceWidth, r.sourceHeight, &r.cacheFault);
  return r;
}

void Decoder::request(const std::string& key, std::filesystem::path file, int width, bool srgb,
                      bool mipmaps, std::filesystem::path cache) {
  {
    std::lock_guard<std::mutex> lock(s_->mutex);
    if (s_->asked.count(key)) return;
    s_->asked.emplace(key, State::Asked{false, ++s_->serial});
    s_->jobs.push_back({key, std::move(file), width, srgb, mipmaps, std::move(cache), s_->serial});
  }
  s_->wake.notify_one();
  s_->done.notify_all();
}

bool Decoder::pending(const std::string& key) const {
  std::lock_guard<std::mutex> lock(s_->mutex);
  return s_->asked.count(key) != 0;
}

std::optional<Decoder::Result> Decoder::take(const std::string& key) {
  std::lock_guard<std::mutex> lock(s_->mutex);
  const auto it = s_->finished.find(key);
  if (it == s_->finished.end()) return std::nullopt;
  Result r = std::move(it->second);
  s_->finished.erase(it);
  s_->asked.erase(key);
  s_->wake.notify_one();
  return r;
}

void Decoder::forget(const std::string& key) {
  std::lock_guard<std::mutex> lock(s_->mutex);
  const auto asked = s_->asked.find(key);
  if (asked == s_->asked.end()) return;
  // Begun on a thread, it is let go when it finishes (see finish).
  if (!asked->second.begun) {
    s_->jobs.erase(std::remove_if(s_->jobs.begin(), s_->jobs.end(),
                                  [&](const Job& j) { return j.key == key; }),
                   s_->jobs.end());
  }
  s_->finished.erase(key);
  s_->asked.erase(asked);
  s_->wake.notify_one();
}

Decoder::Result Decoder::wait(const std::string& key) {
  std::unique_lock<std::mutex> lock(s_->mutex);
  if (!s_->asked.count(key)) return Result{{}, 0, 0, "not asked for", {}};
  // While the worker decodes it, this thread decodes what else is queued (the one waited for
  // first, when no thread has begun it) rather than wait idle.
  while (!s_->finished.count(key)) {
    auto job =
        std::find_if(s_->jobs.begin(), s_->jobs.end(), [&](const Job& j) { return j.key == key; });
    if (job == s_->jobs.end()) job = s_->jobs.begin();
    if (job == s_->jobs.end()) {
      s_->done.wait(lock, [&] { return s_->finished.count(key) != 0 || !s_->jobs.empty(); });
      continue;
    }
    Job mine = std::move(*job);
    s_->jobs.erase(job);
    s_->asked[mine.key].begun = true;
    lock.unlock();
    Result r = decode(mine.file, mine.width, mine.srgb, mine.mipmaps, mine.cache);
    lock.lock();
    finish(*s_, mine, std::move(r));
  }
  const auto it = s_->finished.find(key);
  Result r = std::move(it->second);
  s_->finished.erase(it);
  s_->asked.erase(key);
  s_->wake.notify_one();
  return r;
}

void Decoder::finish(State& s, const Job& job, Result r) {
  const auto asked = s.asked.find(job.key);
  if (asked != s.asked.end() && asked->second.serial == job.serial) {
    s.finished[job.key] = std::move(r);
  }
  s.done.notify_all();
}

void Decoder::write(std::filesystem::path cache, std::vector<Image> levels, int sourceWidth,
                    int sourceHeight) {
  {
    std::lock_guard<std::mutex> lock(s_->mutex);
    s_->writes.push_back({std::move(cache), std::move(levels), sourceWidth, sourceHeight});
  }
  s_->wake.notify_one();
}

bool Decoder::work() {
  return work(*s_);
}

bool Decoder::work(State& s) {
  std::unique_lock<std::mutex> lock(s.mutex);
  if (!s.jobs.empty()) {
    Job job = std::move(s.jobs.front());
    s.jobs.pop_front();
    s.asked[job.key].begun = true;
    lock.unlock();
    Result r = decode(job.file, job.width, job.srgb, job.mipmaps, job.cache);
    lock.lock();
    finish(s, job, std::move(r));
    return true;
  }
  if (!s.writes.empty()) {
    Write w = std::move(s.writes.front());
    s.writes.pop_front();
    writeUnlocked(s, w, lock);
    return true;
  }
  return false;
}

void Decoder::writeUnlocked(State& s, const Write& w, std::unique_lock<std::mutex>& lock) {
  lock.unlock();
  std::string error;
  const bool wrote = DiskCache::write(w.cache, w.levels, w.sourceWidth, w.sourceHeight, &error);
  lock.lock();
  if (!wrote && !s.writeFaultSaid && s.writeFault.empty()) s.writeFault = error;
}

std::string Decoder::writeFault() {
  std::lock_guard<std::mutex> lock(s_->mutex);
  if (s_->writeFault.empty()) return {};
  s_->writeFaultSaid = true;
  return std::exchange(s_->writeFault, {});
}

void Decoder::run(const std::shared_ptr<State>& state) {
#if defined(__linux__)
  // Below the drawing threads: a frame comes before a map of a later one.
  setpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid)), 10);
#endif
  State& s = *state;
  std::unique_lock<std::mutex> lock(s.mutex);
  for (;;) {
    // A finished result waits to be taken before the next is decoded: decoded maps are the
    // size of the textures they become, and held twice when they pile up during a load.
    s.wake.wait(lock, [&] {
      return s.stopping || (!s.jobs.empty() && s.finished.empty()) || !s.writes.empty();
    });
    if (s.stopping) break;
    if (!s.finished.empty() || s.jobs.empty()) {
      Write w = std::move(s.writes.front());
      s.writes.pop_front();
      writeUnlocked(s, w, lock);
      continue;
    }
    lock.unlock();
    work(s);
    lock.lock();
  }
  s.exited = true;
  s.done.notify_all();
}

}  // namespace render
