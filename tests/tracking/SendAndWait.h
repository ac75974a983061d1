#pragma once

#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QThread>
#include <atomic>

#include "platform/env/Http.h"
#include "tracking/MeasurementProtocolSender.h"

// Sends a hit body and waits (at most 20 s) for its exchange to end.
inline platform::HttpResponse sendAndWait(const QByteArray& body,
                                          tracking::MeasurementProtocolSender::TransportErrors errors) {
  std::atomic<bool> done{false};
  platform::HttpResponse outcome;
  tracking::MeasurementProtocolSender::send(body, errors, [&](const platform::HttpResponse& response) {
    outcome = response;
    done = true;
  });
  QDeadlineTimer deadline(20000);
  while (!done && !deadline.hasExpired()) QThread::msleep(5);
  EXPECT_TRUE(done) << "the hit's exchange did not end";
  return outcome;
}
