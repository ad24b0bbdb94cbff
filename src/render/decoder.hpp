#pragma once

// Image files decoded, shrunk and mipmapped away from the drawing thread, on a worker thread of
// low priority, and read from or written to the disk cache; cache files written the same way.
// Where threads cannot be made (the web build), the work is done when it is waited for, or a
// piece at a time by work().

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "render/image.hpp"

namespace render {

class Decoder {
 public:
  // `threaded` false: no worker, everything is done on the calling thread.
  explicit Decoder(bool threaded = true);
  ~Decoder();
  Decoder(const Decoder&) = delete;
  Decoder& operator=(const Decoder&) = delete;

  struct Result {
    std::vector<Image> levels;  // level 0, halved until at most the width asked, then mipmaps
    int sourceWidth = 0, sourceHeight = 0;
    std::string error;       // empty when the file was read
    std::string cacheFault;  // why the disk cache could not keep it, when it could not
  };
  // Asks for `file` under `key`, at most `width` texels across (0: as it is); `srgb` averages
  // the mipmaps' colour in linear light; without `mipmaps` only level 0. Read from `cache`
  // instead when it holds it, and written there when it does not (none when empty). Nothing
  // when the key is asked for already and not yet taken.
  void request(const std::string& key, std::filesystem::path file, int width, bool srgb,
               bool mipmaps = true, std::filesystem::path cache = {});
  bool pending(const std::string& key) const;
  // Takes a finished one, or nothing when it is not finished (or not asked for).
  std::optional<Result> take(const std::string& key);
  // No longer wanted: not decoded if it has not begun, and let go when it is finished.
  void forget(const std::string& key);
  // Waits for it, decoding it here if the worker has not begun it, and takes it.
  Result wait(const std::string& key);
  // Writes a texture's levels to the disk cache, when the worker has time.
  void write(std::filesystem::path cache, std::vector<Image> levels, int sourceWidth,
             int sourceHeight);
  // Why a write to the disk cache the worker made failed, the first time one did; empty
  // otherwise and ever after, so that a full disk is said once.
  std::string writeFault();
  // Without a worker: does one piece of the queued work; false when there was none.
  bool work();
  bool threaded() const { return worker_.joinable(); }

  // What the decoding of one request does, here for the tests.
  static Result decode(const std::filesystem::path& file, int width, bool srgb, bool mipmaps,
                       const std::filesystem::path& cache = {});

 private:
  struct Job {
    std::string key;
    std::filesystem::path file;
    int width = 0;
    bool srgb = false, mipmaps = true;
    std::filesystem::path cache;
    std::uint64_t serial = 0;
  };
  struct Write {
    std::filesystem::path cache;
    std::vector<Image> levels;
    int sourceWidth = 0, sourceHeight = 0;
  };
  // What the worker shares with the decoder, held by both: a worker still blocked in a read
  // when the decoder goes (a FIFO in the cache) is let go with its own share, and finds the
  // state still there whenever the read returns.
  struct State {
    std::mutex mutex;
    std::condition_variable wake, done;
    std::deque<Job> jobs;
    std::deque<Write> writes;
    std::map<std::string, Result, std::less<>> finished;
    struct Asked {
      bool begun = false;  // on a thread
      std::uint64_t serial = 0;
    };
    // By key; a decode that finishes for a request forgotten meanwhile (another serial) is let
    // go.
    std::map<std::string, Asked, std::less<>> asked;
    std::uint64_t serial = 0;
    bool stopping = false;
    bool exited = false;  // the worker has returned
    std::string writeFault;
    bool writeFaultSaid = false;
  };
  static void run(const std::shared_ptr<State>& state);
  static bool work(State& s);
  // Under the lock: a decode done, kept to be taken unless it was forgotten meanwhile.
  static void finish(State& s, const Job& job, Result r);
  // Writes `w` with the lock released; a failure is kept for writeFault().
  static void writeUnlocked(State& s, const Write& w, std::unique_lock<std::mutex>& lock);

  std::shared_ptr<State> s_ = std::make_shared<State>();
  std::thread worker_;
};

}  // namespace render
