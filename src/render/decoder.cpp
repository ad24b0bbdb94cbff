#include "render/decoder.hpp"

#include "render/disk_cache.hpp"

#include <algorithm>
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
}  // namespace

Decoder::Decoder(bool threaded) {
  if (!threaded || !kThreads) return;
  try {
    worker_ = std::thread([this] { run(); });
  } catch (const std::system_error&) {
    // No thread to be had: the work is done where it is waited for.
  }
}

Decoder::~Decoder() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  if (worker_.joinable()) worker_.join();
  // Files asked to be written are written still: the cache they fill is for the next run.
  for (const Write& w : writes_) DiskCache::write(w.cache, w.levels, w.sourceWidth, w.sourceHeight);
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
    std::lock_guard<std::mutex> lock(mutex_);
    if (asked_.count(key)) return;
    asked_.emplace(key, Asked{false, ++serial_});
    jobs_.push_back({key, std::move(file), width, srgb, mipmaps, std::move(cache), serial_});
  }
  wake_.notify_one();
  done_.notify_all();
}

bool Decoder::pending(const std::string& key) const {
  std::lock_guard<std::mutex> lock(mutex_);
  return asked_.count(key) != 0;
}

std::optional<Decoder::Result> Decoder::take(const std::string& key) {
  std::lock_guard<std::mutex> lock(mutex_);
  const auto it = finished_.find(key);
  if (it == finished_.end()) return std::nullopt;
  Result r = std::move(it->second);
  finished_.erase(it);
  asked_.erase(key);
  wake_.notify_one();
  return r;
}

void Decoder::forget(const std::string& key) {
  std::lock_guard<std::mutex> lock(mutex_);
  const auto asked = asked_.find(key);
  if (asked == asked_.end()) return;
  // Begun on a thread, it is let go when it finishes (see finish).
  if (!asked->second.begun) {
    jobs_.erase(
        std::remove_if(jobs_.begin(), jobs_.end(), [&](const Job& j) { return j.key == key; }),
        jobs_.end());
  }
  finished_.erase(key);
  asked_.erase(asked);
  wake_.notify_one();
}

Decoder::Result Decoder::wait(const std::string& key) {
  std::unique_lock<std::mutex> lock(mutex_);
  if (!asked_.count(key)) return Result{{}, 0, 0, "not asked for", {}};
  // While the worker decodes it, this thread decodes what else is queued (the one waited for
  // first, when no thread has begun it) rather than wait idle.
  while (!finished_.count(key)) {
    auto job = std::find_if(jobs_.begin(), jobs_.end(), [&](const Job& j) { return j.key == key; });
    if (job == jobs_.end()) job = jobs_.begin();
    if (job == jobs_.end()) {
      done_.wait(lock, [&] { return finished_.count(key) != 0 || !jobs_.empty(); });
      continue;
    }
    Job mine = std::move(*job);
    jobs_.erase(job);
    asked_[mine.key].begun = true;
    lock.unlock();
    Result r = decode(mine.file, mine.width, mine.srgb, mine.mipmaps, mine.cache);
    lock.lock();
    finish(mine, std::move(r));
  }
  const auto it = finished_.find(key);
  Result r = std::move(it->second);
  finished_.erase(it);
  asked_.erase(key);
  wake_.notify_one();
  return r;
}

void Decoder::finish(const Job& job, Result r) {
  const auto asked = asked_.find(job.key);
  if (asked != asked_.end() && asked->second.serial == job.serial) {
    finished_[job.key] = std::move(r);
  }
  done_.notify_all();
}

void Decoder::write(std::filesystem::path cache, std::vector<Image> levels, int sourceWidth,
                    int sourceHeight) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    writes_.push_back({std::move(cache), std::move(levels), sourceWidth, sourceHeight});
  }
  wake_.notify_one();
}

bool Decoder::work() {
  std::unique_lock<std::mutex> lock(mutex_);
  if (!jobs_.empty()) {
    Job job = std::move(jobs_.front());
    jobs_.pop_front();
    asked_[job.key].begun = true;
    lock.unlock();
    Result r = decode(job.file, job.width, job.srgb, job.mipmaps, job.cache);
    lock.lock();
    finish(job, std::move(r));
    return true;
  }
  if (!writes_.empty()) {
    Write w = std::move(writes_.front());
    writes_.pop_front();
    writeUnlocked(w, lock);
    return true;
  }
  return false;
}

void Decoder::writeUnlocked(const Write& w, std::unique_lock<std::mutex>& lock) {
  lock.unlock();
  std::string error;
  const bool wrote = DiskCache::write(w.cache, w.levels, w.sourceWidth, w.sourceHeight, &error);
  lock.lock();
  if (!wrote && !writeFaultSaid_ && writeFault_.empty()) writeFault_ = error;
}

std::string Decoder::writeFault() {
  std::lock_guard<std::mutex> lock(mutex_);
  if (writeFault_.empty()) return {};
  writeFaultSaid_ = true;
  return std::exchange(writeFault_, {});
}

void Decoder::run() {
#if defined(__linux__)
  // Below the drawing threads: a frame comes before a map of a later one.
  setpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid)), 10);
#endif
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    // A finished result waits to be taken before the next is decoded: decoded maps are the
    // size of the textures they become, and held twice when they pile up during a load.
    wake_.wait(lock, [&] {
      return stopping_ || (!jobs_.empty() && finished_.empty()) || !writes_.empty();
    });
    if (stopping_) return;
    if (!finished_.empty() || jobs_.empty()) {
      Write w = std::move(writes_.front());
      writes_.pop_front();
      writeUnlocked(w, lock);
      continue;
    }
    lock.unlock();
    work();
    lock.lock();
  }
}

}  // namespace render
