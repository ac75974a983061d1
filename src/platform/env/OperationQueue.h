#pragma once

#include <QThreadPool>
#include <functional>

namespace platform {

// A private queue of operations on threads of its own. With a maximum of one
// concurrent operation it is a serial queue.
class OperationQueue {
 public:
  explicit OperationQueue(int maxConcurrentOperations = 1);
  ~OperationQueue();  // waits for the running operations

  void addOperation(std::function<void()> operation);
  void waitUntilAllOperationsAreFinished();

 private:
  QThreadPool pool_;
};

}  // namespace platform
