#include "platform/env/OperationQueue.h"

namespace platform {

OperationQueue::OperationQueue(int maxConcurrentOperations) { pool_.setMaxThreadCount(maxConcurrentOperations); }

OperationQueue::~OperationQueue() { pool_.waitForDone(); }

void OperationQueue::addOperation(std::function<void()> operation) { pool_.start(std::move(operation)); }

void OperationQueue::waitUntilAllOperationsAreFinished() { pool_.waitForDone(); }

}  // namespace platform
