#pragma once

#include <sys/types.h>

#include <chrono>
#include <string>
#include <utility>
#include <vector>

namespace testing_support {

// A program run beside the test, its standard input, output and error on pipes, that the test
// talks to a line at a time and signals: for what a run does while it runs.
class Child {
 public:
  struct Options {
    std::vector<std::pair<std::string, std::string>> env;  // set in the child ("" unsets)
    bool limitFileSize = false;  // writes beyond 4 KiB fail with EFBIG, as on a full disk
  };
  Child(const std::vector<std::string>& argv, const Options& options);
  explicit Child(const std::vector<std::string>& argv) : Child(argv, Options{}) {}
  ~Child();
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;

  pid_t pid() const { return pid_; }
  void write(const std::string& text);
  void closeInput();
  // The next line of standard output, or "" when none came within `within`.
  std::string readLine(std::chrono::milliseconds within);
  void signal(int signal) const;
  // The exit status (128 + N for death by signal N), or -1 when it had not ended within
  // `within` (it is killed then).
  int wait(std::chrono::milliseconds within);
  // Standard error, once it has ended.
  const std::string& err() const { return err_; }

 private:
  pid_t pid_ = -1;
  int in_ = -1, out_ = -1, errFd_ = -1;
  std::string pending_, err_;
  bool ended_ = false;
  int status_ = -1;
};

}  // namespace testing_support
